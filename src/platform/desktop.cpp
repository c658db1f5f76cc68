/*
 * Works out the user's folders from environment variables, runs desktop tools, and writes or
 * removes desktop entry files. Variables and tools are reached through the DesktopSystem the
 * caller passes in: one implementation here asks the real system, the other answers from tables in
 * memory and records the calls, while file-system work goes to the disk under both. The folder
 * functions build on UserHome. Both CreateShortcut and WriteOpenWithEntryFile end up in
 * WriteDesktopEntryFile, and failures come back as a reason in the result.
 */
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
    // getenv gives null for an unset variable, which a std::string can't be built from; callers
    // therefore see unset and empty alike.
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
  }

  // The tool runs detached and may outlive this process, so true says only that it started, not
  // that it succeeded.
  bool StartTool(const std::string& program, const std::vector<std::string>& arguments) override {
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty()) return false;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(found, list);
  }

  // Blocks until the tool ends. An empty string is a successful run that printed nothing; nullopt
  // covers a tool that is not installed, did not start, ran out of time, crashed or returned a
  // non-zero code.
  std::optional<std::string> RunTool(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     int timeoutMs) override {
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    if (found.isEmpty()) return std::nullopt;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcess process;
    // A tool that reads its input meets the end of file at once instead of waiting for the
    // terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(found, list);
    if (!process.waitForFinished(timeoutMs)) {
      process.kill();
      // Gives the killed process time to be collected before the QProcess is destroyed; a call can
      // thus last up to a second beyond timeoutMs.
      process.waitForFinished(1000);
      return std::nullopt;
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      return std::nullopt;
    return process.readAllStandardOutput().toStdString();
  }
};

// The reason of a failed file-system call with the errno value `code`, in the reader's words.
std::string ReasonOf(int code) { return FailureReason(FileResult{false, {}, code}); }

// How long a desktop tool may take to answer or to set a default.
constexpr int kToolTimeoutMs = 5000;

// The desktop entry id a tool's answer names: the first line's word ending in ".desktop", after
// any label ("Default application for “text/plain”: editor.desktop"); "" when there is none.
std::string DesktopIdIn(std::string_view answer) {
  // Without a line break find returns npos, and substr then keeps the whole answer.
  const std::string_view line = answer.substr(0, answer.find('\n'));
  constexpr std::string_view kSuffix = ".desktop";
  const std::size_t suffix = line.rfind(kSuffix);
  if (suffix == std::string_view::npos) return {};
  const std::size_t end = suffix + kSuffix.size();
  // Walks left from the suffix to the start of the word: in "plain: editor.desktop" it stops after
  // the space and yields "editor.desktop".
  std::size_t begin = suffix;
  while (begin > 0) {
    const char c = line[begin - 1];
    // The label ends in ":" or "：" (whose last byte is 0x9A), or a space.
    if (c == ' ' || c == '\t' || c == ':' || static_cast<unsigned char>(c) >= 0x80) break;
    --begin;
  }
  // A bare ".desktop" with no name before it counts as no answer.
  return begin == suffix ? std::string() : std::string(line.substr(begin, end - begin));
}

// A relative value is treated like an unset one, so the result never depends on the current
// directory through the variable.
std::string AbsoluteOr(const DesktopSystem& system, const char* variable,
                       std::string_view fallbackBelowHome) {
  const std::string value = system.Variable(variable);
  if (!value.empty() && value.front() == '/') return value;
  return UserHome(system) + "/" + std::string(fallbackBelowHome);
}

// "/a//" becomes "/a", but "/" stays, since stripping it would leave no path.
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

// Records the call before looking up its output. An installed tool without a prepared output
// succeeds with empty text, and one that is not installed leaves no record.
std::optional<std::string> FakeDesktopSystem::RunTool(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      int /*timeoutMs*/) {
  if (installedTools.count(program) == 0) return std::nullopt;
  std::vector<std::string> call{program};
  call.insert(call.end(), arguments.begin(), arguments.end());
  // Copied, not moved: the same vector is the key of the lookup that follows.
  started.push_back(call);
  const auto it = toolOutputs.find(call);
  return it == toolOutputs.end() ? std::optional<std::string>(std::string()) : it->second;
}

bool FakeDesktopSystem::StartTool(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  if (installedTools.count(program) == 0) return false;
  std::vector<std::string> call{program};
  call.insert(call.end(), arguments.begin(), arguments.end());
  started.push_back(std::move(call));
  return true;
}

// HOME wins, then the password database, then "/", so the result is never empty.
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

// Without a usable entry in user-dirs.dirs, only DESKTOP gets a folder of its own below the home;
// other names, such as DOCUMENTS, fall back to the home itself.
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

// The result ends in exactly one added slash, so a file name can be appended directly. Kinds
// without a case, 0 among them, give the desktop.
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
  // The root already ends in its slash and would otherwise become "//".
  return folder == "/" ? folder : folder + "/";
}

// The steps depend on each other: the folder must exist before the write, and the file before its
// mode is set. If setting the mode fails, the result is a failure although the file is already in
// place.
DesktopFileResult WriteDesktopEntryFile(DesktopSystem& system, const std::string& path,
                                        std::string_view text) {
  namespace fs = std::filesystem;
  DesktopFileResult result;
  result.path = path;
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  // A folder that already exists is not an error here.
  fs::create_directories(folder, error);
  if (error) {
    result.reason = ReasonOf(error.value());
    return result;
  }
  if (const FileResult written = WriteFileAtomic(path, text); !written) {
    result.reason = FailureReason(written);
    return result;
  }
  // This replaces the mode with 0755, whatever the write left.
  fs::permissions(path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  if (error) {
    result.reason = ReasonOf(error.value());
    return result;
  }
  // The trusted mark lives in the desktop's metadata store, which only a session bus reaches.
  if (!system.Variable("DBUS_SESSION_BUS_ADDRESS").empty())
    (void)system.StartTool("gio", {"set", path, "metadata::trusted", "true"});
  result.ok = true;
  return result;
}

// gio is asked only when xdg-mime gave no result at all. An empty answer from xdg-mime stands as
// "no default".
std::string DefaultApplication(DesktopSystem& system, const std::string& mimeType) {
  if (auto answer = system.RunTool("xdg-mime", {"query", "default", mimeType}, kToolTimeoutMs))
    return DesktopIdIn(*answer);
  if (auto answer = system.RunTool("gio", {"mime", mimeType}, kToolTimeoutMs))
    return DesktopIdIn(*answer);
  return {};
}

// Notes the current default of each type, writes the entry, then sets those defaults again, so
// that adding the entry does not take over the types. The order matters: asked after the write,
// the tools might already name the new entry.
DesktopFileResult WriteOpenWithEntryFile(DesktopSystem& system, const std::string& path,
                                         std::string_view text,
                                         const std::vector<std::string>& mimeTypes) {
  const std::string ownId = std::filesystem::path(path).filename().string();
  std::vector<std::pair<std::string, std::string>> defaults;  // type, the program it opens with
  for (const std::string& type : mimeTypes) {
    std::string id = DefaultApplication(system, type);
    // Types without a default, or already opened by this very entry, have nothing to restore.
    if (!id.empty() && id != ownId) defaults.emplace_back(type, std::move(id));
  }
  DesktopFileResult result = WriteDesktopEntryFile(system, path, text);
  if (!result) return result;
  // Restoring is best effort: a tool that fails here does not change the result, which speaks only
  // of the file.
  for (const auto& [type, id] : defaults) {
    if (!system.RunTool("xdg-mime", {"default", id, type}, kToolTimeoutMs))
      (void)system.RunTool("gio", {"mime", type, id}, kToolTimeoutMs);
  }
  return result;
}

DesktopFileResult RemoveDesktopEntryFile(const std::string& path) {
  DesktopFileResult result;
  result.path = path;
  std::error_code error;
  // remove reports a missing file without an error, so removing an entry twice succeeds both
  // times.
  std::filesystem::remove(path, error);
  if (error) {
    result.reason = ReasonOf(error.value());
    return result;
  }
  result.ok = true;
  return result;
}

// True means the tool was started; the database may still be out of date on return.
bool RefreshApplicationDatabase(DesktopSystem& system, const std::string& folder) {
  return system.StartTool("update-desktop-database", {folder});
}

DesktopFileResult CreateShortcut(DesktopSystem& system, const Shortcut& shortcut) {
  // An empty folder means the desktop.
  const std::string folder = shortcut.folder.empty() ? ShellFolderPath(system, 0) : shortcut.folder;
  const std::string file = WithoutTrailingSlash(folder) + "/" + ShortcutFileName(shortcut.name);
  DesktopEntry entry;
  entry.name = shortcut.name;
  // Joined without a separator, so workingDirectory must bring its own final slash: "/opt/app/"
  // and "run" give "/opt/app/run".
  entry.program = shortcut.workingDirectory + shortcut.targetFile;
  entry.execArguments = shortcut.arguments;
  entry.icon = shortcut.iconLocation;
  entry.workingFolder = WithoutTrailingSlash(shortcut.workingDirectory);
  entry.comment = shortcut.description;
  const DesktopEntryText text = DesktopEntryFileText(entry);
  // Entry text that can't be built ends the call before anything touches the disk.
  if (!text) {
    DesktopFileResult result;
    result.path = file;
    result.reason = text.error;
    return result;
  }
  return WriteDesktopEntryFile(system, file, text.text);
}

}  // namespace mz::platform
