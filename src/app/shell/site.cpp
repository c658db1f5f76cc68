#include "app/shell/site.h"

#include <QDesktopServices>
#include <QUrl>

namespace mz {

QString ProductSiteBase() {
  const QString fromEnvironment = qEnvironmentVariable("MZREADER_SITE");
  QString base = fromEnvironment.isEmpty() ? QStringLiteral(MZ_PRODUCT_SITE_BASE) : fromEnvironment;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base;
}

bool OpenExternal(const QString& address) {
  const QUrl url(address);
  if (url.scheme() != u"http" && url.scheme() != u"https") return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace mz
