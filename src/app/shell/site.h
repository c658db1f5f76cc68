#pragma once
// The product web site and opening addresses in the user's web browser.

#include <QString>

namespace mz {

// The product site's base address (scheme and host, no trailing "/"): $MZREADER_SITE when set and
// not empty, else the build-time setting MZ_PRODUCT_SITE_BASE.
[[nodiscard]] QString ProductSiteBase();

// Opens an http or https address in the default web browser; other addresses are refused
// (false). Never goes through a shell.
bool OpenExternal(const QString& address);

}  // namespace mz
