#pragma once
// The desktop integration on freedesktop.org desktops: the XDG folders, desktop entry files
// written and removed with the reason of any failure, and the desktop's application database.
//
// All paths are file-system paths (UTF-8, "/" separators), without a trailing "/" unless said.
// Nothing here shows a message: callers get the path and the reason and tell the user.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mz::platform {

// What the desktop integration takes from the system: environment variables and the desktop's
// command-line tools. FakeDesktopSystem stands in for tests.
class DesktopSystem {
 public:
  virtual ~DesktopSystem() = default;
  // The value of an environment variable; "" when unset.
  [[nodiscard]] virtual std::string Variable(const std::string& name) const = 0;
  // Starts the tool `program` (looked up on PATH) with `arguments`, without a shell and without
  // waiting for it. False when the tool is not installed or could not be started.
  virtual bool StartTool(const std::string& program, const std::vector<std::string>& arguments) = 0;
  // Runs the tool `program` (looked up on PATH) with `arguments`, without a shell, and waits for
  // it at most `timeoutMs`: what it printed on its standard output. nullopt when the tool is not
  // installed, could not be started, did not end in time (it is then killed) or exited non-zero.
  [[nodiscard]] virtual std::optional<std::string> RunTool(
      const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) = 0;
};

// The running system: the process's environment, tools started through QProcess.
[[nodiscard]] std::unique_ptr<DesktopSystem> CreateSystemDesktop();

class FakeDesktopSystem : public DesktopSystem {
 public:
  [[nodiscard]] std::string Variable(const std::string& name) const override;
  bool StartTool(const std::string& program, const std::vector<std::string>& arguments) override;
  // Answers with `toolOutputs` of the call (the program, then its arguments; a nullopt there is a
  // call that fails), "" when it has none; nullopt when the program is not among `installedTools`.
  [[nodiscard]] std::optional<std::string> RunTool(const std::string& program,
                                                   const std::vector<std::string>& arguments,
                                                   int timeoutMs) override;

  std::map<std::string, std::string> variables;
  std::set<std::string> installedTools;
  std::map<std::vector<std::string>, std::optional<std::string>> toolOutputs;
  std::vector<std::vector<std::string>> started;  // each: the program, then its arguments
};

// $HOME, else the home folder of the password database.
[[nodiscard]] std::string UserHome(const DesktopSystem& system);
// $XDG_CONFIG_HOME / $XDG_DATA_HOME / $XDG_STATE_HOME when set to an absolute path, else
// ~/.config, ~/.local/share, ~/.local/state.
[[nodiscard]] std::string ConfigHome(const DesktopSystem& system);
[[nodiscard]] std::string DataHome(const DesktopSystem& system);
[[nodiscard]] std::string StateHome(const DesktopSystem& system);
// The XDG user directory `name` ("DESKTOP", "DOCUMENTS", "TEMPLATES") from
// ConfigHome/user-dirs.dirs; when the file does not name it: ~/Desktop for "DESKTOP" and the home
// folder for the others, as xdg-user-dir answers.
[[nodiscard]] std::string UserDirectory(const DesktopSystem& system, std::string_view name);
// UserDirectory("DESKTOP").
[[nodiscard]] std::string DesktopFolder(const DesktopSystem& system);
// DataHome/applications: where the user's own application entries live.
[[nodiscard]] std::string ApplicationsFolder(const DesktopSystem& system);

// The folder of a shell folder kind, with "/" appended. Kinds outside 0..8 count as 0.
//   0 Desktop     the XDG desktop directory
//   1 Favorites   the home folder (no XDG counterpart)
//   2 Personal    the XDG documents directory
//   3 History     StateHome
//   4 SendTo      the home folder (no XDG counterpart)
//   5 Start Menu  ApplicationsFolder
//   6 Startup     ConfigHome/autostart
//   7 Fonts       DataHome/fonts
//   8 Templates   the XDG templates directory
[[nodiscard]] std::string ShellFolderPath(const DesktopSystem& system, int kind);

struct DesktopFileResult {
  bool ok = false;
  std::string path;  // the file written or removed
  // UTF-8, why it failed in the reader's own words, for the message that also names `path`
  // ("文件夹不存在", "没有写入权限": FailureReason of file_io.h).
  std::string reason;
  explicit operator bool() const noexcept { return ok; }
};

// Writes `text` as the desktop entry file `path`: its folder is created, the file replaced
// atomically and made executable (rwxr-xr-x), which desktops ask of a launcher they trust. On a
// desktop session with a message bus the file is also marked trusted (gio metadata::trusted).
[[nodiscard]] DesktopFileResult WriteDesktopEntryFile(DesktopSystem& system,
                                                      const std::string& path,
                                                      std::string_view text);
// The desktop entry id ("editor.desktop") of the program the desktop opens files of `mimeType`
// with by default, as xdg-mime answers (the tool xdg-open asks), else gio; "" when there is none
// or no tool answers.
[[nodiscard]] std::string DefaultApplication(DesktopSystem& system, const std::string& mimeType);

// Writes the entry file `path` (as WriteDesktopEntryFile does) of a program that is offered to
// open files of `mimeTypes` without becoming the program that opens them by default.
//
// A desktop that has no explicit default for a type picks the first program that names the type,
// and entries in the user's own applications folder come before the system's: a new entry there
// would take over every such type and its sub-types (which fall back to their parent's default).
// So the program each type opens with now is asked for first and, once the entry is written, made
// the explicit default (xdg-mime default, else gio mime), which sub-types without a program of
// their own follow as well. Nothing is set for a type that no program opens yet, or whose answer
// is this very entry. The defaults stay when the entry is removed again.
[[nodiscard]] DesktopFileResult WriteOpenWithEntryFile(DesktopSystem& system,
                                                       const std::string& path,
                                                       std::string_view text,
                                                       const std::vector<std::string>& mimeTypes);

// Removes the file at `path`; a file that is already gone counts as removed.
[[nodiscard]] DesktopFileResult RemoveDesktopEntryFile(const std::string& path);
// Starts update-desktop-database on `folder` when it is installed; true when it was started.
bool RefreshApplicationDatabase(DesktopSystem& system, const std::string& folder);

// A shortcut to a program: a launcher file ShortcutFileName(name) in `folder`.
struct Shortcut {
  std::string name;              // the launcher's Name and file name
  std::string iconLocation;      // Icon: an icon name or a picture's path
  std::string workingDirectory;  // the program's folder, ending in "/": Path, and Exec's start
  std::string targetFile;        // the program's file name: Exec = workingDirectory + targetFile
  std::string folder;            // where the launcher goes; "" for ShellFolderPath(0)
  std::vector<std::string> arguments;  // further Exec words, as they are
  std::string hotkey;                  // no counterpart in a desktop entry: not written
  std::string description;             // Comment; "" for none
};
[[nodiscard]] DesktopFileResult CreateShortcut(DesktopSystem& system, const Shortcut& shortcut);

}  // namespace mz::platform
