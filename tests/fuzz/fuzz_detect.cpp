// Finding the headings of arbitrary text: no crash, every suggestion's patterns compile and find
// what it says they find (from its body line, or after the contents list at the top that
// pagination leaves to the preface), none can match an empty line, and the contents check of the
// best one runs.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/pagination/contents_check.h"
#include "core/pagination/contents_list.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const mz::SearchText search(text);
  const std::vector<mz::HeadingSuggestion> found = mz::DetectHeadings(search);
  for (const mz::HeadingSuggestion& s : found) {
    const mz::Regex page(s.page.Pattern());
    if (!page.ok() || s.page.count < 2) std::abort();
    std::size_t body = mz::LineOffset(text, s.bodyLine);
    if (const std::optional<mz::ContentsList> list = mz::FindContentsList(search, s.Settings()))
      body = list->body;
    if (static_cast<int>(page.FindAll(search, body).matches.size()) != s.page.count) std::abort();
    if (mz::PatternMatchesEmptyLine(s.page.Pattern())) std::abort();
    if (s.volume && !mz::Regex(s.volume->Pattern()).ok()) std::abort();
    if (s.firstHeadings.size() > mz::kFirstHeadingCount) std::abort();
  }
  if (!found.empty()) {
    for (const mz::ContentsFinding& f : mz::CheckSuggestion(search, found.front()))
      if (f.item < 0 || f.text.empty()) std::abort();
  }
  return 0;
}
