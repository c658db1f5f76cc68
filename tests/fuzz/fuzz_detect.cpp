// Finding the headings of arbitrary text: no crash, and every suggestion's patterns compile and
// find what it says they find.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/pagination/detect_headings.h"
#include "core/regex/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const mz::HeadingSuggestion& s : mz::DetectHeadings(text)) {
    const mz::Regex page(s.page.Pattern());
    if (!page.ok() || s.page.count < 2) std::abort();
    if (static_cast<int>(page.FindAll(text).matches.size()) != s.page.count) std::abort();
    if (s.volume && !mz::Regex(s.volume->Pattern()).ok()) std::abort();
    if (s.firstHeadings.size() > mz::kFirstHeadingCount) std::abort();
  }
  return 0;
}
