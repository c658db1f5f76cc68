#include "app/reader/novel_opening.h"

#include <QAction>
#include <QEventLoop>
#include <QFileDialog>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <utility>

#include "app/bookmarks/bookmark_menu.h"
#include "app/display/page_display.h"
#include "app/display/reading_view.h"
#include "app/find/find_command.h"
#include "app/novel/encoding_menu.h"
#include "app/novel/first_open_dialog.h"
#include "app/novel/loading_window.h"
#include "app/novel/recent_files_menu.h"
#include "app/pagination/contents_tree.h"
#include "app/pagination/pagination_prompts.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/trace.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/display/display_texts.h"
#include "core/display/templates.h"
#include "core/display/window_place.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"

namespace mz {
namespace {

// LoadingWindow appears for novels above this size while they are paginated, and for any novel
// whose pagination takes longer than the quiet wait.
constexpr std::size_t kLoadingWindowBytes = 1048576;
constexpr int kQuietWaitMs = 300;

// The novel file at `path` (GBK path text) read in the encoding its settings file names.
NovelFile ReadInChosenEncoding(const Gbk& path, const AppPaths& paths) {
  const NovelConfig novelConfig(FsPath(UsableNovelConfigPath(path, paths)));
  return ReadNovelFile(FsPath(path), novelConfig.ChosenEncoding());
}

}  // namespace

NovelOpening::NovelOpening(Given given, QObject* parent)
    : QObject(parent), given_(std::move(given)) {
  actions_.openNovel = MakeAction(this, "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(actions_.openNovel, &QAction::triggered, this, &NovelOpening::ChooseAndOpen);
  given_.view.readingPage()->setNavigationFilter([this](const QUrl& url, bool isMainFrame) {
    return !isMainFrame || OnViewBeforeNavigate(url);
  });
}

NovelOpening::~NovelOpening() {
  // The view outlives this object: its navigations are no longer asked about.
  given_.view.readingPage()->setNavigationFilter({});
}

void NovelOpening::StartReadingNovel(const Gbk& path) {
  novelRead_ = NovelRead{path, std::async(std::launch::async, [path, paths = given_.paths] {
                           return ReadInChosenEncoding(path, paths);
                         })};
}

void NovelOpening::DropStartedRead() { novelRead_.reset(); }

NovelFile NovelOpening::ReadNovel(const Gbk& path) {
  // A read started for another novel is not needed any more (its end is waited for).
  std::optional<NovelRead> read = std::exchange(novelRead_, std::nullopt);
  if (!read || read->path != path) {
    read.reset();
    if (!given_.view.preloadUnused()) return ReadInChosenEncoding(path, given_.paths);
    StartReadingNovel(path);
    read = std::exchange(novelRead_, std::nullopt);
  }
  // A page's skeleton may be loading meanwhile: the web engine's events go on, input waits.
  if (read->file.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, &loop, [&read, &loop] {
      if (read->file.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return read->file.get();
}

void NovelOpening::OpenNovel(const Gbk& path) {
  LoadedNovel& novel = given_.novel;
  // The dialogs and the loading window let events run while text, tree and settings path belong
  // to different novels: a page load finishing meanwhile must not act on its query, and another
  // open (a file dropped on the window) must not replace the text under this one.
  if (novel.opening) return;
  const qint64 openStart = MonotonicMs();
  NovelInfo& info = given_.info;
  StatusBar& status = given_.status;
  struct OpeningScope {
    bool& flag;
    bool before;
    ~OpeningScope() { flag = before; }
  } const opening{novel.opening, std::exchange(novel.opening, true)};
  cancel_ = false;
  // The novel on display is being left: where it was read is stored now.
  given_.display.SaveReadingPlace();

  NovelFile file = ReadNovel(path);
  if (!file.readable) {
    given_.prompt.Ask(QString::fromStdString(UnreadableNovelMessage(file)),
                      U(shell_texts::kTitleError), prompt::kError);
    return;
  }
  given_.bookmarks.SetAvailable(false);
  // The list of hits reads the text that is about to go.
  given_.find.LeaveNovel();

  Previous previous{novel.novelPath,   std::move(novel.novelText),  novel.novelConfigPath,
                    info.novelName,    given_.window.windowTitle(), status.PartText(0),
                    status.PartText(1)};
  novel.novelText = std::move(file.text);
  novel.novelPath = path;
  novel.novelConfigPath = UsableNovelConfigPath(path, given_.paths);
  info.novelName = NovelNameFromFileName(FileNameOf(path));
  TraceMilestone("open-ms", MonotonicMs() - openStart);

  status.SetPartText(0, U(shell_texts::kStatusName) + FromGbk(info.novelName));
  status.SetPartText(1, U(shell_texts::kStatusSize) + QString::number(novel.novelText.size() / 2));
  given_.window.setWindowTitle(
      FromGbk(info.novelName + display_texts::CaptionProgram() + MZ_VERSION_TEXT));

  const NovelConfig novelConfig(FsPath(novel.novelConfigPath));
  const bool firstOpen = !novelConfig.Exists();
  // The settings a pagination given up puts back: those this novel was last paginated with (the
  // settings window stores new ones, then opens the novel again), else those of now.
  const StoredPagination kept =
      inForce_ && inForce_->path == path ? *inForce_ : StoredNow(path, firstOpen);
  if (firstOpen && !RunFirstOpenDialog()) {
    PutBack(previous);
    return;
  }
  const bool large = novel.novelText.size() > kLoadingWindowBytes;
  if (large) {
    const qint64 loadingStart = MonotonicMs();
    ShowLoadingWindow();
    TraceMilestone("loading-window-ms", MonotonicMs() - loadingStart);
  }

  // A pagination that finds no heading may be answered with the headings found in the novel;
  // the novel is then paginated again with them, once.
  PaginationResult result;
  bool listed = false;
  for (bool again = false;; again = true) {
    if (again && large) ShowLoadingWindow();
    const qint64 paginateStart = MonotonicMs();
    const PaginationSettings settings = ResolvePaginationSettings(novelConfig, given_.config);
    std::optional<PaginationResult> paginated = Paginate(settings);
    TraceMilestone("paginate-ms", MonotonicMs() - paginateStart);
    if (!paginated) {
      CloseLoadingWindow();
      GiveUp(previous, kept);
      return;
    }
    result = std::move(*paginated);
    if (result.outcome == PaginationOutcome::InvalidMode) {
      CloseLoadingWindow();
      given_.prompt.Ask(FromGbk(InvalidModeMessage()), U(shell_texts::kTitleError), prompt::kError);
      (void)RepairInvalidMode(settings, novelConfig, given_.config);
      given_.endProgram(1);
      return;
    }
    if (!listed) {
      // The novel is open now: its bookmarks, and its place on top of the recent files.
      given_.bookmarks.Rebuild();
      given_.recentFiles.Add(path);
      listed = true;
    }
    given_.display.LeaveNovel();
    novel.contents = std::move(result.table);
    novel.pageStore = std::move(result.store);
    novel.bodyPosition = result.bodyPosition;
    info.contentsHtml = std::move(result.contentsHtml);
    info.subPage = 0;
    info.subPageCount = 0;
    novel.paginationMode = result.mode;
    const qint64 treeStart = MonotonicMs();
    given_.tree.Fill(novel.contents);
    TraceMilestone("tree-ms", MonotonicMs() - treeStart);
    if (result.outcome == PaginationOutcome::Ok) break;
    CloseLoadingWindow();
    if (again || !given_.paginationPrompts.AnswerFailedPagination(result)) break;
  }
  given_.display.SyncReflowMarks();
  inForce_ = StoredNow(path, false);
  // A file of mixed encodings is read in its main one; the status bar says how much it could not
  // read.
  status.SetNote(UnreadableBytesNote(file), UnreadableBytesTip(file));
  if (result.outcome == PaginationOutcome::NoVolumeHeading) return;

  CloseLoadingWindow();
  given_.bookmarks.SetAvailable(true);
  given_.find.SetAvailable(true);
  ShowFirstView();
}

std::optional<PaginationResult> NovelOpening::Paginate(const PaginationSettings& settings) {
  const Gbk& text = given_.novel.novelText;
  const SearchText search(text);
  const std::size_t limit = SaneItemLimit(text.size());
  PaginationResult result = PaginateAside(search, settings, {limit});
  if (result.outcome == PaginationOutcome::TooManyHeadings) {
    CloseLoadingWindow();
    if (given_.prompt.Ask(FromGbk(TooManyHeadingsQuestion(result.headingCount, limit)),
                          U(shell_texts::kTitleQuestion),
                          prompt::kQuestionYesNo) != prompt::kAnswerYes)
      return std::nullopt;
    if (text.size() > kLoadingWindowBytes) ShowLoadingWindow();
    result = PaginateAside(search, settings, {});
  }
  if (result.outcome == PaginationOutcome::Cancelled) return std::nullopt;
  return result;
}

PaginationResult NovelOpening::PaginateAside(const SearchText& text,
                                             const PaginationSettings& settings,
                                             PaginationLimits limits) {
  limits.cancel = &cancel_;
  QEventLoop loop;
  bool ended = false;  // the worker's end has reached this thread
  std::future<PaginationResult> work = std::async(std::launch::async, [&] {
    PaginationResult result = PaginateNovel(text, settings, limits);
    QMetaObject::invokeMethod(
        &loop,
        [&ended, &loop] {
          ended = true;
          loop.quit();
        },
        Qt::QueuedConnection);
    return result;
  });
  if (work.wait_for(std::chrono::milliseconds(kQuietWaitMs)) != std::future_status::ready) {
    // It takes long (a runaway pattern): the loading window with "取消", and the window's events
    // go on meanwhile.
    if (!loadingWindow_) ShowLoadingWindow();
    if (!ended) loop.exec();
  }
  return work.get();
}

void NovelOpening::PutBack(Previous& previous) {
  LoadedNovel& novel = given_.novel;
  novel.novelPath = std::move(previous.path);
  novel.novelText = std::move(previous.text);
  novel.novelConfigPath = std::move(previous.configPath);
  given_.info.novelName = std::move(previous.name);
  given_.window.setWindowTitle(previous.caption);
  given_.status.SetPartText(0, previous.status0);
  given_.status.SetPartText(1, previous.status1);
  if (!novel.novelPath.empty() && novel.contents.Count() > 0) given_.bookmarks.SetAvailable(true);
}

void NovelOpening::GiveUp(Previous& previous, const StoredPagination& kept) {
  const NovelConfig novelConfig(FsPath(UsableNovelConfigPath(kept.path, given_.paths)));
  PutBack(previous);
  if (kept.noFile) {
    // The first open's settings go again: the next open asks for them anew.
    std::error_code ignored;
    std::filesystem::remove(novelConfig.path(), ignored);
  } else {
    given_.writeReports.Report(RestorePaginationKeys(novelConfig, kept.novelKeys));
  }
  given_.writeReports.Report(RestorePaginationKeys(given_.config, kept.programKeys));
}

NovelOpening::StoredPagination NovelOpening::StoredNow(const Gbk& path, bool noFile) const {
  const NovelConfig novelConfig(FsPath(UsableNovelConfigPath(path, given_.paths)));
  return {path, noFile, SavedPaginationKeys(novelConfig), SavedPaginationKeys(given_.config)};
}

bool NovelOpening::RunFirstOpenDialog() {
  return FirstOpenDialog::Ask(given_.prompt, FsPath(given_.novel.novelConfigPath),
                              given_.info.novelName, given_.config, &given_.window,
                              given_.novel.novelText);
}

void NovelOpening::ShowLoadingWindow() {
  CloseLoadingWindow();
  auto* loading = new LoadingWindow(given_.debugMode, &given_.window);
  loading->setAttribute(Qt::WA_DeleteOnClose);
  cancel_ = false;
  // While it shows, the window's events may run (a long pagination): the reader takes no input.
  loading->setWindowModality(Qt::ApplicationModal);
  loading->OfferCancel();
  connect(loading, &LoadingWindow::cancelRequested, this, [this] { cancel_ = true; });
  loadingWindow_ = loading;
  loading->ShowNow();
}

void NovelOpening::CloseLoadingWindow() {
  if (loadingWindow_) loadingWindow_->close();
  loadingWindow_ = nullptr;
}

void NovelOpening::ShowFirstView() {
  const LoadedNovel& novel = given_.novel;
  if (novel.contents.Count() < 2 || novel.novelConfigPath.empty()) return;
  if (!NovelConfig(FsPath(novel.novelConfigPath)).ReadingPosition().empty()) return;
  // A novel nobody has read yet: its contents, in the page as "?Goto=List" shows them, and in the
  // tree with every section open.
  given_.tree.ExpandSections();
  QUrl contents = given_.display.DisplaySkeleton();
  contents.setQuery(QStringLiteral("Goto=List"));
  given_.view.Navigate(contents);
}

void NovelOpening::OpenChosenFile(const Gbk& path) {
  if (EndsWithNoCase(path, ".txt")) OpenNovel(path);
}

void NovelOpening::ChooseAndOpen() {
  // One dialog for the window's life, so that it opens in the folder chosen last. Qt's own dialog,
  // so that it speaks the program's language.
  if (!openDialog_) {
    openDialog_ = new QFileDialog(&given_.window, U(shell_texts::kOpenDialogTitle));
    openDialog_->setObjectName(U(shell_texts::kOpenDialogName));
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setNameFilters(U(shell_texts::kOpenFilter).split(QStringLiteral(";;")));
  }
  // It starts in the folder of the novel opened last.
  const Gbk folder = OpenDialogFolder(given_.config);
  if (!folder.empty()) openDialog_->setDirectory(QString::fromStdString(FsPath(folder)));
  openDialog_->selectFile(QString());
  if (openDialog_->exec() != QDialog::Accepted || openDialog_->selectedFiles().isEmpty()) return;
  OpenChosenFile(GbkPath(openDialog_->selectedFiles().front().toStdString()));
}

bool NovelOpening::OnViewBeforeNavigate(const QUrl& url) {
  // A text file reaching the reading view (a link to one) is opened as a novel, and the view
  // stays where it was, as after the open dialog. Only files on this computer are opened.
  if (!url.isLocalFile()) return true;
  const Gbk path = GbkPath(url.toLocalFile().toStdString());
  if (!EndsWithNoCase(path, ".txt")) return true;
  // Opening asks questions (modal windows): never inside the web engine's callback.
  QTimer::singleShot(0, this, [this, path] { OpenChosenFile(path); });
  return false;
}

}  // namespace mz
