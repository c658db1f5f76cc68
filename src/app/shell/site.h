#pragma once
// The product web site and opening addresses in the user's web browser.

#include <QString>
#include <QUrl>
#include <string_view>

namespace mz {

// The product site's base address (scheme and host, no trailing "/"): $MZREADER_SITE when set and
// not empty, else the build-time setting MZ_PRODUCT_SITE_BASE.
[[nodiscard]] QString ProductSiteBase();

// The product's help site, as ProductSiteBase: $MZREADER_HELP_SITE, else MZ_HELP_SITE_BASE.
[[nodiscard]] QString HelpSiteBase();
// The product's contact mail address: $MZREADER_MAIL, else the build-time setting MZ_CONTACT_MAIL.
[[nodiscard]] QString ContactMail();

// The novel information page of a novel name (GBK): ProductSiteBase + "/View/mztxt.asp?book="
// + the name's GBK bytes percent-encoded, so that the name cannot change the address's structure.
[[nodiscard]] QUrl NovelInfoUrl(std::string_view gbkName);
// The "mailto:" address of a mail address.
[[nodiscard]] QUrl MailUrl(const QString& address);

// Opens an http or https address in the default web browser; other addresses are refused
// (false). Never goes through a shell.
bool OpenExternal(const QString& address);

}  // namespace mz
