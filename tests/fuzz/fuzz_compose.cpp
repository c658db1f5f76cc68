// Page composition of arbitrary text: no crash, and no "<" of the novel reaches the HTML as markup.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/display/page_composer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = data[0] % 8;
  if (input.size() < 1 + cut) return 0;
  mz::PageRequest request;
  request.title = mz::Gbk(input.substr(1, cut));
  request.pageText = input.substr(1 + cut);
  request.filterOn = (data[0] & 8) != 0;
  request.filterEntries = {"a", "\xA1\xA1"};
  request.conversion = static_cast<mz::ConversionMode>(data[0] / 16 % 3);
  const mz::ComposedPage page = mz::ComposePage(request);
  // Only the sub-page bar, which the program builds, may hold markup.
  const std::string_view content = page.bookContent;
  constexpr std::string_view kProgramTags[] = {"<br>", "<div", "</div>", "<u>", "</u>",
                                               "<b>",  "</b>", "<a",     "</a>"};
  for (std::size_t at = content.find('<'); at != std::string_view::npos;
       at = content.find('<', at + 1)) {
    bool known = false;
    for (const std::string_view tag : kProgramTags)
      known = known || content.substr(at).starts_with(tag);
    if (!known) std::abort();
  }
  if (page.bookName.find('<') != std::string::npos) std::abort();
  return 0;
}
