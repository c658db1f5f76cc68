#pragma once
// MainWindow: the reader window. It builds the widgets, makes the feature objects (each with the
// few things it needs: reader_features.h), places their actions in the menus and the tool bar,
// routes the window's own events (close, the hot key and the tray, drops, the context menu, the
// links of the control panel, the splitter) to them, and runs the start-up and the shutdown.
//
// The operations under "handed to the feature objects" are the ones the program entry and the
// window tests reach through the window; each is one call of the feature object that does it.

#include <QLockFile>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/shell/app_state.h"
#include "app/shell/user_prompt.h"
#include "core/config/program_config.h"
#include "core/display/page_colors.h"
#include "core/display/reading_position.h"
#include "core/text/gbk.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolBar;
class QTreeWidget;

namespace mz {

namespace platform {
class HotKeyBackend;
class GlobalHotKeys;
class DesktopSystem;
class FontCatalog;
class SpeechEngine;
}  // namespace platform

class ContentsTree;
class LinkLabel;
class ListeningCommands;
class PinyinPopup;
class ReadingView;
class SplitterBar;
class StatusBar;
class TrayHider;
class WindowSettingsHost;
class WriteReports;
struct BookmarkList;
struct ReaderFeatures;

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
  // The speech objects of the pinyin popup, of the voice tab and of reading aloud; nullptr: the
  // reader's own (eSpeak NG, and Speech Dispatcher when it is there).
  platform::SpeechEngine* pinyinVoice = nullptr;
  platform::SpeechEngine* settingsVoice = nullptr;
  platform::SpeechEngine* readingVoice = nullptr;
  // The clock of reading aloud's sleep timer; empty: the steady clock.
  std::function<std::chrono::steady_clock::time_point()> listeningClock;
  // The installed fonts; nullptr: the system's (fontconfig).
  platform::FontCatalog* fonts = nullptr;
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

  // --- handed to the feature objects
  void OpenNovel(const Gbk& path);  // NovelOpening::OpenNovel (GBK path text)
  void OnOpenMenu();                // "打开(&O)"
  void OnRecentItemClicked(int n);  // open1..open5, n = 1..5
  void ClearRecentFiles();          // "清空列表"
  // The tool bar's button `index` (0..16, separators included) as a click on it.
  void RunToolbarCommand(int index);
  void FindCommand();                                  // "查找...(&F)"
  [[nodiscard]] Gbk GetSelectionText() const;          // the reading view's selection (PageView)
  void OpenFeedbackPage();                             // "问题建议提交"
  void ApplyServerReply(const QByteArray& body);       // a reply of the online check
  [[nodiscard]] bool bookmarkMenuEnabled() const;      // the menu "书签(&M)" may be used
  void SaveBookmarkList(const BookmarkList& list);     // the bookmark page's OK
  [[nodiscard]] PinyinPopup* pinyinPopup() const;      // the popup open now, nullptr when none
  [[nodiscard]] ListeningCommands& listening() const;  // reading aloud

  // --- the window's state and parts
  [[nodiscard]] AppState& state() { return state_; }
  [[nodiscard]] ReadingView* readingView() const { return view_; }
  [[nodiscard]] QTreeWidget* contentsTree() const;
  [[nodiscard]] StatusBar* statusBarParts() const { return status_; }
  [[nodiscard]] QMenu* contextMenu() const { return menus_.context; }
  [[nodiscard]] TrayHider* trayHider() const { return tray_; }
  [[nodiscard]] QFrame* controlPanel() const { return panel_; }
  // The index of the selected contents item; -1 when no item is selected (a current item that
  // is not selected does not count).
  [[nodiscard]] int selectedIndex() const;
  // The tool bar's entries by index (separators included), as RunToolbarCommand numbers them.
  [[nodiscard]] QAction* toolbarEntry(int index) const;
  // The item and page offset at the top of the view while a page of the novel is shown.
  [[nodiscard]] std::optional<NovelPlace> readingPlace() const;

 signals:
  // A page display's write has reached the reading view (title and text are on screen).
  void pageShown(int treeIndex);
  // The page's marks of a search are made: `occurrences` occurrences (-1: the page has no body).
  void pageMarked(int occurrences);
  // The reading place changed by scrolling (readingPlace()).
  void readingPlaceChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The top-level menus, made empty before the feature objects and filled with their actions
  // after (with their submenus).
  struct Menus {
    QMenu* file = nullptr;
    QMenu* view = nullptr;
    QMenu* bookmarks = nullptr;
    QMenu* help = nullptr;
    QMenu* hotKeyReminder = nullptr;
    QMenu* programSettings = nullptr;
    QMenu* debug = nullptr;
    QMenu* context = nullptr;
  };

  void BuildControls();
  void BuildMenus();
  void MakeFeatures();
  void PlaceMenuEntries();
  void PlaceToolbarButtons();
  void RouteWindowEvents();
  void LayoutMainWindow();
  void InitMainWindowView();
  // The size, place, maximised state and tree width stored at the last close, on a screen.
  void RestoreWindowPlacement();
  void SaveWindowPlacement();
  // The control panel in the page's colours: its background and its links.
  void ColorPanel(const PageColors& colors);
  void OnMainWindowDestroying();
  void EndProgramAtOnce(int status);

  MainWindowOptions options_;
  std::unique_ptr<UserPrompt> ownPrompt_;
  UserPrompt* prompt_ = nullptr;
  std::unique_ptr<WriteReports> writeReports_;  // the failed settings writes, said
  AppState state_;
  ProgramConfig config_;
  std::unique_ptr<QLockFile> instanceLock_;
  std::unique_ptr<platform::HotKeyBackend> ownHotKeyBackend_;
  std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
  std::unique_ptr<platform::FontCatalog> ownFonts_;
  bool started_ = false;
  bool shutDown_ = false;

  // Controls, with their window-definition names as object names.
  QWidget* client_ = nullptr;
  ContentsTree* tree_ = nullptr;       // 树型框1
  SplitterBar* splitter_ = nullptr;    // 分隔条1
  ReadingView* view_ = nullptr;        // 互联网浏览器1
  QFrame* panel_ = nullptr;            // 外形框_控制
  LinkLabel* linkPageUp_ = nullptr;    // 超级链接框3 "向上翻页"
  LinkLabel* linkPrior_ = nullptr;     // 超级链接框4 "←"
  LinkLabel* linkNext_ = nullptr;      // 超级链接框5 "→"
  LinkLabel* linkPageDown_ = nullptr;  // 超级链接框2 "向下翻页"
  QToolBar* toolbar_ = nullptr;        // 工具条1
  std::array<QAction*, 17> toolbarEntries_{};
  StatusBar* status_ = nullptr;       // 状态条1
  QProgressBar* progress_ = nullptr;  // 进度条1
  QFrame* noticeStrip_ = nullptr;     // 外形框_滚动广告
  QLineEdit* addressBox_ = nullptr;   // 编辑框1
  TrayHider* tray_ = nullptr;
  Menus menus_;

  // The settings window's host outlives the feature objects, which go before the widgets.
  std::unique_ptr<WindowSettingsHost> settingsHost_;
  std::unique_ptr<ReaderFeatures> features_;
};

}  // namespace mz
