#pragma once
// The reading view `互联网浏览器1`: a web view that loads the template's skeleton through the
// mzbook scheme and writes page titles and texts into the skeleton's elements "BookName" and
// "BookContent" once the skeleton has finished loading.
//
// Every load the program asks for carries a generation number. A page write belongs to the
// generation of its load and is sent on each successful finish of that load's address while no
// newer load was asked for; a newer load drops it. So a late finish of an older load can never
// receive the newer page, and a display started while another is loading always wins.
//
// A skeleton the page loaded itself (a navigation query of its links or keys) can take the next
// page as a preloaded one does (AdoptLoadedSkeleton), so a page turn in the page loads once. The
// view also knows the page colours in force, for the built-in pages it shows when a page of the
// product site cannot be loaded, and it reports its scrolling (scrolled) for the reading place.

#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "app/display/page_view.h"
#include "core/display/page_colors.h"

class QWebEngineProfile;

namespace mz {

class BookSchemeHandler;

class ReadingPage : public QWebEnginePage {
  Q_OBJECT

 public:
  using NavigationFilter = std::function<bool(const QUrl& url, bool isMainFrame)>;
  ReadingPage(QWebEngineProfile* profile, QObject* parent);
  // Asked before every navigation the page itself allows (MayNavigate); false keeps the view where
  // it is.
  void setNavigationFilter(NavigationFilter filter) { filter_ = std::move(filter); }

  // Whether the view may go from the document at `current` to `target`: never by a redirect to a
  // local (mzbook: or file:) address; to an mzbook address only when the program asked for it
  // (typed) or the document on display is one of the reader's own.
  [[nodiscard]] static bool MayNavigate(const QUrl& current, const QUrl& target,
                                        NavigationType type);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  NavigationFilter filter_;
};

class ReadingView : public QWebEngineView, public PageView {
  Q_OBJECT

 public:
  // `homeFolder`: the folder the mzbook scheme serves (file-system path).
  ReadingView(const QString& homeFolder, QWidget* parent);
  ~ReadingView() override;

  ReadingPage* readingPage() const { return page_; }

  // The style files were rewritten; `picturePath` is the style's background picture (a file-system
  // path, "" for none), the one file outside the home folder the view may show. Skeletons loaded
  // from now on use the next styleGeneration() in their address (BookUrl), so that the style sheet
  // and script they link are read afresh.
  void StyleChanged(const QString& picturePath);
  [[nodiscard]] int styleGeneration() const { return styleGeneration_; }
  // `bytes` are served for the file at `relativePath` (below the home folder) when that file
  // cannot be read (BookSchemeHandler::SetBuiltInFile).
  void SetBuiltInFile(const QString& relativePath, const QByteArray& bytes);

  // The colours of the page in force: the built-in pages (the welcome page, the page for a site
  // page that cannot be loaded) are shown in them.
  void SetPageColors(const PageColors& colors) { colors_ = colors; }
  [[nodiscard]] const PageColors& pageColors() const { return colors_; }

  // Loads `url` with nothing to write. Returns the new generation.
  int Navigate(const QUrl& url) override;
  // Loads `url`; when that load fails, the page `fallback` gives (called then) is shown instead, at
  // the address `fallbackUrl`, in the same generation. Returns the new generation.
  int NavigateWithFallback(const QUrl& url, std::function<QString()> fallback,
                           const QUrl& fallbackUrl);
  // Shows `html` (small built-in pages only) with `baseUrl`. Returns the new generation.
  int ShowHtml(const QString& html, const QUrl& baseUrl);
  // Loads the skeleton at `skeleton`; when it has loaded, `title` (if any) goes into "BookName"
  // and `content` into "BookContent" as HTML, and then `afterWrite` (a script of the application
  // world, "" for none) runs in the same step, before the page is painted again. Returns the new
  // generation. Right after Preload of the same skeleton (or AdoptLoadedSkeleton of it, whatever
  // its query), with nothing loaded or written in between, the page goes into that fresh document
  // instead (now, or when it has loaded): one load and one write.
  int ShowPage(const QUrl& skeleton, std::optional<QString> title, QString content,
               QString afterWrite = {});
  // Starts loading the skeleton at `skeleton` for a page that is about to be shown, so that it
  // loads while the novel is read. With a `cover` (a whole HTML page), that page covers the
  // skeleton's placeholders from its load until the page is written. Returns the new generation.
  int Preload(const QUrl& skeleton, QString cover = {});
  // The document on display, which finished loading at `url` (a skeleton with a navigation
  // query, loaded by the page itself), holds nothing written yet: it counts as preloaded. Starts
  // a new generation.
  void AdoptLoadedSkeleton(const QUrl& url);
  // True while the load of Preload is the latest and no page went into it.
  [[nodiscard]] bool preloadUnused() const { return preloaded_; }
  // Writes into the document on display now (it must have finished loading); then `afterWrite`.
  void WriteElements(const std::optional<QString>& title, const QString& content,
                     const QString& afterWrite = {});
  // Runs `script` in the page's own script world, for the functions of the page's scroll script
  // (setspeed(ms), scrolling()); `done` as RunPageScript's.
  void RunInPageWorld(const QString& script, std::function<void(const QVariant&)> done);

  // PageView.
  int ShowSitePage(const QUrl& url, const QString& pageName) override;
  [[nodiscard]] Gbk SelectionText() const override;
  void RunPageScript(const QString& script, std::function<void(const QVariant&)> done) override;
  void ScrollOneScreen(bool down) override;

  [[nodiscard]] int generation() const { return generation_; }
  // The generation whose page write last reached the page (the script has run), -1 before any.
  [[nodiscard]] int writtenGeneration() const { return writtenGeneration_; }

  // The script that writes title and content into the first element named or identified by
  // "BookName" / "BookContent"; the texts are handed as JSON strings, never as markup of the
  // script itself.
  [[nodiscard]] static QString WriteScript(const std::optional<QString>& title,
                                           const QString& content);
  // `text` as a JavaScript string literal (JSON): how texts go into the scripts run in the page.
  [[nodiscard]] static QString JsonString(const QString& text);

  // The reading place at the top of the view: the first shown line of "BookContent" (an element
  // <span data-at>) that is at least half on the screen and the characters (code points) of its
  // text before the first of them on that line. The script's result is [at, characters], or null
  // when the page shows no such line; a page scrolled below its last line gives that line whole.
  [[nodiscard]] static QString TopPlaceScript();
  // Scrolls the page so that the line of the shown line `anchor` (its data-at) that holds its
  // character `characters` (code points from the line's start) is at the top of the view.
  [[nodiscard]] static QString ScrollToPlaceScript(std::size_t anchor, int characters);

 signals:
  // A load finished successfully ("document complete"); emitted after the pending write of that
  // load was sent.
  void documentComplete(const QUrl& url);
  // A load of generation `generation` failed (cancelled loads included).
  void loadFailed(int generation, const QUrl& url);
  // The page write of `generation` has run in the page.
  void pageWritten(int generation);
  // The page on display was scrolled (by the user, a key, auto-scrolling or a script).
  void scrolled();

 private:
  void NewGeneration(const QUrl& url);
  // Starts one of the view's own loads (`start`): at once, or when a load still under way, which
  // it stops, has ended.
  void LoadOwn(std::function<void()> start);
  void RunDeferredLoad();
  void OnLoadingChanged(const QUrl& url, bool succeeded, bool failed);
  // Shows `html` at `base` in place of the failed load of this generation.
  void ShowFallback(const QString& html, const QUrl& base);

  BookSchemeHandler* scheme_;
  ReadingPage* page_;
  int styleGeneration_ = 0;
  int generation_ = 0;
  int writtenGeneration_ = -1;
  QUrl generationUrl_;
  bool generationLoaded_ = false;      // the load of generation_ has finished
  bool preloaded_ = false;             // see preloadUnused()
  bool adopted_ = false;               // the generation's document was loaded by the page itself
  bool writeWaitsForPreload_ = false;  // ShowPage's write waits for the preloaded load
  struct PendingWrite {
    std::optional<QString> title;
    QString content;
    QString afterWrite;
  };
  std::optional<PendingWrite> pending_;
  QString cover_;                      // covers the preloaded skeleton until the page is written
  std::function<QString()> fallback_;  // the page instead of a failed load of this generation
  QUrl fallbackUrl_;
  std::function<void()> deferredLoad_;  // LoadOwn's load waiting for the earlier one's end
  QTimer deferTimer_;                   // how long it waits at most
  PageColors colors_ = PageColorsFor(0, 0xFFFFFF);
};

}  // namespace mz
