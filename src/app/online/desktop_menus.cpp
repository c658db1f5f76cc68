/*
 * Puts the program on the desktop and among the programs offered for text files, through two menu
 * actions. Both use the same icon lookup, hand their data to the platform layer and end in a
 * prompt that tells success or failure. The check mark of the second action is not a setting of
 * its own: it is read back from the entry file after each toggle, so it follows what is on disk
 * even when a write or removal failed.
 */
#include "app/online/desktop_menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/online/online_messages.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "core/files/file_io.h"
#include "core/online/desktop_entry.h"
#include "core/online/online_texts.h"
#include "platform/desktop.h"

namespace mz {
namespace {

std::string ProgramPath() { return QCoreApplication::applicationFilePath().toStdString(); }

// The toggle and SyncOpenWithMark both take the path from here, so the mark is read from the same
// file that the toggle writes or removes.
std::string OpenWithEntryPath(const platform::DesktopSystem& system) {
  return platform::ApplicationsFolder(system) + "/" + online_texts::kOpenWithFile;
}

}  // namespace

DesktopMenus::DesktopMenus(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.shortcut = MakeAction(this, "在桌面创建快捷方式");
  connect(actions_.shortcut, &QAction::triggered, this, &DesktopMenus::CreateDesktopShortcut);
  actions_.openWith = MakeAction(this, "右键关键TXT文件");
  actions_.openWith->setCheckable(true);
  // Connected to triggered, not toggled: setChecked in SyncOpenWithMark emits toggled only, so
  // correcting the mark cannot start another write or removal.
  connect(actions_.openWith, &QAction::triggered, this, &DesktopMenus::ToggleOpenWithEntry);
}

DesktopMenus::~DesktopMenus() = default;

platform::DesktopSystem& DesktopMenus::desktop() {
  // A desktop that was handed in wins. Otherwise one is created at the first call and kept, so
  // later calls work on the same object.
  if (given_.desktop) return *given_.desktop;
  if (!ownDesktop_) ownDesktop_ = platform::CreateSystemDesktop();
  return *ownDesktop_;
}

std::string DesktopMenus::DesktopIconPath() {
  const std::string below =
      std::string("/icons/hicolor/48x48/apps/") + online_texts::kIconName + ".png";
  // The icon an installation put beside the program's folder, else the program's own picture,
  // saved once into the user's icon folder. "" when neither can be had: the entry has no icon.
  const QString installed =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share") +
                      QString::fromStdString(below));
  // For a program in /opt/x/bin the path tested is /opt/x/share followed by `below`.
  if (QFileInfo::exists(installed)) return installed.toStdString();
  QFile picture(icons::ProgramIconPath(48));
  if (!picture.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = picture.readAll();
  const std::string own = platform::DataHome(desktop()) + below;
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // A missing file reads as nullopt, which never equals the picture, so it is written below. A
  // copy with the same bytes is left untouched, and one that differs is replaced.
  if (ReadFileBytes(own) == view) return own;
  if (!CreateFolders(QFileInfo(QString::fromStdString(own)).path().toStdString()) ||
      !WriteFileAtomic(own, view))
    return {};
  return own;
}

void DesktopMenus::ReportDesktopFailure(const char* start, const std::string& path,
                                        const std::string& reason) {
  given_.prompt.Ask(U(start) + QString::fromStdString(path) +
                        U(online_messages::kDesktopFileFailedMiddle) +
                        QString::fromStdString(reason),
                    U(shell_texts::kTitleError), prompt::kError);
}

void DesktopMenus::CreateDesktopShortcut() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  platform::Shortcut shortcut;
  shortcut.name = online_texts::kLauncherName;
  shortcut.iconLocation = DesktopIconPath();
  // absolutePath() normally ends without a slash, so one is added: /opt/x/bin/reader is split into
  // the folder "/opt/x/bin/" and the file "reader".
  shortcut.workingDirectory = program.absolutePath().toStdString() + "/";
  shortcut.targetFile = program.fileName().toStdString();
  const platform::DesktopFileResult result = platform::CreateShortcut(desktop(), shortcut);
  if (!result) {
    ReportDesktopFailure(online_messages::kDesktopFileFailedStart, result.path, result.reason);
    return;
  }
  given_.prompt.Ask(U(online_messages::kShortcutDone), QString(), prompt::kInfo);
}

void DesktopMenus::ToggleOpenWithEntry() {
  // The click has inverted the mark already: on means "add".
  const bool add = actions_.openWith->isChecked();
  const std::string file = OpenWithEntryPath(desktop());
  platform::DesktopFileResult result;
  if (add) {
    DesktopEntry entry;
    entry.name = online_texts::kOpenWithName;
    entry.program = ProgramPath();
    // "%f" is the placeholder that the desktop replaces with the path of the one chosen file.
    entry.execArguments = {"%f"};
    entry.icon = DesktopIconPath();
    entry.mimeTypes = {"text/plain"};
    // Offered for text files only, never in the menus, and never made their default program.
    entry.noDisplay = true;
    // When the entry cannot be expressed as file text, nothing is written; a failed result is
    // built by hand so that the error takes the same way to the user as a failed write.
    const DesktopEntryText text = DesktopEntryFileText(entry);
    result = text ? platform::WriteOpenWithEntryFile(desktop(), file, text.text, entry.mimeTypes)
                  : platform::DesktopFileResult{false, file, text.error};
  } else {
    result = platform::RemoveDesktopEntryFile(file);
  }
  // Only a changed file needs the refresh. Its own outcome is dropped: the entry is already
  // written or removed, and the user is told about that alone.
  if (result)
    (void)platform::RefreshApplicationDatabase(desktop(), platform::ApplicationsFolder(desktop()));
  // Runs before the failure return, so both outcomes correct the mark. If adding fails and no file
  // exists, the click has set the mark and this clears it again.
  SyncOpenWithMark();
  if (!result) {
    ReportDesktopFailure(
        add ? online_messages::kDesktopFileFailedStart : online_messages::kDesktopRemoveFailedStart,
        result.path, result.reason);
    return;
  }
  given_.prompt.Ask(U(add ? online_messages::kOpenWithAdded : online_messages::kOpenWithRemoved),
                    QString(), prompt::kInfo);
}

void DesktopMenus::SyncOpenWithMark() {
  const std::optional<std::string> entry = ReadFileBytes(OpenWithEntryPath(desktop()));
  // No file means no mark, and the test order keeps the empty optional from being dereferenced. A
  // file that exists counts only if EntryRunsProgram accepts it for this program's path.
  actions_.openWith->setChecked(entry && EntryRunsProgram(*entry, ProgramPath()));
}

}  // namespace mz
