/*
 * Supplies the product's addresses, each from an environment variable or else a build-time value,
 * and opens web addresses in the user's browser. Nothing is cached: each call reads the
 * environment again.
 */
#include "app/shell/site.h"

#include <QDesktopServices>
#include <QUrl>

namespace mz {

namespace {

// The environment's value when set and not empty, else the build-time one; no trailing "/".
QString Setting(const char* variable, const QString& builtIn) {
  const QString fromEnvironment = qEnvironmentVariable(variable);
  QString value = fromEnvironment.isEmpty() ? builtIn : fromEnvironment;
  while (value.endsWith(QLatin1Char('/'))) value.chop(1);
  return value;
}

}  // namespace

QString ProductSiteBase() { return Setting("MZREADER_SITE", QStringLiteral(MZ_PRODUCT_SITE_BASE)); }

QString HelpSiteBase() { return Setting("MZREADER_HELP_SITE", QStringLiteral(MZ_HELP_SITE_BASE)); }

QString ContactMail() { return Setting("MZREADER_MAIL", QStringLiteral(MZ_CONTACT_MAIL)); }

QUrl NovelInfoUrl(std::string_view gbkName) {
  // fromEncoded takes the escapes as given, so the GBK bytes stay GBK: a byte 0xC4 travels as %C4,
  // and "&" as %26.
  return QUrl::fromEncoded(
      ProductSiteBase().toUtf8() + "/View/mztxt.asp?book=" +
      QByteArray(gbkName.data(), static_cast<qsizetype>(gbkName.size())).toPercentEncoding());
}

QUrl MailUrl(const QString& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  return url;
}

bool OpenExternal(const QString& address) {
  const QUrl url(address);
  // QUrl lowercases the scheme, so "HTTP" passes; an address without one is refused.
  if (url.scheme() != u"http" && url.scheme() != u"https") return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace mz
