#pragma once
// NovelOpening: opening a novel (OpenNovel) — its file read, the first-open dialog of a novel
// without settings, its pagination and contents, the menus that follow the open novel, and the
// first view of a novel never read (its contents, the tree's sections open). Also the open dialog
// of "打开(&O)" and a text file reaching the reading view through a link.
//
// Owns: a read started ahead of its OpenNovel (while the restore question is up), the loading
// window, the open dialog (one for the window's life; it starts in the folder of the novel opened
// last, OpenDialogFolder), and the action "打开(&O)".
// Given: the open novel (the one writer of it), the hand-over record, the home folder, the program
// configuration, the prompts port, the start mode, the window (its title; the dialogs show over
// it), the status bar, the contents tree, the reading view (the skeleton preloaded for the page to
// come, links to text files), the page display, the bookmark menu, the recent files, the find
// command, the question after a pagination that found no heading, and the way to end the program
// at once (an invalid pagination mode).

#include <QObject>
#include <QPointer>
#include <functional>
#include <future>
#include <optional>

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
class PageDisplay;
class PaginationPrompts;
class ProgramConfig;
class ReadingView;
class RecentFilesMenu;
class StatusBar;
class UserPrompt;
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
    std::function<void(int status)> endProgram;
  };

  NovelOpening(Given given, QObject* parent);
  ~NovelOpening() override;
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // Opens the novel at `path` (GBK path text). A cancelled first-open dialog puts the previous
  // novel back as it was; an invalid pagination mode ends the program.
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
  void ShowLoadingWindow();
  void CloseLoadingWindow();
  void ShowFirstView();
  // Whether the reading view may go to `url`: a local text file is opened as a novel instead.
  bool OnViewBeforeNavigate(const QUrl& url);

  struct NovelRead {
    Gbk path;
    std::future<NovelFile> file;
  };

  Given given_;
  Actions actions_{};
  std::optional<NovelRead> novelRead_;  // a read started ahead of its ReadNovel
  QPointer<QWidget> loadingWindow_;
  QPointer<QFileDialog> openDialog_;
};

}  // namespace mz
