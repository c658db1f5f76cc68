#include "app/display/reading_view.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "app/display/book_scheme.h"
#include "app/shell/qt_text.h"

namespace mz {
namespace {

QWebEngineProfile* MakeProfile(BookSchemeHandler* scheme, QObject* parent) {
  // An off-the-record profile keeps no cache or cookies on disk. (The engine's memory cache still
  // keeps what a page loaded: see the style generation of the skeleton's address.)
  auto* profile = new QWebEngineProfile(parent);
  profile->setHttpCacheType(QWebEngineProfile::NoCache);
  scheme->setParent(profile);
  profile->installUrlSchemeHandler(kBookScheme, scheme);
  // The reader's pages reach nothing but the reader's own addresses (see book_scheme.h).
  profile->setUrlRequestInterceptor(new BookRequestGuard(profile));
  profile->scripts()->insert(NoPeerConnectionsScript());
  return profile;
}

}  // namespace

ReadingPage::ReadingPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool ReadingPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (!MayNavigate(this->url(), url, type)) return false;
  return filter_ ? filter_(url, isMainFrame) : true;
}

bool ReadingPage::MayNavigate(const QUrl& current, const QUrl& target, NavigationType type) {
  const bool book = target.scheme() == QLatin1String(kBookScheme);
  // The reader never redirects to a local address; a web server that does is attacking it.
  if (type == NavigationTypeRedirect) return !book && !target.isLocalFile();
  // Loads the program asks for are typed.
  if (type == NavigationTypeTyped) return true;
  // The reader's pages (templates from downloads among them) go to the reader's addresses only:
  // neither to the web, where the address itself would carry what they read, nor to a file.
  // Frames of their own markup stay inside them.
  if (current.scheme() == QLatin1String(kBookScheme))
    return book || target.scheme() == u"about" || target.scheme() == u"data";
  // A page from the web may not move the view to the reader's pages (whose queries it would
  // command); file: addresses the web engine itself refuses to pages from the web.
  return !book;
}

QWebEnginePage* ReadingPage::createWindow(WebWindowType) {
  // Links that ask for a new window open in the reading view itself.
  return this;
}

ReadingView::ReadingView(const QString& homeFolder, QWidget* parent) : QWebEngineView(parent) {
  scheme_ = new BookSchemeHandler(homeFolder, nullptr);
  page_ = new ReadingPage(MakeProfile(scheme_, this), this);
  // The reader's pages load nothing from file: addresses (the background picture comes through
  // the mzbook scheme) or from the web, and no page opens windows by script. These settings alone
  // do not hold a page of the mzbook scheme; see book_scheme.h for what does.
  page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  page_->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
  setPage(page_);
  // The skeletons give their title and text spans a width. The browser they were written for lays
  // such an inline element out as a box of its own; Chromium needs inline-block for that look. The
  // contents table's two columns share its width evenly, whatever the length of their titles.
  QWebEngineScript layout;
  layout.setName(QStringLiteral("mz-span-layout"));
  layout.setInjectionPoint(QWebEngineScript::DocumentReady);
  layout.setWorldId(QWebEngineScript::ApplicationWorld);
  layout.setRunsOnSubFrames(false);
  layout.setSourceCode(
      QStringLiteral("(function(){var s=document.createElement('style');"
                     "s.textContent='span#BookName,span#BookContent{display:inline-block}"
                     "span#BookContent table{table-layout:fixed}';"
                     "(document.head||document.documentElement).appendChild(s);})();"));
  page_->scripts().insert(layout);
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    OnLoadingChanged(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
                     info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadStoppedStatus);
  });
}

ReadingView::~ReadingView() {
  // The page goes before its profile (both are children of the view).
  delete page_;
}

void ReadingView::StyleChanged(const QString& picturePath) {
  ++styleGeneration_;
  scheme_->SetBackgroundPicture(picturePath);
}

void ReadingView::SetBuiltInFile(const QString& relativePath, const QByteArray& bytes) {
  scheme_->SetBuiltInFile(relativePath, bytes);
}

void ReadingView::NewGeneration(const QUrl& url) {
  ++generation_;
  generationUrl_ = url;
  pending_.reset();
  generationLoaded_ = false;
  preloaded_ = false;
  writeWaitsForPreload_ = false;
}

int ReadingView::Navigate(const QUrl& url) {
  NewGeneration(url);
  load(url);
  return generation_;
}

int ReadingView::ShowHtml(const QString& html, const QUrl& baseUrl) {
  NewGeneration(baseUrl);
  setHtml(html, baseUrl);
  return generation_;
}

int ReadingView::ShowPage(const QUrl& skeleton, std::optional<QString> title, QString content) {
  if (preloaded_ && skeleton.matches(generationUrl_, QUrl::None)) {
    preloaded_ = false;
    pending_ = PendingWrite{std::move(title), std::move(content)};
    if (generationLoaded_) {
      WriteElements(pending_->title, pending_->content);
    } else {
      writeWaitsForPreload_ = true;
    }
    return generation_;
  }
  NewGeneration(skeleton);
  pending_ = PendingWrite{std::move(title), std::move(content)};
  load(skeleton);
  return generation_;
}

int ReadingView::Preload(const QUrl& skeleton) {
  Navigate(skeleton);
  preloaded_ = true;
  return generation_;
}

void ReadingView::WriteElements(const std::optional<QString>& title, const QString& content) {
  preloaded_ = false;
  const int generation = generation_;
  QPointer<ReadingView> self(this);
  page_->runJavaScript(WriteScript(title, content), QWebEngineScript::ApplicationWorld,
                       [self, generation](const QVariant&) {
                         if (!self) return;
                         self->writtenGeneration_ = generation;
                         emit self->pageWritten(generation);
                       });
}

Gbk ReadingView::SelectionText() const {
  // The web view gives LF line ends; the reader's texts end their lines in CR LF.
  return CrLfLineEnds(ToGbk(selectedText()));
}

void ReadingView::RunPageScript(const QString& script, std::function<void(const QVariant&)> done) {
  QPointer<ReadingView> self(this);
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                       [self, done = std::move(done)](const QVariant& result) {
                         if (self && done) done(result);
                       });
}

void ReadingView::ScrollOneScreen(bool down) {
  // A key press of PageDown / PageUp in the page scrolls it by one screen.
  QWidget* target = focusProxy() ? focusProxy() : this;
  const int key = down ? Qt::Key_PageDown : Qt::Key_PageUp;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

QString ReadingView::JsonString(const QString& text) {
  QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString ReadingView::WriteScript(const std::optional<QString>& title, const QString& content) {
  QString script = QStringLiteral(
      "(function(t,c){"
      "function f(k){return document.querySelector('[name=\"'+k+'\"],[id=\"'+k+'\"]');}"
      "var a=f('BookName');if(a&&t!==null)a.innerHTML=t;"
      "var b=f('BookContent');if(b)b.innerHTML=c;"
      "})(");
  script += title ? JsonString(*title) : QStringLiteral("null");
  script += QLatin1Char(',');
  script += JsonString(content);
  script += QLatin1Char(')');
  return script;
}

void ReadingView::OnLoadingChanged(const QUrl& url, bool succeeded, bool failed) {
  const bool current = url.matches(generationUrl_, QUrl::None);
  if (failed) {
    if (current) preloaded_ = false;
    if (current && writeWaitsForPreload_) {
      // The preloaded skeleton did not come: it is loaded once more for the page.
      writeWaitsForPreload_ = false;
      load(generationUrl_);
      return;
    }
    emit loadFailed(current ? generation_ : -1, url);
    return;
  }
  if (!succeeded) return;
  if (current) {
    generationLoaded_ = true;
    writeWaitsForPreload_ = false;
    if (pending_) WriteElements(pending_->title, pending_->content);
  }
  emit documentComplete(url);
}

}  // namespace mz
