#pragma once
// PageDisplay: the selected contents item's page in the reading view (ShowSelectedPage), its
// sub-pages ("?Page=N"), the contents page ("?Goto=List"), the welcome page and the novel
// information page; the reading place on the page; the reflow of the open novel.
//
// Every page it shows has its real title and content: the contents page and an item without a
// page of its own (item 0, "正文") show the contents under their title, an item whose page cannot
// be found says "无内容！". The skeleton's placeholders are seen only while a skeleton loads.
//
// The reading place is the line at the top of the view, as a page offset (reading_position.h).
// A page is shown at a place: the top for an item chosen in the tree, the stored place when the
// novel's last position is restored, a bookmark's place, the place on screen when the same page is
// shown again (ShowAgain: a style change, the settings' OK, the reflow). The place follows the
// scrolling, and with it 进度 in the status bar; it is stored in the novel's settings file
// ("阅读位置" and "页内位置", one atomic replacement) when a page is shown, at most once every two
// seconds while the page scrolls, and when the view leaves the page (another page, a novel closing,
// the program ending: SaveReadingPlace).
//
// Owns: the page display in progress (its generation and item, and whether its write has reached
// the view), what the view shows and the reading place, the welcome page's generation, and the
// actions "复制" and "刷新" of the context menu, "小说信息" / "返回小说" and "重置内容" of the tool
// bar and "段落重排" and "合并空行" of the View menu (the open novel's reflow, in its settings
// file). Given: the reading view (the page display is its one writer of pages), the contents tree,
// the status bar, the window (its title), the prompts port, the open novel (it adds sub-pages to
// the page store and read marks to the contents), the hand-over record (template, novel name,
// sub-page position, contents page), the home folder, the filter menus (the options of a page
// and their context marks), the reports of failed settings writes (the reading position's failure
// is said once per novel), and the commands that act on the selection: they are disabled while a
// page is composed, "复制" with them.

#include <QObject>
#include <QUrl>
#include <optional>
#include <string_view>
#include <vector>

#include "core/display/page_composer.h"
#include "core/display/reading_position.h"

class QAction;
class QTimer;
class QWidget;

namespace mz {

class ContentsTree;
class FilterMenus;
class ReadingView;
class StatusBar;
class UserPrompt;
class WriteReports;
struct AppPaths;
struct LoadedNovel;
struct NovelInfo;

class PageDisplay : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* copy;       // "复制" [Ctrl+C]
    QAction* refresh;    // "刷新" [F5]
    QAction* novelInfo;  // tool bar "小说信息", "返回小说" while the information page shows
    QAction* resetContent;    // tool bar "重置内容"
    QAction* reflow;          // "段落重排": checked when the open novel's lines are joined
    QAction* foldBlankLines;  // "合并空行": with reflow, a run of blank lines shows as one
  };
  struct Given {
    ReadingView& view;
    ContentsTree& tree;
    StatusBar& status;
    QWidget& window;
    UserPrompt& prompt;
    LoadedNovel& novel;
    NovelInfo& info;
    const AppPaths& paths;
    FilterMenus& filter;
    WriteReports& writeReports;
    std::vector<QAction*> selectionCommands;
  };

  // What the reading view shows, as far as the page display knows it.
  enum class Shown {
    Other,        // something it did not show (a site page, a skeleton, nothing yet)
    SiteWelcome,  // the product site's welcome page (or, once it failed, the built-in one)
    Welcome,      // the built-in welcome page
    Page,         // a page of the open novel
    Contents,     // the contents page, or an item without a page of its own
  };

  PageDisplay(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The selected item's page from its top: "还没有打开小说！" without a novel. The title, status
  // parts, caption and the novel's reading place follow; pageShown once the page is on screen.
  void ShowSelectedPage();
  // The same at page offset `offset` of the item's page (its sub-page holding it, the line holding
  // it at the top of the view); with `scrolling` auto-scrolling starts on it.
  void ShowSelectedPageAt(std::size_t offset, bool scrolling = false);
  // The selected item's page again, at the reading place when it is the page last shown ("刷新",
  // "重置内容", "返回小说", a new conversion).
  void RefreshPage();
  // Sub-page `subPage` (1-based) of the selected item's over-long page, into the document on
  // display, from its top; with `scrolling` auto-scrolling starts on it.
  void ShowSubPage(int subPage, bool scrolling = false);
  // The contents page under the novel's name, into the document on display.
  void ShowContentsInPage();
  // What the view shows, shown again in the style in force (after a style change, the settings'
  // OK, a reflow choice): a page at its reading place, the contents page, the built-in welcome
  // page. A page of the site stays as it is.
  void ShowAgain();
  [[nodiscard]] Shown shown() const { return shown_; }

  // The address of the current template's skeleton, for the style generation of the view.
  [[nodiscard]] QUrl SkeletonUrl() const;
  // The same after a missing template has given way to the default one (the template name may
  // change): the skeleton a page is shown in.
  [[nodiscard]] QUrl DisplaySkeleton();
  // The product site's welcome page; the built-in one when the site's cannot be loaded.
  void NavigateToWelcomePage();
  void ShowWelcomePage();
  // Starts loading the skeleton for the page to come, the welcome page covering it meanwhile.
  void PreloadBehindWelcome();
  // "复制": the selection to the clipboard, or "复制前请先选中待复制内容！".
  void CopySelection();
  // "小说信息": the novel's information page of the product site, the button pressed and named
  // "返回小说"; "返回小说": the page again.
  void ToggleNovelInfo();

  // The reading place of the page on display, stored now when it changed since it was last stored.
  void SaveReadingPlace();
  // The open novel is about to be replaced: its reading place stored, nothing of it shown any more.
  void LeaveNovel();
  // `place` stored as the open novel's reading place without showing it.
  void StoreReadingPlace(const NovelPlace& place);
  // While the novel is read aloud, its reading place is the sentence heard (StoreReadingPlace):
  // scrolling moves 进度 but stores nothing, so quitting keeps the sentence heard.
  void HoldPlaceForListening(bool held);
  // The check marks of "段落重排" and "合并空行" from the open novel's settings file; both disabled
  // while no novel is open.
  void SyncReflowMarks();
  // The item and page offset at the top of the view while a page is shown; nullopt otherwise.
  [[nodiscard]] std::optional<NovelPlace> readingPlace() const;

  // The write of the page display last started has not reached the view yet.
  [[nodiscard]] bool pageWritePending() const { return pageWritePending_; }

 signals:
  // A page display's write has reached the reading view (title and text are on screen, the page
  // at its place).
  void pageShown(int treeIndex);
  // The reading place changed by scrolling (the new place is readingPlace()).
  void placeChanged();

 private:
  // The page on display: what a place on it is measured against.
  struct ShownPage {
    Gbk novelPath;
    Gbk configPath;
    int item = -1;
    TextSlice slice;                 // the item's page in the novel
    std::size_t start = 0;           // page offset of the top of the shown (sub-)page
    std::vector<ShownPiece> pieces;  // its shown lines
    std::size_t offset = 0;          // the reading place
  };

  [[nodiscard]] PageRequest MakePageRequest(int item, std::string_view text, int subPage) const;
  // The page offset to show the selected item at again: the reading place of the page last shown
  // when it is that item's, else its top.
  [[nodiscard]] std::size_t PlaceToShowAgain() const;
  // The contents page under `title`, in a skeleton loaded for it.
  void ShowContentsPage(const QUrl& skeleton, const Gbk& title, int item);
  // After a page (or sub-page) display: what is shown, the place stored and in the status bar.
  void PageShownAt(int item, TextSlice slice, const ComposedPage& composed, std::size_t start,
                   std::size_t offset);
  // The script that brings page offset `offset` of the page composed as `composed` to the top
  // (nothing for its top), and starts auto-scrolling with `scrolling`.
  [[nodiscard]] QString AfterWriteScript(std::string_view pageText, const ComposedPage& composed,
                                         std::size_t start, std::size_t offset,
                                         bool scrolling) const;
  void OnScrolled();
  void ApplyTopPlace(const QVariant& place);
  void StoreShownPlace();
  // `place` into the settings file at `configPath` ("" for none), a failure said once.
  void WritePlace(const Gbk& configPath, const NovelPlace& place);
  void ShowProgress();
  void ChooseReflow(bool fold);
  void SetStatusPart(int part, const Gbk& text);
  void SetSelectionCommandsEnabled(bool enabled);

  Given given_;
  Actions actions_{};
  bool infoShown_ = false;  // "小说信息" has been pressed: the button says "返回小说"
  int welcomeGeneration_ = -1;
  int pageGeneration_ = -1;
  int pageItem_ = -1;
  qint64 pageStartedMs_ = 0;
  bool pageWritePending_ = false;  // the page write of pageGeneration_ has not reached the view

  Shown shown_ = Shown::Other;
  int shownGeneration_ = -1;  // the view's generation when shown_ was set
  std::optional<ShownPage> page_;
  int displaySerial_ = 0;         // counts page displays: a place measured before one is stale
  bool placeQuery_ = false;       // a measure of the top place is under way
  bool placeAgain_ = false;       // the page scrolled again meanwhile
  bool placeDirty_ = false;       // the place changed since it was stored
  bool placeHeld_ = false;        // HoldPlaceForListening
  qint64 placeStoredMs_ = 0;      // when it was stored last
  QTimer* placeTimer_ = nullptr;  // stores a changed place two seconds after the last store
};

}  // namespace mz
