#include "core/config/ini.h"

#include <vector>

namespace mz {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

enum class LineKind { Other, Section, Key };

// One line of the file: its bytes with the line end, and what it means.
struct Line {
  std::size_t begin = 0;  // offset of the first byte
  std::size_t end = 0;    // offset after the line's own text (before CR LF / LF)
  std::size_t next = 0;   // offset of the next line
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, blanks trimmed
  std::string_view value;  // key value, blanks trimmed
};

Line ParseLine(std::string_view content, std::size_t begin) {
  Line line;
  line.begin = begin;
  const std::size_t lf = content.find('\n', begin);
  line.next = lf == std::string_view::npos ? content.size() : lf + 1;
  line.end = lf == std::string_view::npos ? content.size() : lf;
  if (line.end > begin && content[line.end - 1] == '\r') --line.end;
  const std::string_view text = TrimBlanks(content.substr(begin, line.end - begin));
  if (text.empty() || text.front() == ';') return line;
  if (text.front() == '[') {
    const std::string_view inner = text.substr(1);
    const int close = Find(inner, "]");
    line.kind = LineKind::Section;
    line.name =
        TrimBlanks(close == kNone ? inner : inner.substr(0, static_cast<std::size_t>(close - 1)));
    return line;
  }
  const int equals = Find(text, "=");
  if (equals == kNone) return line;
  line.kind = LineKind::Key;
  line.name = TrimBlanks(text.substr(0, static_cast<std::size_t>(equals - 1)));
  line.value = TrimBlanks(text.substr(static_cast<std::size_t>(equals)));
  return line;
}

// Where a key stands: the section line (or none), the key line (or none), and the line after
// which a new key of that section goes.
struct Place {
  bool sectionFound = false;
  bool keyFound = false;
  Line key;
  std::size_t insertAt = 0;         // offset where a new key line goes
  bool insertNeedsLineEnd = false;  // the line before `insertAt` does not end in LF
};

Place Locate(std::string_view content, std::string_view section, std::string_view key) {
  Place place;
  bool inSection = false;
  for (std::size_t at = 0; at < content.size();) {
    const Line line = ParseLine(content, at);
    at = line.next;
    if (line.kind == LineKind::Section) {
      if (inSection) break;  // the first matching section has ended
      inSection = EqualsNoCase(line.name, section);
      if (inSection) {
        place.sectionFound = true;
        place.insertAt = line.next;
        place.insertNeedsLineEnd = content[line.next - 1] != '\n';
      }
      continue;
    }
    if (!inSection) continue;
    if (line.kind == LineKind::Key && EqualsNoCase(line.name, key)) {
      place.keyFound = true;
      place.key = line;
      return place;
    }
    // A new key goes after the last non-empty line of the section.
    if (!TrimBlanks(content.substr(line.begin, line.end - line.begin)).empty()) {
      place.insertAt = line.next;
      place.insertNeedsLineEnd = content[line.next - 1] != '\n';
    }
  }
  return place;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool IniTextFits(std::string_view text) noexcept {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

namespace {
bool WriteFits(std::string_view section, std::string_view key, std::string_view value) {
  return IniTextFits(section) && IniTextFits(key) && IniTextFits(value);
}
}  // namespace

std::optional<Gbk> IniLookup(std::string_view content, std::string_view section,
                             std::string_view key) {
  const Place place = Locate(content, section, key);
  if (!place.keyFound) return std::nullopt;
  return Gbk(Unquote(place.key.value));
}

Gbk IniUpdate(std::string_view content, std::string_view section, std::string_view key,
              std::optional<std::string_view> value) {
  if (value && !WriteFits(section, key, *value)) return Gbk(content);
  const Place place = Locate(content, section, key);
  Gbk out;
  out.reserve(content.size() + section.size() + key.size() + (value ? value->size() : 0) + 8);
  if (place.keyFound) {
    out.append(content.substr(0, place.key.begin));
    if (value) {
      out.append(key).append("=").append(*value);
      out.append(content.substr(place.key.end));  // the line keeps its own line end
    } else {
      out.append(content.substr(place.key.next));
    }
    return out;
  }
  if (!value) return Gbk(content);
  const Gbk newLine = Gbk(key) + "=" + Gbk(*value) + Gbk(kLineEnd);
  if (place.sectionFound) {
    out.append(content.substr(0, place.insertAt));
    if (place.insertNeedsLineEnd) out.append(kLineEnd);
    out.append(newLine);
    out.append(content.substr(place.insertAt));
    return out;
  }
  out.append(content);
  if (!out.empty() && out.back() != '\n') out.append(kLineEnd);
  out.append("[").append(section).append("]").append(kLineEnd);
  out.append(newLine);
  return out;
}

Gbk IniRead(const std::string& path, std::string_view section, std::string_view key,
            std::string_view defaultValue, Links links) {
  std::string content;
  if (!ReadRegularFile(path, content, {.followLinks = links == Links::Follow})) {
    return Gbk(defaultValue);
  }
  std::optional<Gbk> value = IniLookup(content, section, key);
  return value ? std::move(*value) : Gbk(defaultValue);
}

FileResult IniWrite(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value, Links links) {
  return IniWriteKeys(path, section, {{Gbk(key), Gbk(value)}}, links);
}

FileResult IniDeleteKey(const std::string& path, std::string_view section, std::string_view key,
                        Links links) {
  return IniWriteKeys(path, section, {{Gbk(key), std::nullopt}}, links);
}

FileResult IniWriteKeys(const std::string& path, std::string_view section,
                        const std::vector<IniChange>& changes, Links links) {
  for (const IniChange& change : changes) {
    if (!WriteFits(section, change.key, change.value.value_or(Gbk()))) {
      return {false, "cannot write " + path + ": a line break in the section, key or value",
              kLineBreakRefused, path};
    }
  }
  // A missing file stays missing when the changes only delete: nothing is left to delete.
  return UpdateFile(path, links, [&](std::string& content, bool) {
    for (const IniChange& change : changes) {
      content =
          IniUpdate(content, section, change.key,
                    change.value ? std::optional<std::string_view>(*change.value) : std::nullopt);
    }
  });
}

std::optional<std::string> IniFile::Content() const {
  std::string content;
  if (!ReadRegularFile(path_, content, {.followLinks = links_ == Links::Follow})) {
    return std::nullopt;
  }
  return content;
}

FileResult IniFile::Update(const std::function<void(Gbk& content)>& change) const {
  return UpdateFile(path_, links_, [&](std::string& content, bool) { change(content); });
}

}  // namespace mz
