#include "core/display/text_filter.h"

#include "core/display/display_texts.h"

namespace mz {
namespace {
constexpr std::string_view kLineEnd = "\r\n";

// Made only of half- and full-width spaces (RemoveSpaces would leave nothing), without a copy:
// the filter asks this for every entry of every line it filters.
bool IsBlankEntry(std::string_view entry) {
  for (std::size_t i = 0; i < entry.size();) {
    const auto size = static_cast<std::size_t>(CharSize(entry, i));
    if (entry[i] != ' ' && !(size == 2 && entry.substr(i, 2) == kFullWidthSpace)) return false;
    i += size;
  }
  return true;
}
}  // namespace

bool FilterIsOn(std::string_view setting) {
  return RemoveSpaces(setting) == display_texts::FilterOn();
}

Gbk ReadFilterText(const std::string& path) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return {};
  if (const std::size_t nul = bytes->find('\0'); nul != std::string::npos) bytes->resize(nul);
  return *bytes;
}

std::vector<Gbk> FilterEntries(std::string_view filterText) {
  std::vector<Gbk> entries;
  for (Gbk& piece : Split(filterText, kLineEnd)) {
    if (!IsBlankEntry(piece)) entries.push_back(std::move(piece));
  }
  return entries;
}

std::vector<Gbk> ReadFilterEntries(const std::string& path) {
  return FilterEntries(ReadFilterText(path));
}

Gbk ApplyTextFilter(std::string_view text, const std::vector<Gbk>& entries) {
  Gbk out(text);
  for (const Gbk& entry : entries) {
    if (!IsBlankEntry(entry) && FindNoCase(out, entry) != kNone) out = RemoveAllNoCase(out, entry);
  }
  return out;
}

int CountFilterEntries(std::string_view filterText) {
  return static_cast<int>(Split(filterText, kLineEnd).size());
}

Gbk FilterEntryCountText(std::string_view filterText) {
  return display_texts::FilterEntryCount() + DecimalText(CountFilterEntries(filterText));
}

Gbk ProposeFilterEntry(std::string_view selection) { return Trim(RemoveAll(selection, kLineEnd)); }

FileResult AppendFilterEntry(const std::string& path, std::string_view entry) {
  // The user's own list in the home folder: a link to it is followed, as for Config.ini.
  return UpdateFile(path, Links::Follow, [&](std::string& bytes, bool) {
    bytes.append(kLineEnd);
    bytes.append(entry);
  });
}

}  // namespace mz
