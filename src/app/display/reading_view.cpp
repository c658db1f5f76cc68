#include "app/display/reading_view.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "app/display/book_scheme.h"
#include "app/shell/qt_text.h"
#include "core/display/welcome_page.h"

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
  connect(page_, &QWebEnginePage::scrollPositionChanged, this, &ReadingView::scrolled);
  connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    OnLoadingChanged(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
                     info.status() == QWebEngineLoadingInfo::LoadFailedStatus ||
                         info.status() == QWebEngineLoadingInfo::LoadStoppedStatus);
    // The load that was under way has ended: the one waiting for it starts (not inside the
    // page's own signal).
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && deferredLoad_)
      QTimer::singleShot(0, this, [this] {
        if (!page_->isLoading()) RunDeferredLoad();
      });
  });
  // Never waiting for ever: a page that reports no end still gets the next load.
  deferTimer_.setSingleShot(true);
  deferTimer_.setInterval(1000);
  connect(&deferTimer_, &QTimer::timeout, this, &ReadingView::RunDeferredLoad);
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
  cover_.clear();
  fallback_ = nullptr;
  generationLoaded_ = false;
  preloaded_ = false;
  adopted_ = false;
  writeWaitsForPreload_ = false;
}

void ReadingView::LoadOwn(std::function<void()> start) {
  // The page reports one load at a time: a load started while another is under way (a site that
  // has not answered yet, a fallback page) has its end dropped when that other one ends, and its
  // page would never be written. So the earlier load is stopped first, and this one starts once
  // the page has reported that end.
  if (page_->isLoading()) page_->triggerAction(QWebEnginePage::Stop);
  if (!page_->isLoading()) {
    deferredLoad_ = nullptr;
    deferTimer_.stop();
    start();
    return;
  }
  deferredLoad_ = std::move(start);
  deferTimer_.start();
}

void ReadingView::RunDeferredLoad() {
  deferTimer_.stop();
  if (std::function<void()> start = std::exchange(deferredLoad_, nullptr)) start();
}

int ReadingView::Navigate(const QUrl& url) {
  NewGeneration(url);
  LoadOwn([this, url] { load(url); });
  return generation_;
}

int ReadingView::NavigateWithFallback(const QUrl& url, std::function<QString()> fallback,
                                      const QUrl& fallbackUrl) {
  NewGeneration(url);
  fallback_ = std::move(fallback);
  fallbackUrl_ = fallbackUrl;
  LoadOwn([this, url] { load(url); });
  return generation_;
}

int ReadingView::ShowSitePage(const QUrl& url, const QString& pageName) {
  return NavigateWithFallback(
      url,
      [this, url, pageName] {
        return FromGbk(UnreachablePageHtml(colors_, ToGbk(pageName),
                                           ToGbk(url.toDisplayString(QUrl::RemoveUserInfo))));
      },
      // Not one of the reader's own pages: what stands for a site page commands nothing.
      QUrl(QStringLiteral("about:blank")));
}

void ReadingView::ShowFallback(const QString& html, const QUrl& base) {
  // The same generation: whoever asked for the site's page sees its stand-in as that page.
  fallback_ = nullptr;
  pending_.reset();
  generationUrl_ = base;
  generationLoaded_ = false;
  setHtml(html, base);
}

void ReadingView::AdoptLoadedSkeleton(const QUrl& url) {
  NewGeneration(url);
  generationLoaded_ = true;
  preloaded_ = true;
  adopted_ = true;
}

int ReadingView::ShowHtml(const QString& html, const QUrl& baseUrl) {
  NewGeneration(baseUrl);
  LoadOwn([this, html, baseUrl] { setHtml(html, baseUrl); });
  return generation_;
}

int ReadingView::ShowPage(const QUrl& skeleton, std::optional<QString> title, QString content,
                          QString afterWrite) {
  // A preloaded skeleton, or one the page loaded with a navigation query: the same file.
  const auto sameFile = QUrl::RemoveQuery | QUrl::RemoveFragment;
  if (preloaded_ && skeleton.matches(generationUrl_, sameFile)) {
    preloaded_ = false;
    pending_ = PendingWrite{std::move(title), std::move(content), std::move(afterWrite)};
    if (generationLoaded_) {
      WriteElements(pending_->title, pending_->content, pending_->afterWrite);
    } else {
      writeWaitsForPreload_ = true;
    }
    return generation_;
  }
  NewGeneration(skeleton);
  pending_ = PendingWrite{std::move(title), std::move(content), std::move(afterWrite)};
  LoadOwn([this, skeleton] { load(skeleton); });
  return generation_;
}

int ReadingView::Preload(const QUrl& skeleton, QString cover) {
  Navigate(skeleton);
  preloaded_ = true;
  cover_ = std::move(cover);
  return generation_;
}

void ReadingView::WriteElements(const std::optional<QString>& title, const QString& content,
                                const QString& afterWrite) {
  preloaded_ = false;
  const int generation = generation_;
  QPointer<ReadingView> self(this);
  QString script = WriteScript(title, content);
  if (!afterWrite.isEmpty()) script += QLatin1Char(';') + afterWrite;
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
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

void ReadingView::RunInPageWorld(const QString& script, std::function<void(const QVariant&)> done) {
  QPointer<ReadingView> self(this);
  page_->runJavaScript(script, QWebEngineScript::MainWorld,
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
  // The cover of a preloaded skeleton goes with the first write.
  QString script = QStringLiteral(
      "(function(t,c){"
      "function f(k){return document.querySelector('[name=\"'+k+'\"],[id=\"'+k+'\"]');}"
      "var a=f('BookName');if(a&&t!==null)a.innerHTML=t;"
      "var b=f('BookContent');if(b)b.innerHTML=c;"
      "var m=document.getElementById('mz-cover');if(m)m.remove();"
      "})(");
  script += title ? JsonString(*title) : QStringLiteral("null");
  script += QLatin1Char(',');
  script += JsonString(content);
  script += QLatin1Char(')');
  return script;
}

QString ReadingView::TopPlaceScript() {
  // Lines are found by a binary search over the shown lines (the last line box of a line is at
  // least half on the screen from the first such line on); the place in the line by the caret at
  // the start of its first line box that is.
  return QStringLiteral(
      "(function(){"
      "var c=document.getElementById('BookContent');if(!c)return null;"
      "var s=c.querySelectorAll('span[data-at]');if(!s.length)return null;"
      "function mid(r){return (r.top+r.bottom)/2;}"
      "function on(e){var r=e.getClientRects();return r.length>0&&mid(r[r.length-1])>=0;}"
      "var lo=0,hi=s.length-1,f=-1;"
      "while(lo<=hi){var m=(lo+hi)>>1;if(on(s[m])){f=m;hi=m-1;}else lo=m+1;}"
      "function cp(t){var n=0;for(var i=0;i<t.length;i++){var k=t.charCodeAt(i);"
      "if(k<0xDC00||k>0xDFFF)n++;}return n;}"
      "if(f<0){var l=s[s.length-1];return [+l.getAttribute('data-at'),cp(l.textContent)];}"
      "var e=s[f],at=+e.getAttribute('data-at'),r=e.getClientRects(),i=0;"
      "while(i<r.length&&mid(r[i])<0)i++;"
      "if(i==0)return [at,0];"
      "var p=document.caretRangeFromPoint(r[i].left+1,mid(r[i]));"
      "if(!p||!e.contains(p.startContainer))return [at,0];"
      "var w=document.createTreeWalker(e,NodeFilter.SHOW_TEXT),n=0,t;"
      "while((t=w.nextNode())){if(t===p.startContainer)"
      "return [at,n+cp(t.data.substring(0,p.startOffset))];n+=cp(t.data);}"
      "return [at,0];})()");
}

QString ReadingView::ScrollToPlaceScript(std::size_t anchor, int characters) {
  return QStringLiteral(
             "(function(a,k){"
             "var e=document.querySelector('#BookContent span[data-at=\"'+a+'\"]');"
             "if(!e)return false;var top=null;"
             "if(k>0){var w=document.createTreeWalker(e,NodeFilter.SHOW_TEXT),t;"
             "while((t=w.nextNode())){var i=0;"
             "while(i<t.data.length&&k>0){var c=t.data.charCodeAt(i);"
             "i+=(c>=0xD800&&c<=0xDBFF)?2:1;k--;}"
             "if(k==0&&i<t.data.length){var g=document.createRange();g.setStart(t,i);"
             "g.setEnd(t,i+1);var q=g.getClientRects();"
             "top=(q.length?q[q.length-1]:g.getBoundingClientRect()).top;break;}}}"
             "if(top===null){var r=e.getClientRects();"
             "top=(r.length?r[0]:e.getBoundingClientRect()).top;}"
             "window.scrollBy(0,top);return true;})(%1,%2)")
      .arg(anchor)
      .arg(characters);
}

void ReadingView::OnLoadingChanged(const QUrl& url, bool succeeded, bool failed) {
  // A load that ends while one of the view's own waits for it (LoadOwn) was replaced already: it
  // belongs to no generation, and its document commands nothing.
  if (deferredLoad_) {
    if (failed) emit loadFailed(-1, url);
    return;
  }
  // An adopted document had loaded already: a load of its address is the page's own next one.
  const bool current = !adopted_ && url.matches(generationUrl_, QUrl::None);
  if (failed) {
    if (current && fallback_) {
      ShowFallback(fallback_(), fallbackUrl_);
      return;
    }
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
    if (pending_) {
      WriteElements(pending_->title, pending_->content, pending_->afterWrite);
    } else if (preloaded_ && !cover_.isEmpty()) {
      // Until the page comes, the skeleton's placeholders stay under the cover.
      page_->runJavaScript(
          QStringLiteral("(function(h){var f=document.createElement('iframe');f.id='mz-cover';"
                         "f.srcdoc=h;f.style.cssText='position:fixed;left:0;top:0;width:100%;"
                         "height:100%;border:0;margin:0;z-index:2147483647';"
                         "document.documentElement.appendChild(f);})(") +
              JsonString(cover_) + QLatin1Char(')'),
          QWebEngineScript::ApplicationWorld);
    }
  }
  emit documentComplete(url);
}

}  // namespace mz
