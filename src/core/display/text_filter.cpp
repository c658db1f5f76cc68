#include "core/display/text_filter.h"

#include "core/display/display_texts.h"

namespace mz {
namespace {
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlankEntry(std::string_view entry) { return RemoveSpaces(entry).empty(); }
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
    if (!IsBlankEntry(entry)) out = RemoveAllNoCase(out, entry);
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
