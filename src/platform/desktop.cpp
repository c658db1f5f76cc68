#include "platform/desktop.h"

#include <pwd.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/files/file_io.h"
#include "core/online/desktop_entry.h"

namespace mz::platform {
namespace {

class SystemDesktop : public DesktopSystem {
 public:
  [[nodiscard]] std::string Variable(const std::string& name) const override {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
  }

  bool StartTool(const std::string& program, const std::vector<std::string>& arguments) override {
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty()) return false;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(found, list);
  }
};

std::string AbsoluteOr(const DesktopSystem& system, const char* variable,
                       std::string_view fallbackBelowHome) {
  const std::string value = system.Variable(variable);
  if (!value.empty() && value.front() == '/') return value;
  return UserHome(system) + "/" + std::string(fallbackBelowHome);
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::unique_ptr<DesktopSystem> CreateSystemDesktop() { return std::make_unique<SystemDesktop>(); }

std::string FakeDesktopSystem::Variable(const std::string& name) const {
  const auto it = variables.find(name);
  return it == variables.end() ? "" : it->second;
}

bool FakeDesktopSystem::StartTool(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  if (installedTools.count(program) == 0) return false;
  std::vector<std::string> call{program};
  call.insert(call.end(), arguments.begin(), arguments.end());
  started.push_back(std::move(call));
  return true;
}

std::string UserHome(const DesktopSystem& system) {
  std::string home = system.Variable("HOME");
  if (home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
  }
  return WithoutTrailingSlash(home.empty() ? "/" : home);
}

std::string ConfigHome(const DesktopSystem& system) {
  return WithoutTrailingSlash(AbsoluteOr(system, "XDG_CONFIG_HOME", ".config"));
}

std::string DataHome(const DesktopSystem& system) {
  return WithoutTrailingSlash(AbsoluteOr(system, "XDG_DATA_HOME", ".local/share"));
}

std::string StateHome(const DesktopSystem& system) {
  return WithoutTrailingSlash(AbsoluteOr(system, "XDG_STATE_HOME", ".local/state"));
}

std::string UserDirectory(const DesktopSystem& system, std::string_view name) {
  const std::string home = UserHome(system);
  if (const auto text = ReadFileBytes(ConfigHome(system) + "/user-dirs.dirs")) {
    if (auto folder = UserDirFromConfig(*text, name, home)) return *folder;
  }
  return name == "DESKTOP" ? home + "/Desktop" : home;
}

std::string DesktopFolder(const DesktopSystem& system) { return UserDirectory(system, "DESKTOP"); }

std::string ApplicationsFolder(const DesktopSystem& system) {
  return DataHome(system) + "/applications";
}

std::string ShellFolderPath(const DesktopSystem& system, int kind) {
  std::string folder;
  switch (kind) {
    case 1:
    case 4:
      folder = UserHome(system);
      break;
    case 2:
      folder = UserDirectory(system, "DOCUMENTS");
      break;
    case 3:
      folder = StateHome(system);
      break;
    case 5:
      folder = ApplicationsFolder(system);
      break;
    case 6:
      folder = ConfigHome(system) + "/autostart";
      break;
    case 7:
      folder = DataHome(system) + "/fonts";
      break;
    case 8:
      folder = UserDirectory(system, "TEMPLATES");
      break;
    default:
      folder = DesktopFolder(system);
  }
  return folder == "/" ? folder : folder + "/";
}

DesktopFileResult WriteDesktopEntryFile(DesktopSystem& system, const std::string& path,
                                        std::string_view text) {
  namespace fs = std::filesystem;
  DesktopFileResult result;
  result.path = path;
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    result.reason = "cannot create " + folder.string() + ": " + error.message();
    return result;
  }
  if (const FileResult written = WriteFileAtomic(path, text); !written) {
    result.reason = written.error;
    return result;
  }
  fs::permissions(path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  if (error) {
    result.reason = "cannot make " + path + " executable: " + error.message();
    return result;
  }
  // The trusted mark lives in the desktop's metadata store, which only a session bus reaches.
  if (!system.Variable("DBUS_SESSION_BUS_ADDRESS").empty())
    (void)system.StartTool("gio", {"set", path, "metadata::trusted", "true"});
  result.ok = true;
  return result;
}

DesktopFileResult RemoveDesktopEntryFile(const std::string& path) {
  DesktopFileResult result;
  result.path = path;
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) {
    result.reason = "cannot remove " + path + ": " + error.message();
    return result;
  }
  result.ok = true;
  return result;
}

bool RefreshApplicationDatabase(DesktopSystem& system, const std::string& folder) {
  return system.StartTool("update-desktop-database", {folder});
}

DesktopFileResult CreateShortcut(DesktopSystem& system, const Shortcut& shortcut) {
  const std::string folder = shortcut.folder.empty() ? ShellFolderPath(system, 0) : shortcut.folder;
  const std::string file = WithoutTrailingSlash(folder) + "/" + ShortcutFileName(shortcut.name);
  DesktopEntry entry;
  entry.name = shortcut.name;
  entry.program = shortcut.workingDirectory + shortcut.targetFile;
  entry.execArguments = shortcut.arguments;
  entry.icon = shortcut.iconLocation;
  entry.workingFolder = WithoutTrailingSlash(shortcut.workingDirectory);
  entry.comment = shortcut.description;
  const DesktopEntryText text = DesktopEntryFileText(entry);
  if (!text) {
    DesktopFileResult result;
    result.path = file;
    result.reason = text.error;
    return result;
  }
  return WriteDesktopEntryFile(system, file, text.text);
}

}  // namespace mz::platform
