#pragma once
// NovelOpening: opening a novel (OpenNovel) — its file read, the first-open dialog of a novel
// without settings, its pagination and contents, the menus that follow the open novel, and the
// first view of a novel never read (its contents, the tree's sections open). Also the open dialog
// of "打开(&O)" and a text file reaching the reading view through a link.
//
// A file that cannot be read as a novel (missing, no permission, a folder, a pipe or device, 2 GiB
// or more) is said ("无法打开小说 …：reason") and nothing else happens: the novel on display stays,
// no settings file is written and the recent files stay as they were.
//
// The pagination runs on a thread of its own. When it takes more than a moment (or at once for a
// novel above 1 MiB) the loading window shows, with "取消"; more headings than the sane number
// (SaneItemLimit) are asked about (TooManyHeadingsQuestion) before the contents are built. A
// pagination given up (取消, or No to that question) leaves the reader as it was before the open:
// the novel on display stays with its contents and page (none stays none, the welcome page), and
// the pagination settings are put back: those the same novel was last paginated with (the
// settings window reopens the novel after storing new ones), else those it had when the open
// began; the settings file a first open wrote is removed again.
//
// Owns: a read started ahead of its OpenNovel (while the restore question is up), the loading
// window, the pagination settings the open novel was paginated with, the open dialog (one for the
// window's life; it starts in the folder of the novel opened last, OpenDialogFolder), and the
// action "打开(&O)".
// Given: the open novel (the one writer of it), the hand-over record, the home folder, the program
// configuration, the prompts port, the start mode, the window (its title; the dialogs show over
// it), the status bar, the contents tree, the reading view (the skeleton preloaded for the page to
// come, links to text files), the page display, the bookmark menu, the recent files, the find
// command, the question after a pagination that found no heading, the reports of failed settings
// writes, and the way to end the program at once (an invalid pagination mode).

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <future>
#include <optional>

#include "core/config/novel_config.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"
#include "core/text/gbk.h"

class QAction;
class QFileDialog;
class QUrl;
class QWidget;

namespace mz {

class BookmarkMenu;
class ContentsTree;
class FindCommand;
class LoadingWindow;
class PageDisplay;
class PaginationPrompts;
class ProgramConfig;
class ReadingView;
class RecentFilesMenu;
class StatusBar;
class UserPrompt;
class WriteReports;
struct AppPaths;
struct LoadedNovel;
struct NovelInfo;

class NovelOpening : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* openNovel;  // "打开(&O)" [Ctrl+O]
  };
  struct Given {
    LoadedNovel& novel;
    NovelInfo& info;
    const AppPaths& paths;
    const ProgramConfig& config;
    UserPrompt& prompt;
    const bool& debugMode;
    QWidget& window;
    StatusBar& status;
    ContentsTree& tree;
    ReadingView& view;
    PageDisplay& display;
    BookmarkMenu& bookmarks;
    RecentFilesMenu& recentFiles;
    FindCommand& find;
    PaginationPrompts& paginationPrompts;
    WriteReports& writeReports;
    std::function<void(int status)> endProgram;
  };

  NovelOpening(Given given, QObject* parent);
  ~NovelOpening() override;
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // Opens the novel at `path` (GBK path text). An unreadable file is said and changes nothing; a
  // cancelled first-open dialog or a pagination given up puts the previous novel back as it was;
  // an invalid pagination mode ends the program. Another OpenNovel while one runs (a file dropped
  // meanwhile) is ignored.
  void OpenNovel(const Gbk& path);
  // Opens `path` as the open dialog does: a ".txt" file (any case); anything else is ignored.
  void OpenChosenFile(const Gbk& path);
  // "打开(&O)": the open dialog `通用对话框_打开`, then the chosen file.
  void ChooseAndOpen();
  // Starts reading the novel file at `path` on a thread of its own, for an OpenNovel of the same
  // path soon after (the novel to restore, read while the question is up).
  void StartReadingNovel(const Gbk& path);
  // The read StartReadingNovel began is not needed (its end is waited for).
  void DropStartedRead();

 private:
  // The novel file at `path`: the one StartReadingNovel began for it, or read now, on a thread of
  // its own while a preloaded page skeleton loads. Only the web engine's events run meanwhile.
  NovelFile ReadNovel(const Gbk& path);
  // FirstOpenDialog: true when it was accepted (NovelConfig written).
  bool RunFirstOpenDialog();
  // The open novel's pagination with `settings`, the question past the sane number of headings
  // included; nullopt when it was given up (取消, or No to that question).
  std::optional<PaginationResult> Paginate(const PaginationSettings& settings);
  // PaginateNovel on its own thread; events run (and the loading window with "取消" shows) once
  // it takes longer than a moment.
  PaginationResult PaginateAside(const SearchText& text, const PaginationSettings& settings,
                                 PaginationLimits limits);
  void ShowLoadingWindow();
  void CloseLoadingWindow();
  void ShowFirstView();
  // Whether the reading view may go to `url`: a local text file is opened as a novel instead.
  bool OnViewBeforeNavigate(const QUrl& url);

  struct NovelRead {
    Gbk path;
    std::future<NovelFile> file;
  };
  // What an open replaces before its pagination, to be put back when it is given up.
  struct Previous {
    Gbk path, text, configPath, name;
    QString caption, status0, status1;
  };
  // The pagination settings of a novel (its NovelConfig and the program's defaults) as stored.
  struct StoredPagination {
    Gbk path;             // the novel
    bool noFile = false;  // the novel had no NovelConfig
    PaginationKeys novelKeys, programKeys;
  };
  void PutBack(Previous& previous);
  // The open of `previous`'s successor is given up: the reader and the settings as they were.
  void GiveUp(Previous& previous, const StoredPagination& kept);
  [[nodiscard]] StoredPagination StoredNow(const Gbk& path, bool noFile) const;

  Given given_;
  Actions actions_{};
  std::optional<NovelRead> novelRead_;  // a read started ahead of its ReadNovel
  QPointer<LoadingWindow> loadingWindow_;
  std::atomic<bool> cancel_{false};  // the loading window's "取消" during the open under way
  std::optional<StoredPagination> inForce_;  // the open novel's settings when it was paginated
  QPointer<QFileDialog> openDialog_;
};

}  // namespace mz
