#include "app/display/book_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace mz {

void RegisterBookScheme() {
  QWebEngineUrlScheme scheme(kBookScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // A local scheme, as file: is: pages from the web (framed or sandboxed ones too) can neither
  // load nor show its addresses. Local access lets the reader's own pages, which are local
  // themselves, load what they link: style sheet, script, background picture. No CORS, so no page
  // of another origin can fetch from it.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                  QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl BookUrl(const QString& relativePath, int styleGeneration) {
  QUrl url;
  url.setScheme(QString::fromLatin1(kBookScheme));
  url.setHost(QStringLiteral("local"));
  const QString generation =
      styleGeneration > 0 ? QStringLiteral("/~%1").arg(styleGeneration) : QString();
  url.setPath(generation + QLatin1Char('/') + relativePath);
  return url;
}

QByteArray BookContentType(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == u"htm" || suffix == u"html") return "text/html;charset=GBK";
  if (suffix == u"css") return "text/css;charset=GBK";
  if (suffix == u"js") return "text/javascript;charset=GBK";
  if (suffix == u"gif") return "image/gif";
  if (suffix == u"jpg" || suffix == u"jpeg") return "image/jpeg";
  if (suffix == u"png") return "image/png";
  if (suffix == u"bmp") return "image/bmp";
  return "application/octet-stream";
}

BookSchemeHandler::BookSchemeHandler(QString homeFolder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), home_(QDir::cleanPath(std::move(homeFolder))) {}

void BookSchemeHandler::SetBackgroundPicture(const QString& path) {
  const bool picture = BookContentType(path).startsWith("image/");
  picture_ = picture && QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

bool IsOwnRequest(const QUrl& initiator) {
  // The program's own loads have no initiator. Pages of a local scheme have an opaque origin
  // ("null"), as file: pages do; the web engine itself keeps every page from the web, framed or
  // sandboxed, from loading local addresses.
  return initiator.isEmpty() || initiator.toString() == u"null" ||
         initiator.scheme() == QLatin1String(kBookScheme);
}

void BookSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (!IsOwnRequest(job->initiator())) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QUrl url = job->requestUrl();
  QString requested = url.path(QUrl::FullyDecoded);
  QString path;
  // The style names a picture by its full path, which a style sheet's address keeps as it is.
  if (!picture_.isEmpty() && QDir::cleanPath(requested) == picture_) {
    path = picture_;
  } else {
    static const QRegularExpression kGeneration(QStringLiteral("^/~[0-9]+(?=/)"));
    requested.remove(kGeneration);
    // cleanPath folds "." and ".." so that the prefix test below keeps every request inside home.
    path = QDir::cleanPath(home_ + QLatin1Char('/') + requested);
    if (!path.startsWith(home_ + QLatin1Char('/'))) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
  }
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(file.readAll());
  buffer->open(QIODevice::ReadOnly);
  job->reply(BookContentType(path), buffer);
}

}  // namespace mz
