// The desktop integration of the "帮助(&H)" menu: the launcher on the desktop and the open-with
// entry for text files, with the check mark that follows the entry on disk.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/online/online_messages.h"
#include "app/shell/app_icons.h"
#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "core/files/file_io.h"
#include "core/online/desktop_entry.h"
#include "core/online/online_texts.h"
#include "platform/desktop.h"

namespace mz {
namespace {

std::string ProgramPath() { return QCoreApplication::applicationFilePath().toStdString(); }

std::string OpenWithEntryPath(const platform::DesktopSystem& system) {
  return platform::ApplicationsFolder(system) + "/" + online_texts::kOpenWithFile;
}

}  // namespace

platform::DesktopSystem& MainWindow::desktop() {
  if (options_.desktop) return *options_.desktop;
  if (!ownDesktop_) ownDesktop_ = platform::CreateSystemDesktop();
  return *ownDesktop_;
}

std::string MainWindow::DesktopIconPath() {
  const std::string below =
      std::string("/icons/hicolor/48x48/apps/") + online_texts::kIconName + ".png";
  // The icon an installation put beside the program's folder, else the program's own picture,
  // saved once into the user's icon folder. "" when neither can be had: the entry has no icon.
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share") +
                      QString::fromStdString(below));
  if (QFileInfo::exists(installed)) return installed.toStdString();
  QFile picture(icons::ProgramIconPath(48));
  if (!picture.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = picture.readAll();
  const std::string own = platform::DataHome(desktop()) + below;
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (ReadFileBytes(own) == view) return own;
  if (!CreateFolders(QFileInfo(QString::fromStdString(own)).path().toStdString()) ||
      !WriteFileAtomic(own, view))
    return {};
  return own;
}

void MainWindow::ReportDesktopFailure(const char* start, const std::string& path,
                                      const std::string& reason) {
  prompt_->Ask(U(start) + QString::fromStdString(path) +
                   U(online_messages::kDesktopFileFailedMiddle) + QString::fromStdString(reason),
               U(shell_texts::kTitleError), prompt::kError);
}

void MainWindow::CreateDesktopShortcut() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  platform::Shortcut shortcut;
  shortcut.name = online_texts::kLauncherName;
  shortcut.iconLocation = DesktopIconPath();
  shortcut.workingDirectory = program.absolutePath().toStdString() + "/";
  shortcut.targetFile = program.fileName().toStdString();
  const platform::DesktopFileResult result = platform::CreateShortcut(desktop(), shortcut);
  if (!result) {
    ReportDesktopFailure(online_messages::kDesktopFileFailedStart, result.path, result.reason);
    return;
  }
  prompt_->Ask(U(online_messages::kShortcutDone), QString(), prompt::kInfo);
}

void MainWindow::ToggleExplorerVerb() {
  // The click has inverted the mark already: on means "add".
  const bool add = menus_.openVerb->isChecked();
  const std::string file = OpenWithEntryPath(desktop());
  platform::DesktopFileResult result;
  if (add) {
    DesktopEntry entry;
    entry.name = online_texts::kOpenWithName;
    entry.program = ProgramPath();
    entry.execArguments = {"%f"};
    entry.icon = DesktopIconPath();
    entry.mimeTypes = {"text/plain"};
    // Offered for text files only, never in the menus, and never made their default program.
    entry.noDisplay = true;
    const DesktopEntryText text = DesktopEntryFileText(entry);
    result = text ? platform::WriteOpenWithEntryFile(desktop(), file, text.text, entry.mimeTypes)
                  : platform::DesktopFileResult{false, file, text.error};
  } else {
    result = platform::RemoveDesktopEntryFile(file);
  }
  if (result)
    (void)platform::RefreshApplicationDatabase(desktop(), platform::ApplicationsFolder(desktop()));
  SyncOpenVerbMark();
  if (!result) {
    ReportDesktopFailure(
        add ? online_messages::kDesktopFileFailedStart : online_messages::kDesktopRemoveFailedStart,
        result.path, result.reason);
    return;
  }
  prompt_->Ask(U(add ? online_messages::kOpenWithAdded : online_messages::kOpenWithRemoved),
               QString(), prompt::kInfo);
}

void MainWindow::SyncOpenVerbMark() {
  const std::optional<std::string> entry = ReadFileBytes(OpenWithEntryPath(desktop()));
  menus_.openVerb->setChecked(entry && EntryRunsProgram(*entry, ProgramPath()));
}

}  // namespace mz
