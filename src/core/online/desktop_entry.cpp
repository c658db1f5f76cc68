/*
 * Writes the text of a freedesktop desktop entry, reads back which program such a text starts, and
 * looks up a user folder in user-dirs text. A command passes through two layers: QuoteExecWord
 * treats a single word, then EscapeDesktopValue treats the whole value. ExecProgram undoes them in
 * the opposite order, from GroupValue through UnescapeDesktopValue and the quotes to Undouble. The
 * functions work on text handed in and open no files; the line and trim helpers return views into
 * that text, which must outlive them.
 */
#include "core/online/desktop_entry.h"

#include <algorithm>
#include <cctype>

namespace mz {
namespace {

// One of these makes QuoteExecWord quote the word; only four of them also take a backslash inside
// the quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Tab, LF and CR pass because EscapeDesktopValue has an escape for them. The cast keeps UTF-8
// bytes from 0x80 up from comparing as negative numbers below 0x20.
bool HoldsBadControl(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && c != '\t' && c != '\n' && c != '\r') || b == 0x7F;
  });
}

// A final line feed adds no empty line: "a\n" gives one line, "a\n\nb" gives three.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string UnescapeDesktopValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    // Taking both characters in one step matters: an escaped backslash followed by n stays a
    // backslash and an n, and does not become a line feed.
    switch (const char next = value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += next;  // "\\" and anything unknown
    }
  }
  return out;
}

// The value of `key` in the group `[group]`, as written (escapes not undone).
std::optional<std::string_view> GroupValue(std::string_view text, std::string_view group,
                                           std::string_view key) {
  bool inGroup = false;
  for (const std::string_view line : Lines(text)) {
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // The length test makes the header match exactly; with anything after the bracket the line
      // ends the current group instead.
      inGroup = line.size() == group.size() + 2 && line.substr(1, group.size()) == group &&
                line.back() == ']';
      continue;
    }
    if (!inGroup) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The first match wins, and blanks around the equals sign are ignored.
    if (TrimBlanks(line.substr(0, equals)) == key) return TrimBlanks(line.substr(equals + 1));
  }
  return std::nullopt;
}

// Skips the second sign of each pair: "100%%" gives "100%", while a single "%f" stays as it is.
std::string Undouble(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    out += word[i];
    if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') ++i;
  }
  return out;
}

}  // namespace

std::string QuoteExecWord(std::string_view word) {
  std::string doubled;
  for (const char c : word) {
    doubled += c;
    if (c == '%') doubled += '%';
  }
  // The percent sign alone does not call for quotes, so "100%" becomes a bare 100%%.
  if (word.find_first_of(kReserved) == std::string_view::npos &&
      word.find('\r') == std::string_view::npos)
    return doubled;
  std::string quoted = "\"";
  for (const char c : doubled) {
    // EscapeDesktopValue later doubles this backslash, so a dollar sign in a word ends up behind
    // two backslashes in the file.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string EscapeDesktopValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    switch (const char c = value[i]) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a leading space needs the escape, as blanks after the equals sign are trimmed on
        // reading; inner spaces stay readable.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

DesktopEntryText DesktopEntryFileText(const DesktopEntry& entry) {
  DesktopEntryText result;
  std::string exec = QuoteExecWord(entry.program);
  // Arguments are joined as they stand, neither quoted nor doubled, so a field code such as %f
  // keeps its meaning. The caller must quote literal words beforehand.
  for (const std::string& word : entry.execArguments) exec += ' ' + word;
  std::string mime;
  for (const std::string& type : entry.mimeTypes) mime += type + ';';
  const std::pair<const char*, std::string> keys[] = {
      {"Type", "Application"},
      {"Name", entry.name},
      {"Comment", entry.comment},
      {"Exec", exec},
      {"Path", entry.workingFolder},
      {"Icon", entry.icon},
      {"Terminal", "false"},
      {"NoDisplay", entry.noDisplay ? "true" : ""},
      {"MimeType", mime},
  };
  result.text = "[Desktop Entry]\n";
  for (const auto& [key, value] : keys) {
    // An empty value leaves its key out, which is how NoDisplay disappears when it is not wanted.
    if (value.empty()) continue;
    if (HoldsBadControl(value)) {
      result.error = std::string(key) + " 的值中含有控制字符";
      // Drops the keys already added, so a failure never hands back half an entry.
      result.text.clear();
      return result;
    }
    result.text += std::string(key) + '=' + EscapeDesktopValue(value) + '\n';
  }
  return result;
}

std::string ShortcutFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".desktop";
  if (name.size() >= kExtension.size()) {
    const std::string_view end = name.substr(name.size() - kExtension.size());
    // Only the name's side is lowered, as kExtension is already lower case: "a.DESKTOP" is
    // returned unchanged, "a" becomes "a.desktop".
    if (std::equal(end.begin(), end.end(), kExtension.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
      return std::string(name);
  }
  return std::string(name) + std::string(kExtension);
}

std::optional<std::string> ExecProgram(std::string_view entryFileText) {
  const auto value = GroupValue(entryFileText, "Desktop Entry", "Exec");
  if (!value) return std::nullopt;
  const std::string line = UnescapeDesktopValue(*value);
  std::size_t i = line.find_first_not_of(" \t\n");
  if (i == std::string::npos) return std::nullopt;
  std::string word;
  if (line[i] == '"') {
    // Stops at the first unescaped quote and ignores what follows. A backslash is dropped only
    // before the four characters QuoteExecWord escapes; before others it belongs to the word.
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size() &&
          std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos)
        ++i;
      word += line[i];
    }
  } else {
    const std::size_t end = line.find_first_of(" \t\n", i);
    word = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
  }
  // Comes last, since QuoteExecWord doubles the percent signs before it adds quotes.
  return Undouble(word);
}

bool EntryRunsProgram(std::string_view entryFileText, std::string_view program) {
  const std::optional<std::string> exec = ExecProgram(entryFileText);
  // Compares byte for byte, so a bare command name does not match its full path. An empty program
  // matches nothing, not even an empty quoted Exec word.
  return exec && !program.empty() && *exec == program;
}

std::optional<std::string> UserDirFromConfig(std::string_view userDirsText, std::string_view name,
                                             std::string_view home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR";
  // Overwritten by each later usable line, so the last one wins and an unusable one leaves the
  // earlier result standing.
  std::optional<std::string> found;
  for (const std::string_view raw : Lines(userDirsText)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.substr(0, equals) != key) continue;
    std::string_view value = line.substr(equals + 1);
    std::string path;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        path += value[i];
      }
    } else {
      path = std::string(value);
    }
    constexpr std::string_view kHome = "$HOME";
    // Expands $HOME only as a whole path component. With home "/h/u", "$HOME/Doc" gives
    // "/h/u/Doc", but "$HOMEx" stays as it is and is then skipped for not starting with a slash.
    if (path.compare(0, kHome.size(), kHome) == 0 &&
        (path.size() == kHome.size() || path[kHome.size()] == '/')) {
      path = std::string(home) + path.substr(kHome.size());
    }
    if (path.empty() || path.front() != '/') continue;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    found = path;
  }
  return found;
}

}  // namespace mz
