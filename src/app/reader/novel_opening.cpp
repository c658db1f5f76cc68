// Opening a novel, the recent-files list and the reading position.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <chrono>
#include <utility>

#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/trace.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/display/display_texts.h"
#include "core/files/file_io.h"
#include "core/novel/novel_name.h"
#include "core/novel/recent_files.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// LoadingWindow appears for novels above this size while they are paginated.
constexpr std::size_t kLoadingWindowBytes = 1048576;

}  // namespace

void MainWindow::StartReadingNovel(const Gbk& path) {
  novelRead_ = NovelRead{path, std::async(std::launch::async, [fsPath = FsPath(path)] {
                           return ReadNovelFile(fsPath);
                         })};
}

NovelFile MainWindow::ReadNovel(const Gbk& path) {
  // A read started for another novel is not needed any more (its end is waited for).
  std::optional<NovelRead> read = std::exchange(novelRead_, std::nullopt);
  if (!read || read->path != path) {
    read.reset();
    if (!view_->preloadUnused()) return ReadNovelFile(FsPath(path));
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

void MainWindow::OpenNovel(const Gbk& path) {
  const qint64 openStart = MonotonicMs();
  // The dialogs and the loading window let events run while text, tree and settings path belong
  // to different novels; a page load finishing meanwhile must not act on its query then.
  struct OpeningScope {
    bool& flag;
    bool before;
    ~OpeningScope() { flag = before; }
  } const opening{opening_, std::exchange(opening_, true)};
  menus_.bookmarks->menuAction()->setEnabled(false);
  menus_.bookmarkManagement->setEnabled(false);

  // What a cancelled first open puts back, so that tree, page store and text never disagree.
  struct Previous {
    Gbk path, text, configPath, name;
    QString caption, status0, status1;
  } previous{
      state_.novelPath, std::move(state_.novelText), state_.novelConfigPath, state_.novel.novelName,
      windowTitle(),    status_->PartText(0),        status_->PartText(1)};

  NovelFile file = ReadNovel(path);
  state_.novelText = std::move(file.text);
  state_.novelPath = path;
  state_.novelConfigPath = UsableNovelConfigPath(path, state_.paths);
  state_.novel.novelName = NovelNameFromFileName(FileNameOf(path));
  TraceMilestone("open-ms", MonotonicMs() - openStart);

  status_->SetPartText(0, U(shell_texts::kStatusName) + FromGbk(state_.novel.novelName));
  status_->SetPartText(1,
                       U(shell_texts::kStatusSize) + QString::number(state_.novelText.size() / 2));
  SetCaption(state_.novel.novelName + display_texts::CaptionProgram() + MZ_VERSION_TEXT);

  const NovelConfig novelConfig(FsPath(state_.novelConfigPath));
  if (!novelConfig.Exists() && !RunFirstOpenDialog()) {
    state_.novelPath = std::move(previous.path);
    state_.novelText = std::move(previous.text);
    state_.novelConfigPath = std::move(previous.configPath);
    state_.novel.novelName = std::move(previous.name);
    setWindowTitle(previous.caption);
    status_->SetPartText(0, previous.status0);
    status_->SetPartText(1, previous.status1);
    if (!state_.novelPath.empty() && state_.contents.Count() > 0) {
      menus_.bookmarks->menuAction()->setEnabled(true);
      menus_.bookmarkManagement->setEnabled(true);
    }
    return;
  }
  if (state_.novelText.size() > kLoadingWindowBytes) {
    const qint64 loadingStart = MonotonicMs();
    ShowLoadingWindow();
    TraceMilestone("loading-window-ms", MonotonicMs() - loadingStart);
  }

  RebuildBookmarkMenu();
  AddToRecentFiles(path);

  // A pagination that finds no heading may be answered with the headings found in the novel;
  // the novel is then paginated again with them, once.
  PaginationResult result;
  for (bool again = false;; again = true) {
    if (again && state_.novelText.size() > kLoadingWindowBytes) ShowLoadingWindow();
    const qint64 paginateStart = MonotonicMs();
    const PaginationSettings settings = ResolvePaginationSettings(novelConfig, config_);
    result = PaginateNovel(state_.novelText, settings);
    TraceMilestone("paginate-ms", MonotonicMs() - paginateStart);
    if (result.outcome == PaginationOutcome::InvalidMode) {
      CloseLoadingWindow();
      prompt_->Ask(FromGbk(InvalidModeMessage()), U(shell_texts::kTitleError), prompt::kError);
      (void)RepairInvalidMode(settings, novelConfig, config_);
      shutDown_ = true;
      EndProgramAtOnce(1);
      return;
    }
    state_.contents = std::move(result.table);
    state_.pageStore = std::move(result.store);
    state_.novel.contentsHtml = std::move(result.contentsHtml);
    state_.novel.subPage = 0;
    state_.novel.subPageCount = 0;
    state_.paginationMode = result.mode;
    const qint64 treeStart = MonotonicMs();
    FillContentsTree();
    TraceMilestone("tree-ms", MonotonicMs() - treeStart);
    if (result.outcome == PaginationOutcome::Ok) break;
    CloseLoadingWindow();
    if (again || !AnswerFailedPagination(result.outcome)) break;
  }
  if (result.outcome == PaginationOutcome::NoVolumeHeading) return;

  CloseLoadingWindow();
  menus_.bookmarks->menuAction()->setEnabled(true);
  menus_.bookmarkManagement->setEnabled(true);
  menus_.find->setEnabled(true);
  ShowFirstView();
}

void MainWindow::FillContentsTree() {
  const QSignalBlocker blocker(tree_);
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  treeItems_.clear();
  treeItems_.reserve(static_cast<std::size_t>(state_.contents.Count()));
  QList<QTreeWidgetItem*> topLevel;
  // One icon object per picture, shared by the items (a novel has thousands).
  std::array<QIcon, icons::kTreeIcons> pictures;
  for (std::size_t n = 0; n < pictures.size(); ++n)
    pictures[n] = icons::TreeIcon(static_cast<int>(n));
  int index = 0;
  for (const ContentsItem& item : state_.contents.Items()) {
    auto* node = new QTreeWidgetItem(QStringList{FromGbk(item.text)});
    node->setData(0, Qt::UserRole, index);
    if (item.icon >= 0 && item.icon < static_cast<int>(pictures.size())) {
      node->setIcon(0, pictures[static_cast<std::size_t>(item.icon)]);
    }
    if (item.parent >= 0 && item.parent < index) {
      treeItems_[static_cast<std::size_t>(item.parent)]->addChild(node);
    } else {
      topLevel.push_back(node);
    }
    treeItems_.push_back(node);
    ++index;
  }
  tree_->addTopLevelItems(topLevel);
  tree_->setUpdatesEnabled(true);
}

void MainWindow::OnOpenMenu() {
  // One dialog for the window's life, so that it opens in the folder chosen last. Qt's own dialog,
  // so that it speaks the program's language.
  auto* dialog = findChild<QFileDialog*>(U(shell_texts::kOpenDialogName));
  if (dialog == nullptr) {
    dialog = new QFileDialog(this, U(shell_texts::kOpenDialogTitle));
    dialog->setObjectName(U(shell_texts::kOpenDialogName));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(U(shell_texts::kOpenFilter).split(QStringLiteral(";;")));
  }
  dialog->selectFile(QString());
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  OpenChosenFile(GbkPath(dialog->selectedFiles().front().toStdString()));
}

void MainWindow::OnRecentItemClicked(int n) {
  if (n < 1 || n > 5) return;
  RecentItem& item = state_.recentFiles[static_cast<std::size_t>(n - 1)];
  const Gbk caption = item.caption;
  if (FileExists(FsPath(caption))) {
    OpenNovel(caption);
    return;
  }
  prompt_->Ask(
      U(shell_texts::kRecentMissingStart) + FromGbk(caption) + U(shell_texts::kRecentMissingEnd),
      U(shell_texts::kTitleError), prompt::kError);
  // The entry disappears from the menu only; the program configuration keeps it.
  item = RecentItem{};
  UpdateRecentMenu(n, item.caption, item.visible);
}

void MainWindow::LoadRecentFiles() {
  std::array<Gbk, 5> stored;
  for (int n = 1; n <= 5; ++n) stored[static_cast<std::size_t>(n - 1)] = config_.RecentFile(n);
  state_.recentFiles =
      LoadRecentList(stored, [](const Gbk& caption) { return FileExists(FsPath(caption)); });
  for (int n = 1; n <= 5; ++n) {
    const RecentItem& item = state_.recentFiles[static_cast<std::size_t>(n - 1)];
    UpdateRecentMenu(n, item.caption, item.visible);
  }
}

void MainWindow::AddToRecentFiles(const Gbk& path) {
  for (const RecentWrite& write : AddToRecentList(state_.recentFiles, path))
    (void)config_.SetRecentFile(write.slot, write.value);
  for (int n = 1; n <= 5; ++n) {
    const RecentItem& item = state_.recentFiles[static_cast<std::size_t>(n - 1)];
    UpdateRecentMenu(n, item.caption, item.visible);
  }
}

void MainWindow::ClearRecentFiles() {
  ClearRecentList(state_.recentFiles);
  for (int n = 1; n <= 5; ++n) {
    (void)config_.DeleteRecentFile(n);
    UpdateRecentMenu(n, Gbk(), false);
  }
}

void MainWindow::UpdateRecentMenu(int n, const Gbk& caption, bool visible) {
  QAction* item = menus_.open[static_cast<std::size_t>(n - 1)];
  // A "&" of a path is shown as itself, not as a mnemonic.
  item->setText(FromGbk(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  item->setVisible(visible);
}

void MainWindow::ReturnToLastPosition() {
  if (state_.novelConfigPath.empty()) return;
  const NovelConfig novelConfig(FsPath(state_.novelConfigPath));
  const int position =
      ReadingPositionToRestore(novelConfig.ReadingPosition(), state_.contents.Count());
  if (position < 0) return;
  SelectTreeItem(position);
  ShowSelectedPage();
}

void MainWindow::SelectTreeItem(int index) {
  if (index < 0 || index >= static_cast<int>(treeItems_.size())) return;
  const QSignalBlocker blocker(tree_);
  tree_->setCurrentItem(treeItems_[static_cast<std::size_t>(index)]);
}

int MainWindow::selectedIndex() const {
  // The selection, not the current item: a tree can have a current item that is not selected.
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void MainWindow::SetCaption(const Gbk& caption) { setWindowTitle(FromGbk(caption)); }

bool MainWindow::onViewBeforeNavigate(const QUrl& url) {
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
