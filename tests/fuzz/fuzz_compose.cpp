// Page composition of arbitrary text: no crash, no "<" of the novel reaches the HTML as markup,
// and every shown line names a stretch of the page that the reading position can go back to.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/display/page_composer.h"
#include "core/display/reading_position.h"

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
  request.reflow = (data[0] & 0x40) != 0;
  request.foldBlankLines = (data[0] & 0x80) != 0;
  const mz::ComposedPage page = mz::ComposePage(request);
  // Only the program's own markup: line breaks, the shown lines' elements, the sub-page bar.
  const std::string_view content = page.bookContent;
  constexpr std::string_view kProgramTags[] = {
      "<br>", "<span data-at=\"", "</span>", "<div", "</div>", "<u>", "</u>", "<b>", "</b>", "<a",
      "</a>"};
  for (std::size_t at = content.find('<'); at != std::string_view::npos;
       at = content.find('<', at + 1)) {
    bool known = false;
    for (const std::string_view tag : kProgramTags)
      known = known || content.substr(at).starts_with(tag);
    if (!known) std::abort();
  }
  if (page.bookName.find('<') != std::string::npos) std::abort();
  // Shown lines stand in page order inside the page, and each place on them maps back into it.
  std::size_t last = 0;
  for (const mz::ShownPiece& piece : page.pieces) {
    if (piece.at < last || piece.at + piece.length > request.pageText.size()) std::abort();
    last = piece.at + piece.length;
    const std::size_t back = mz::PageOffsetOf(request.pageText, page.pieces, {piece.at, 3});
    if (back < piece.at || back > piece.at + piece.length) std::abort();
  }
  return 0;
}
