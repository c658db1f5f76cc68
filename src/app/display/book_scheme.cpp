#include "app/display/book_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <string>

#include "core/display/templates.h"
#include "core/files/file_io.h"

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

// The bytes of `path`, read as a served file may be: a regular file, no link at the file itself
// and inside the real folder of `within`, unless it is the style's `picture`. False when it may
// not be read.
bool ReadServedFile(const QString& path, bool picture, const QString& within, QByteArray& bytes) {
  if (!picture && !IsInside(Canonical(path), Canonical(within))) return false;
  std::string read;
  ReadOptions options;
  options.maxBytes = BookSchemeHandler::kMaxServedBytes;
  options.followLinks = picture;
  if (!ReadRegularFile(path.toStdString(), read, options)) return false;
  bytes = QByteArray::fromStdString(read);
  return true;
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

void PrepareReaderWebEngine() {
  RegisterBookScheme();
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.isEmpty()) flags += ' ';
  flags += "--force-webrtc-ip-handling-policy=disable_non_proxied_udp";
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

namespace {

// Takes the peer connection constructors from a window and from every window made in it later:
// the frames of its document, whatever way they come (markup, script, document.write) and
// however the page reaches them (contentWindow, window[n]). A frame's first document is blank
// and gets no script of the profile, so its window is cleaned when the frame is made and
// before the page can see it.
constexpr char kNoPeerConnections[] = R"JS((function () {
  var names = ['RTCPeerConnection', 'webkitRTCPeerConnection'];
  function mark(object) {
    if (object.__mzNoPeers) return false;
    Object.defineProperty(object, '__mzNoPeers', {value: true});
    return true;
  }
  function clean(win) {
    try {
      if (!win) return;
      names.forEach(function (n) { try { delete win[n]; } catch (e) {} });
      var frames = function () {
        for (var i = 0; i < win.length; ++i) clean(win[i]);
      };
      // A window keeps its realm when its first, blank document gives way to the next one.
      if (mark(win)) {
        ['write', 'writeln'].forEach(function (n) {
          var write = win.Document.prototype[n];
          win.Document.prototype[n] = function () {
            var r = write.apply(this, arguments);
            frames();
            return r;
          };
        });
        [win.HTMLIFrameElement, win.HTMLFrameElement].forEach(function (type) {
          ['contentWindow', 'contentDocument'].forEach(function (n) {
            var d = Object.getOwnPropertyDescriptor(type.prototype, n);
            Object.defineProperty(type.prototype, n, {configurable: false, enumerable: true,
              get: function () { frames(); return d.get.call(this); }});
          });
        });
      }
      // Frames made by script, at once; frames of markup before the next script runs.
      var doc = win.document;
      if (mark(doc)) {
        doc.addEventListener('DOMNodeInserted', frames, true);
        new win.MutationObserver(frames).observe(doc, {childList: true, subtree: true});
      }
      frames();
    } catch (e) {}
  }
  clean(window);
})();)JS";

}  // namespace

QWebEngineScript NoPeerConnectionsScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("mz-no-peer-connections"));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  script.setSourceCode(QString::fromUtf8(kNoPeerConnections));
  return script;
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
    : QWebEngineUrlSchemeHandler(parent), home_(QDir::cleanPath(std::move(homeFolder))) {
  reads_.setMaxThreadCount(2);
  const std::string_view skeleton = DefaultSkeleton();
  builtIn_.insert(TemplatesFolder() + QLatin1Char('/') +
                      QString::fromStdString(FsPath(DefaultTemplateName())) +
                      QStringLiteral("/View.htm"),
                  QByteArray(skeleton.data(), static_cast<qsizetype>(skeleton.size())));
}

BookSchemeHandler::~BookSchemeHandler() { reads_.waitForDone(); }

void BookSchemeHandler::SetBuiltInFile(const QString& relativePath, const QByteArray& bytes) {
  builtIn_.insert(relativePath, bytes);
}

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
  const Served served =
      FileFor(job->requestUrl().path(QUrl::FullyDecoded), job->initiator().isEmpty());
  if (served.path.isEmpty()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  const QByteArray builtIn = builtIn_.value(served.inside);
  // The job may go (the page navigated away) before its file is read.
  reads_.start([this, job = QPointer<QWebEngineUrlRequestJob>(job), served, builtIn] {
    QByteArray bytes;
    bool found = ReadServedFile(served.path, served.picture, served.within, bytes);
    if (!found && !builtIn.isNull()) {
      bytes = builtIn;
      found = true;
    }
    if (found && IsPage(served.path)) bytes = WithBookPagePolicy(bytes);
    QMetaObject::invokeMethod(
        this,
        [job, found, bytes = std::move(bytes), type = BookContentType(served.path)] {
          if (!job) return;
          if (!found) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
          }
          auto* buffer = new QBuffer(job);
          buffer->setData(bytes);
          buffer->open(QIODevice::ReadOnly);
          job->reply(type, buffer);
        },
        Qt::QueuedConnection);
  });
}

BookSchemeHandler::Served BookSchemeHandler::FileFor(const QString& requested, bool byProgram) {
  // The style names a picture by its full path, which a style sheet's address keeps as it is.
  if (!picture_.isEmpty() && QDir::cleanPath(requested) == picture_)
    return {picture_, QString(), QString(), true};
  static const QRegularExpression kGeneration(QStringLiteral("^/~[0-9]+(?=/)"));
  QString relative = requested;
  relative.remove(kGeneration);
  // cleanPath folds "." and ".." so that the prefix test keeps every request inside the template
  // folder; its links are resolved when the file is read.
  const QString templates = home_ + QLatin1Char('/') + TemplatesFolder();
  const QString path = QDir::cleanPath(home_ + QLatin1Char('/') + relative);
  if (!IsInside(path, templates)) return {};
  const QString inside = path.mid(home_.size() + 1);
  if (byProgram) {
    if (IsPage(path)) {
      // The page's template folder: the first folder below 模板 on its path.
      const QStringList parts = inside.split(QLatin1Char('/'));
      templateFolder_ = parts.size() > 2 ? parts[0] + QLatin1Char('/') + parts[1] : QString();
    }
    return {path, inside, templates, false};
  }
  // A page reaches its own template folder and the style files, and no link leads it out.
  if (IsStyleFile(inside)) return {path, inside, templates, false};
  if (IsInside(inside, templateFolder_))
    return {path, inside, home_ + QLatin1Char('/') + templateFolder_, false};
  return {};
}

}  // namespace mz
