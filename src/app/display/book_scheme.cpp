#include "app/display/book_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace mz {
namespace {

bool IsBookUrl(const QUrl& url) { return url.scheme() == QLatin1String(kBookScheme); }

// The template folder below the home folder, and the style files directly in it.
QString TemplatesFolder() { return QString::fromUtf8("模板"); }
bool IsStyleFile(const QString& inside) {
  return inside == TemplatesFolder() + QStringLiteral("/css.css") ||
         inside == TemplatesFolder() + QStringLiteral("/AutoScroll.js");
}

// Whether `path` is a page of HTML text by its name.
bool IsPage(const QString& path) { return BookContentType(path).startsWith("text/html"); }

// The canonical form of `path` (links resolved), "" when it does not exist.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

bool IsInside(const QString& path, const QString& folder) {
  return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

void RegisterBookScheme() {
  QWebEngineUrlScheme scheme(kBookScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
  // A local scheme, as file: is: pages from the web (framed or sandboxed ones too) can neither
  // load nor show its addresses. Local access lets the reader's own pages, which are local
  // themselves, load what they link: style sheet, script, background picture. (It opens file:
  // addresses to them as well, whatever the view's settings say; the page policy and
  // BookRequestGuard close those again.) No CORS, so no page of another origin can fetch from it.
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

QByteArray BookPagePolicy() {
  // Inline script and style, and script given as text (the style's AutoScroll.js hands
  // setInterval a string), are the templates' own; what matters is where a page can reach.
  return "<meta http-equiv=\"Content-Security-Policy\" content=\""
         "default-src mzbook: data: blob: 'unsafe-inline' 'unsafe-eval'; "
         "connect-src 'none'; worker-src 'none'; object-src 'none'; manifest-src 'none'; "
         "frame-src mzbook: data:; form-action mzbook:; base-uri mzbook:\">";
}

QByteArray WithBookPagePolicy(const QByteArray& page) {
  qsizetype at = page.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (at < page.size() && QByteArrayView(" \t\r\n\f").contains(page[at])) ++at;
  if (page.mid(at, 9).toLower() == "<!doctype") {
    const qsizetype end = page.indexOf('>', at);
    at = end < 0 ? page.size() : end + 1;
  }
  QByteArray result = page;
  result.insert(at, BookPagePolicy());
  return result;
}

bool BookRequestGuard::MayRequest(const QUrl& firstParty, const QUrl& initiator,
                                  const QUrl& target) {
  if (!IsBookUrl(firstParty) && !IsBookUrl(initiator)) return true;
  return IsBookUrl(target) || target.scheme() == u"data" || target.scheme() == u"blob";
}

void BookRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (!MayRequest(info.firstPartyUrl(), info.initiator(), info.requestUrl())) info.block(true);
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
  // The program's own loads have no initiator; everything else is a page's.
  const QString path =
      FileFor(job->requestUrl().path(QUrl::FullyDecoded), job->initiator().isEmpty());
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* buffer = new QBuffer(job);
  buffer->setData(IsPage(path) ? WithBookPagePolicy(file.readAll()) : file.readAll());
  buffer->open(QIODevice::ReadOnly);
  job->reply(BookContentType(path), buffer);
}

QString BookSchemeHandler::FileFor(const QString& requested, bool byProgram) {
  // The style names a picture by its full path, which a style sheet's address keeps as it is.
  if (!picture_.isEmpty() && QDir::cleanPath(requested) == picture_) return picture_;
  static const QRegularExpression kGeneration(QStringLiteral("^/~[0-9]+(?=/)"));
  QString relative = requested;
  relative.remove(kGeneration);
  // cleanPath folds "." and ".." so that the prefix test keeps every request inside home.
  const QString path = QDir::cleanPath(home_ + QLatin1Char('/') + relative);
  if (!IsInside(path, home_)) return {};
  const QString inside = path.mid(home_.size() + 1);
  if (byProgram) {
    if (IsPage(path)) {
      // The page's template folder: the first folder below 模板 on its path.
      const QStringList parts = inside.split(QLatin1Char('/'));
      templateFolder_ = parts.size() > 2 && parts[0] == TemplatesFolder()
                            ? parts[0] + QLatin1Char('/') + parts[1]
                            : QString();
    }
    return path;
  }
  // A page reaches its own template folder and the style files, and no link leads it out.
  const QString canonical = Canonical(path);
  if (IsStyleFile(inside))
    return IsInside(canonical, Canonical(home_ + QLatin1Char('/') + TemplatesFolder())) ? path
                                                                                        : QString();
  if (!IsInside(inside, templateFolder_)) return {};
  return IsInside(canonical, Canonical(home_ + QLatin1Char('/') + templateFolder_)) ? path
                                                                                    : QString();
}

}  // namespace mz
