#include "app/novel/recent_files_menu.h"

#include <QAction>
#include <QFileInfo>
#include <filesystem>

#include "app/display/navigation.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"

namespace mz {

RecentFilesMenu::RecentFilesMenu(Given given, QObject* parent)
    : QObject(parent), given_(std::move(given)) {
  actions_.clear = MakeAction(this, "清空列表");
  connect(actions_.clear, &QAction::triggered, this, &RecentFilesMenu::Clear);
  for (int n = 1; n <= 5; ++n) {
    auto* item = new QAction(this);
    item->setObjectName(QStringLiteral("open%1").arg(n));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, n] { OpenEntry(n); });
    actions_.items[static_cast<std::size_t>(n - 1)] = item;
  }
  actions_.returnToLast = MakeAction(this, "返回上次打开位置(&R)");
  connect(actions_.returnToLast, &QAction::triggered, this, &RecentFilesMenu::ReturnToLastPosition);
}

void RecentFilesMenu::Load() {
  std::array<Gbk, 5> stored;
  for (int n = 1; n <= 5; ++n)
    stored[static_cast<std::size_t>(n - 1)] = given_.config.RecentFile(n);
  given_.recentFiles =
      LoadRecentList(stored, [](const Gbk& caption) { return FileExists(FsPath(caption)); });
  ShowEntries();
}

void RecentFilesMenu::Add(const Gbk& path) {
  // Kept with every open: a failure is said once, not at every novel.
  for (const RecentWrite& write : AddToRecentList(given_.recentFiles, path))
    given_.writeReports.ReportOnce(given_.config.SetRecentFile(write.slot, write.value));
  // The open dialog starts in the folder of the novel opened last (stored when it changes).
  const Gbk folder =
      GbkPath(QFileInfo(QString::fromStdString(FsPath(path))).absolutePath().toStdString());
  if (given_.config.LastOpenFolder() != folder)
    given_.writeReports.ReportOnce(given_.config.SetLastOpenFolder(folder));
  ShowEntries();
}

void RecentFilesMenu::Clear() {
  ClearRecentList(given_.recentFiles);
  for (int n = 1; n <= 5; ++n) {
    given_.writeReports.Report(given_.config.DeleteRecentFile(n));
    ShowEntry(n, Gbk(), false);
  }
}

void RecentFilesMenu::Store(const std::vector<RecentWrite>& writes) {
  for (const RecentWrite& write : writes) {
    given_.writeReports.Report(write.value.empty()
                                   ? given_.config.DeleteRecentFile(write.slot)
                                   : given_.config.SetRecentFile(write.slot, write.value));
  }
}

void RecentFilesMenu::OpenEntry(int n) {
  if (n < 1 || n > 5) return;
  RecentItem& item = given_.recentFiles[static_cast<std::size_t>(n - 1)];
  const Gbk caption = item.caption;
  // Whatever is there (a file that cannot be read says why when it is opened); a link that leads
  // nowhere counts as nothing.
  std::error_code error;
  if (std::filesystem::exists(FsPath(caption), error)) {
    given_.openNovel(caption);
    return;
  }
  if (given_.prompt.Ask(U(shell_texts::kRecentMissingStart) + FromGbk(caption) +
                            U(shell_texts::kRecentMissingEnd) +
                            U(shell_texts::kRecentRemoveQuestion),
                        U(shell_texts::kTitleError), prompt::kErrorYesNo) == prompt::kAnswerYes) {
    Store(RemoveFromRecentList(given_.recentFiles, n));
    ShowEntries();
    return;
  }
  // The entry disappears from the menu only; the program configuration keeps it.
  item = RecentItem{};
  ShowEntry(n, item.caption, item.visible);
}

void RecentFilesMenu::ReturnToLastPosition() {
  const LoadedNovel& novel = given_.novel;
  if (novel.novelConfigPath.empty()) return;
  const NovelConfig novelConfig(FsPath(novel.novelConfigPath));
  const int position =
      ReadingPositionToRestore(novelConfig.ReadingPosition(), novel.contents.Count());
  if (position < 0) return;
  // The item, with the place inside its page where reading stopped.
  given_.navigation.ShowItemAt(position, static_cast<std::size_t>(novelConfig.ReadingOffset()));
}

void RecentFilesMenu::ShowEntries() {
  for (int n = 1; n <= 5; ++n) {
    const RecentItem& item = given_.recentFiles[static_cast<std::size_t>(n - 1)];
    ShowEntry(n, item.caption, item.visible);
  }
}

void RecentFilesMenu::ShowEntry(int n, const Gbk& caption, bool visible) {
  QAction* item = actions_.items[static_cast<std::size_t>(n - 1)];
  // A "&" of a path is shown as itself, not as a mnemonic.
  item->setText(FromGbk(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
  item->setVisible(visible);
}

}  // namespace mz
