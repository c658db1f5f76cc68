#pragma once
// The text filter: a list of strings ("过滤.dll" in the home folder, GBK, entries separated by
// CR LF) removed from every page before it is shown.

#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz {

// The state of the filter for a "文本过滤" setting value: on exactly when it reads "启用" with its
// half- and full-width spaces removed (as the menu check mark is set at start-up).
[[nodiscard]] bool FilterIsOn(std::string_view setting);

// The filter file's text up to its first NUL byte; empty when the file is missing or unreadable.
[[nodiscard]] Gbk ReadFilterText(const std::string& path);

// The entries of a filter text in file order: its pieces between CR LF, without the pieces that
// are empty or made only of half- and full-width spaces. Other entries are kept as they are,
// spaces included.
[[nodiscard]] std::vector<Gbk> FilterEntries(std::string_view filterText);

// The filter file read anew and split into entries (missing or unreadable: none).
[[nodiscard]] std::vector<Gbk> ReadFilterEntries(const std::string& path);

// Every occurrence of each entry removed from `text`, entry after entry in list order, ASCII
// letters compared without regard to case, every other byte exactly (character-aligned). The text
// closes up around a removal and may then form an occurrence of a later entry: with the entries
// "X" and "广告", "广X告" becomes "". Entries that FilterEntries would drop are skipped here too.
[[nodiscard]] Gbk ApplyTextFilter(std::string_view text, const std::vector<Gbk>& entries);

// The number of parts a filter text splits into at CR LF: "" -> 0, "a\r\nb" -> 2, "a\r\n" -> 2
// (the empty part after a final CR LF counts).
[[nodiscard]] int CountFilterEntries(std::string_view filterText);
// "条目：" followed by CountFilterEntries.
[[nodiscard]] Gbk FilterEntryCountText(std::string_view filterText);

// The entry proposed for a selection: every CR LF removed, then spaces trimmed at both ends.
[[nodiscard]] Gbk ProposeFilterEntry(std::string_view selection);

// Appends an entry to the filter file: its present bytes (none when it does not exist), CR LF,
// then `entry`; the whole is written back atomically, creating the file. A file that exists but
// cannot be read is left alone and the result says so.
FileResult AppendFilterEntry(const std::string& path, std::string_view entry);

}  // namespace mz
