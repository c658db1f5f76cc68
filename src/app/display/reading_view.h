#pragma once
// The reading view `互联网浏览器1`: a web view that loads the template's skeleton through the
// mzbook scheme and writes page titles and texts into the skeleton's elements "BookName" and
// "BookContent" once the skeleton has finished loading.
//
// Every load the program asks for carries a generation number. A page write belongs to the
// generation of its load and is sent on each successful finish of that load's address while no
// newer load was asked for; a newer load drops it. So a late finish of an older load can never
// receive the newer page, and a display started while another is loading always wins.

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "app/display/page_view.h"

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

  // Loads `url` with nothing to write. Returns the new generation.
  int Navigate(const QUrl& url) override;
  // Shows `html` (small built-in pages only) with `baseUrl`. Returns the new generation.
  int ShowHtml(const QString& html, const QUrl& baseUrl);
  // Loads the skeleton at `skeleton`; when it has loaded, `title` (if any) goes into "BookName"
  // and `content` into "BookContent" as HTML. Returns the new generation. Right after Preload of
  // the same skeleton, with nothing loaded or written in between, the page goes into that fresh
  // document instead (now, or when it has loaded): one load and one write.
  int ShowPage(const QUrl& skeleton, std::optional<QString> title, QString content);
  // Starts loading the skeleton at `skeleton` for a page that is about to be shown, so that it
  // loads while the novel is read. Returns the new generation.
  int Preload(const QUrl& skeleton);
  // True while the load of Preload is the latest and no page went into it.
  [[nodiscard]] bool preloadUnused() const { return preloaded_; }
  // Writes into the document on display now (it must have finished loading).
  void WriteElements(const std::optional<QString>& title, const QString& content);

  // PageView.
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

 signals:
  // A load finished successfully ("document complete"); emitted after the pending write of that
  // load was sent.
  void documentComplete(const QUrl& url);
  // A load of generation `generation` failed (cancelled loads included).
  void loadFailed(int generation, const QUrl& url);
  // The page write of `generation` has run in the page.
  void pageWritten(int generation);

 private:
  void NewGeneration(const QUrl& url);
  void OnLoadingChanged(const QUrl& url, bool succeeded, bool failed);

  BookSchemeHandler* scheme_;
  ReadingPage* page_;
  int styleGeneration_ = 0;
  int generation_ = 0;
  int writtenGeneration_ = -1;
  QUrl generationUrl_;
  bool generationLoaded_ = false;      // the load of generation_ has finished
  bool preloaded_ = false;             // see preloadUnused()
  bool writeWaitsForPreload_ = false;  // ShowPage's write waits for the preloaded load
  struct PendingWrite {
    std::optional<QString> title;
    QString content;
  };
  std::optional<PendingWrite> pending_;
};

}  // namespace mz
