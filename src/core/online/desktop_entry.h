#pragma once
// Desktop entry files (the freedesktop.org desktop entry format): the launcher on the
// desktop, the open-with entry for text files, and reading them back.
//
// All texts here are UTF-8 file-system texts (desktop entry files are UTF-8), not GBK.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

// One "[Desktop Entry]" group of Type=Application.
struct DesktopEntry {
  std::string name;     // Name
  std::string program;  // the program's full path: the first word of Exec, quoted as needed
  // Further words of Exec, written as they are (field codes such as "%f" included).
  std::vector<std::string> execArguments;
  std::string icon;                    // Icon: an icon name or an absolute path; "" for none
  std::string workingFolder;           // Path; "" for none
  std::string comment;                 // Comment; "" for none
  std::vector<std::string> mimeTypes;  // MimeType; none when empty
  bool noDisplay = false;  // NoDisplay=true: kept out of menus, still offered for its MIME types
};

struct DesktopEntryText {
  std::string text;   // the file's content, lines ending LF
  std::string error;  // why there is none, for a message (UTF-8): "" when `text` is good
  explicit operator bool() const noexcept { return error.empty(); }
};

// The file text of `entry`: Type, Name, Comment, Exec, Path, Icon, Terminal=false, NoDisplay and
// MimeType, in that order. Values are written with the string escapes (\s \n \t \r \\). Fails
// (error set) for a value holding any other control character, which no entry can hold:
// "Exec 的值中含有控制字符".
[[nodiscard]] DesktopEntryText DesktopEntryFileText(const DesktopEntry& entry);

// One word of an Exec command line: in double quotes when it holds a reserved character (space,
// tab, newline, " ' \ > < ~ | & ; $ * ? # ( ) `), with " ` $ \ escaped by a backslash inside the
// quotes, and every "%" doubled. Before the string escape of the value.
//   "/opt/my reader/mzreader" -> "\"/opt/my reader/mzreader\""; "/a/100%" -> "/a/100%%"
[[nodiscard]] std::string QuoteExecWord(std::string_view word);

// A value with the string escapes of desktop entry files: "\" -> "\\", LF -> "\n", TAB -> "\t",
// CR -> "\r", and a leading space -> "\s".
[[nodiscard]] std::string EscapeDesktopValue(std::string_view value);

// The file name of a shortcut called `name`: `name` + ".desktop", unless `name` already ends in
// ".desktop" in any letter case. "墨舟TXT小说阅读器" -> "墨舟TXT小说阅读器.desktop".
[[nodiscard]] std::string ShortcutFileName(std::string_view name);

// The program of an entry file's "[Desktop Entry]" group: the first word of its Exec, with the
// string escapes, the quoting and "%%" undone. nullopt when the group or the key is missing or
// Exec has no word.
[[nodiscard]] std::optional<std::string> ExecProgram(std::string_view entryFileText);

// True when the entry's Exec names exactly `program` (file-system paths distinguish letter case).
[[nodiscard]] bool EntryRunsProgram(std::string_view entryFileText, std::string_view program);

// The folder of the XDG user directory `name` ("DESKTOP", "DOCUMENTS", "TEMPLATES", ...) as the
// text of a user-dirs.dirs file gives it: the line XDG_<name>_DIR="$HOME/..." or "/...", with its
// shell escapes (\" \\ \$ \`) undone and "$HOME" replaced by `home`; the last such line counts.
// nullopt when the file has no usable line (a relative path is not usable). No trailing "/".
[[nodiscard]] std::optional<std::string> UserDirFromConfig(std::string_view userDirsText,
                                                           std::string_view name,
                                                           std::string_view home);

}  // namespace mz
