#pragma once
// MainWindow: the reader window. It shows, asks and forwards; the rules live in mzcore.
//
// Its operations are grouped by subsystem: construction, menus, layout and start-up in shell/,
// opening a novel and the recent files in shell/novel_opening.cpp, the page display and the
// navigation in display/.

#include <QLockFile>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "app/shell/app_state.h"
#include "app/shell/user_prompt.h"
#include "core/config/program_config.h"
#include "core/display/page_composer.h"
#include "core/text/encoding.h"
#include "core/text/gbk.h"

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace mz {

namespace platform {
class HotKeyBackend;
class GlobalHotKeys;
class DesktopSystem;
class SpeechEngine;
}  // namespace platform

enum class LookupService;
enum class PaginationOutcome;
class UpdateCheck;
class PinyinPopup;
class ReadingView;
class TrayHider;
class StatusBar;
class SplitterBar;
class LinkLabel;

struct MainWindowOptions {
  AppPaths paths;                // the home folder (AppPathsFromEnvironment by default)
  UserPrompt* prompt = nullptr;  // every message box; nullptr: real message boxes
  // Ends the program at once, without the shutdown steps (second instance, invalid mode).
  // Default: the process exits with the given status.
  std::function<void(int status)> endProgram;
  // The desktop side of the global hot keys; nullptr: the system one (X11).
  platform::HotKeyBackend* hotKeyBackend = nullptr;
  // The desktop's folders and tools; nullptr: the system's.
  platform::DesktopSystem* desktop = nullptr;
  // The deadline of the online check's request in ms; 0: UpdateCheck::kDefaultTimeoutMs.
  int onlineTimeoutMs = 0;
  // The speech objects of the pinyin popup and of the voice tab; nullptr: eSpeak NG ones.
  platform::SpeechEngine* pinyinVoice = nullptr;
  platform::SpeechEngine* settingsVoice = nullptr;
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence. `arguments` are the program's arguments without the program name
  // (UTF-8 from the platform; ProgramArguments); arguments that are blank once joined count as
  // none. Returns false when the program must end now (a second instance); the caller then exits
  // without running the event loop.
  bool Start(const QStringList& arguments);

  // --- novel library
  // Opens the novel at `path` (GBK path text).
  void OpenNovel(const Gbk& path);
  void OnOpenMenu();
  void OnRecentItemClicked(int n);  // n = 1..5
  void LoadRecentFiles();
  void AddToRecentFiles(const Gbk& path);
  void ClearRecentFiles();
  void ReturnToLastPosition();
  // Opens `path` as the open dialog does: a ".txt" file (any case); anything else is ignored.
  void OpenChosenFile(const Gbk& path);

  // --- page display and navigation
  void ShowSelectedPage();
  void RunToolbarCommand(int index);
  void HandleDocumentComplete(const QUrl& address);
  void BuildStyleSheet();
  void ApplyTemplateSettings();
  void SaveViewLayout();
  void LayoutMainWindow();
  void ToggleTrayHiding();
  void OnFontMenu();

  // --- filter and conversion
  // The View menu items under "简繁...": check the item, store the setting, and show the page
  // again converted (a page shown converted stays so after "不改变" until the next page).
  void SetConversionMode(ConversionMode mode);
  // The same items of "右键菜单": the View item's action, then this item checked.
  void OnContextConversion(ConversionMode mode);
  // "启用字符过滤功能" (fromContextMenu false) or "启用过滤器" after their check mark changed:
  // both items take the new state and the setting is stored; the page is not shown again.
  void OnFilterToggled(bool fromContextMenu);
  // "加入到“过滤器”": the selection, proposed as one line, appended to the filter file.
  void AddSelectionToFilter();

  // --- bookmarks (bookmarks/bookmark_menu.cpp)
  // "添加(&N)": the selected contents item on top of the bookmarks (nothing without a selection).
  void AddCurrentPosition();
  // A click of bookmark slot 0..9: shows the bookmarked item's page, or says the bookmark is stale
  // and hides the slot.
  void OpenBookmark(int slot);
  // The bookmark tab's OK: `list` becomes the bookmarks (slots and file).
  void SaveBookmarkList(const BookmarkList& list);
  // The menu "书签(&M)" is enabled (a novel is open); the bookmark tab asks it.
  [[nodiscard]] bool bookmarkMenuEnabled() const;

  // --- find (find/find_command.cpp)
  // "查找...(&F)": FindDialog, then the search in the page or in the whole novel.
  void FindCommand();
  // "查找下一个" (F3): the last search again from just after its last hit (before it when searching
  // up); in the page, the next mark is scrolled into view. "查找结束！" at the end.
  void FindNext();
  // Marks every occurrence of `text` in the page on display (ASCII and other letters without
  // regard to case); "待找内容不能为空！" for an empty text. `scrollTo` >= 0 scrolls the mark of
  // that occurrence in the page text into view.
  void HighlightInPage(const Gbk& text, int scrollTo = -1);

  // --- browser host integration
  // The plain text of the reading view's selection, GBK, lines ending CR LF; empty when nothing
  // is selected.
  [[nodiscard]] Gbk GetSelectionText() const;
  void CopySelection();
  void ShowContextMenu(const QPoint& globalPos);

  // --- online services and desktop integration (online/)
  // The tick of `时钟_读新版本`: stops the timer and asks the product site once for its version
  // and notice; the answer arrives later and goes through ApplyServerReply.
  void CheckOnline();
  // Shows what a reply body of "/data.asp" says: part 3 of the status bar, the item "获取新版本"
  // and the notice strip. A failed or garbled reply changes nothing.
  void ApplyServerReply(const QByteArray& body);
  void OpenHomePage();  // "获取新版本", "帮助主题": the product site in the web browser
  void OpenFeedbackPage();  // "问题建议提交": the feedback page in the reading view
  // The context menu's look-ups of the selection on a web service, in the web browser.
  void LookUpSelection(LookupService service);
  void CreateDesktopShortcut();  // "在桌面创建快捷方式"
  void ToggleExplorerVerb();     // "右键关键TXT文件"
  // Checks "右键关键TXT文件" when the open-with entry on disk runs this program.
  void SyncOpenVerbMark();
  // --- pinyin and speech (pinyin/pinyin_commands.cpp)
  // "拼音标注及发音": the selection in PinyinPopup, or "该功能使用前请先选中待操作内容！".
  void AnnotateSelection();
  // "汉字拼音标注及发声": PinyinInputWindow, then PinyinPopup with its text.
  void OpenPinyinInputWindow();
  // "关于表达式": RegexHelpWindow.
  void OpenRegexHelpWindow();
  // The popup open now, nullptr when none.
  [[nodiscard]] PinyinPopup* pinyinPopup() const;

  // --- access for the other windows and for tests
  [[nodiscard]] AppState& state() { return state_; }
  [[nodiscard]] const ProgramConfig& config() const { return config_; }
  [[nodiscard]] UserPrompt& prompt() const { return *prompt_; }
  [[nodiscard]] ReadingView* readingView() const { return view_; }
  [[nodiscard]] QTreeWidget* contentsTree() const { return tree_; }
  [[nodiscard]] StatusBar* statusBarParts() const { return status_; }
  [[nodiscard]] QMenu* contextMenu() const { return menus_.context; }
  [[nodiscard]] TrayHider* trayHider() const { return tray_; }
  // The index of the selected contents item; -1 when no item is selected (a current item that
  // is not selected does not count).
  [[nodiscard]] int selectedIndex() const;
  // The toolbar's entries by index (separators included), as RunToolbarCommand numbers them.
  [[nodiscard]] QAction* toolbarEntry(int index) const;

 signals:
  // A page display's write has reached the reading view (title and text are on screen).
  void pageShown(int treeIndex);
  // HighlightInPage has marked `occurrences` occurrences in the page (-1: the page has no body).
  void pageMarked(int occurrences);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Starts reading the novel file at `path` (GBK path text) on a thread of its own, for a
  // ReadNovel of the same path soon after (the novel to restore, read while the question is up).
  void StartReadingNovel(const Gbk& path);
  // The novel file at `path`: the one StartReadingNovel began for it, or read now, on a thread of
  // its own while a preloaded page skeleton loads. Only the web engine's events run meanwhile.
  NovelFile ReadNovel(const Gbk& path);
  struct NovelRead {
    Gbk path;
    std::future<NovelFile> file;
  };
  struct Menus {
    QMenu* file = nullptr;
    QMenu* recent = nullptr;
    std::array<QAction*, 5> open{};  // open1..open5
    QAction* exit = nullptr;
    QMenu* view = nullptr;
    QAction* font = nullptr;
    QAction* fontColor = nullptr;
    QAction* backColor = nullptr;
    QAction* convertNone = nullptr;
    QAction* convertSimplified = nullptr;
    QAction* convertTraditional = nullptr;
    QAction* find = nullptr;
    QAction* findNext = nullptr;
    QAction* filterOn = nullptr;
    QMenu* bookmarks = nullptr;
    QAction* addBookmark = nullptr;
    QAction* noBookmark = nullptr;
    std::array<QAction*, 9> marks{};  // mark1..mark9
    QAction* returnToLast = nullptr;
    QMenu* help = nullptr;
    QAction* openVerb = nullptr;  // "右键关键TXT文件"
    QAction* getNewVersion = nullptr;
    QMenu* hotKeyReminder = nullptr;
    QMenu* programSettings = nullptr;
    QAction* bookmarkManagement = nullptr;  // "书签管理" of "程序设置"
    QMenu* debug = nullptr;
    QMenu* context = nullptr;
    QAction* copy = nullptr;
    QAction* contextNone = nullptr;
    QAction* contextSimplified = nullptr;
    QAction* contextTraditional = nullptr;
    QAction* contextFilter = nullptr;
    QAction* pinyin = nullptr;
    QAction* searchBaidu = nullptr;
    QAction* translateBaidu = nullptr;
    QAction* baike = nullptr;
    QAction* addToFilter = nullptr;
    QAction* refresh = nullptr;
  };

  void BuildControls();
  void BuildMenus();
  void BuildToolbar();
  void InitMainWindowView();
  void SetContextSelectionItemsEnabled(bool enabled);
  void SyncConversionMarks();
  void OnMainWindowDestroying();
  void NavigateToWelcomePage();  // the product site's welcome page
  void ShowWelcomePage();        // the built-in one, when the site's cannot be loaded
  void EndProgramAtOnce(int status);
  void OnSplitterMoved(int position);
  void ScrollOneScreen(bool down);

  // Novel opening helpers.
  void FillContentsTree();
  void SelectTreeItem(int index);
  void MarkItemRead(int index);
  void SetStatusPart(int part, const Gbk& text);
  void SetCaption(const Gbk& caption);
  void UpdateRecentMenu(int n, const Gbk& caption, bool visible);
  void ApplyTreeColors();
  void SyncContextMarks();

  // A novel arriving (novel_arrival.cpp): files dropped on the window, the first view of a novel
  // never read (its contents page, the tree's sections open). Pagination that found no heading
  // (pagination/pagination_prompts.cpp): the question, true when a suggestion found in the novel
  // was stored and the novel is to be paginated again.
  void InstallFileDrop();
  void ShowFirstView();
  bool AnswerFailedPagination(PaginationOutcome outcome);

  // The windows of other subsystems, opened from here (other_windows.cpp).
  bool RunFirstOpenDialog();  // true when the dialog was accepted (NovelConfig written)
  void ShowLoadingWindow();
  void CloseLoadingWindow();
  void RebuildBookmarkMenu();
  void OpenPinyinPopup();  // PinyinPopup with state_.novel.pinyinText (pinyin_commands.cpp)
  void InitPinyinAndSpeech();
  void OpenDebugWindow(const QString& caption);
  // The online services and the desktop integration (online/).
  void SetUpOnlineServices();
  [[nodiscard]] platform::DesktopSystem& desktop();
  [[nodiscard]] std::string DesktopIconPath();
  void ReportDesktopFailure(const char* start, const std::string& path, const std::string& reason);
  // Bookmarks and find helpers.
  void ConnectBookmarksAndFind();
  void ShowBookmarkSlots();
  void RunNovelFind(bool next);
  void StepPageMarks();

  // The settings window and the colour picker (settings/settings_wiring.cpp).
  // SettingsWindow on `tab` (NovelInfo.settingsTab := tab): modal, or shown without waiting for it
  // when `wait` is false (after pagination trouble, while a novel is being opened).
  void OpenSettingsWindow(int tab, bool wait = true);
  // "字体颜色" (false) and "背景颜色" (true) of the View menu and the tool bar: MiniColorPicker
  // for the style's colour, then BuildStyleSheet.
  void OnColorMenu(bool background);
  void ConnectSettingsOpeners();  // the menu entries that open SettingsWindow
  void ShowTemplateSkeleton();    // the reading view to the current template's skeleton
  friend class MainWindowSettingsHost;
  // Page display helpers.
  [[nodiscard]] QUrl SkeletonUrl() const;
  [[nodiscard]] PageRequest MakePageRequest(int item, std::string_view text, int subPage) const;
  void ShowComposedSubPage(int subPage);
  void ShowContentsInPage();
  bool onViewBeforeNavigate(const QUrl& url);

  MainWindowOptions options_;
  std::unique_ptr<UserPrompt> ownPrompt_;
  UserPrompt* prompt_ = nullptr;
  AppState state_;
  ProgramConfig config_;
  std::unique_ptr<QLockFile> instanceLock_;
  std::unique_ptr<platform::HotKeyBackend> ownHotKeyBackend_;
  std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
  std::optional<NovelRead> novelRead_;  // a read started ahead of its ReadNovel
  std::unique_ptr<platform::DesktopSystem> ownDesktop_;
  UpdateCheck* updateCheck_ = nullptr;
  std::unique_ptr<platform::SpeechEngine> ownPinyinVoice_;
  std::unique_ptr<platform::SpeechEngine> ownSettingsVoice_;
  QPointer<PinyinPopup> pinyinPopup_;
  bool started_ = false;
  bool shutDown_ = false;
  bool debugMode_ = false;
  bool opening_ = false;  // OpenNovel is running: the page's navigation queries are ignored
  int welcomeGeneration_ = -1;
  int pageGeneration_ = -1;
  int pageItem_ = -1;
  qint64 pageStartedMs_ = 0;
  bool pageWritePending_ = false;  // the page write of pageGeneration_ has not reached the view

  // Controls, with their window-definition names as object names.
  QWidget* client_ = nullptr;
  QTreeWidget* tree_ = nullptr;              // 树型框1
  std::vector<QTreeWidgetItem*> treeItems_;  // by contents index
  SplitterBar* splitter_ = nullptr;          // 分隔条1
  ReadingView* view_ = nullptr;              // 互联网浏览器1
  QFrame* panel_ = nullptr;                  // 外形框_控制
  LinkLabel* linkPageUp_ = nullptr;          // 超级链接框3 "向上翻页"
  LinkLabel* linkPrior_ = nullptr;           // 超级链接框4 "←"
  LinkLabel* linkNext_ = nullptr;            // 超级链接框5 "→"
  LinkLabel* linkPageDown_ = nullptr;        // 超级链接框2 "向下翻页"
  QToolBar* toolbar_ = nullptr;              // 工具条1
  std::array<QAction*, 17> toolbarEntries_{};
  StatusBar* status_ = nullptr;           // 状态条1
  QProgressBar* progress_ = nullptr;      // 进度条1
  QFrame* noticeStrip_ = nullptr;         // 外形框_滚动广告
  QWebEngineView* noticeView_ = nullptr;  // 互联网浏览器_滚动公告
  QTimer* updateTimer_ = nullptr;         // 时钟_读新版本
  QLineEdit* addressBox_ = nullptr;       // 编辑框1
  TrayHider* tray_ = nullptr;
  QPointer<QWidget> loadingWindow_;
  QMetaObject::Connection pendingMarks_;  // the marks waiting for the page display of a find
  QPointer<QWidget> settingsWindow_;      // the settings window while it is shown
  int treeWidth_ = 200;
  int panelHeight_ = 0;
  Menus menus_;
};

}  // namespace mz
