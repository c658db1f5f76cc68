#pragma once
// Where the hits of a find stand in a page as the reading view shows it, so that the window marks
// them by their places in the novel, not by searching the shown text again: a regular
// expression's hits, hits in a page shown simplified or traditional, and a hit inside the page's
// heading are all marked where they are.
//
// The page shows its lines as elements <span data-at="AT"> (ShownPiece, page_composer.h) and its
// title in "BookName". A hit is marked in the line that holds its first byte, from the characters
// of that line before it to those before its end (reading_position.h counts them: "　" counts 2,
// as it shows as two spaces); a hit that runs over line ends goes on into the line that holds its
// last byte. A hit inside an occurrence of the title in the page (the heading line, which the page
// does not show in its text) is marked in the title. Other hits are not on the page as shown (a
// blank run, another sub-page) and get no mark.
//
//   page "第一章 山\r\n甲文abc\r\n" titled "第一章 山", hit "abc" at page offset 15:
//   {anchor 11, from 2, endAnchor 11, to 5, shown "abc"}

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/display/conversion.h"
#include "core/display/page_composer.h"
#include "core/find/find_search.h"
#include "core/text/gbk.h"

namespace mz {

inline constexpr long long kTitleAnchor = -1;

struct HitMark {
  int position = 0;  // the hit, 1-based in the novel text
  // The shown line (its data-at) that holds the hit's first byte, kTitleAnchor for the title.
  long long anchor = 0;
  int from = 0;  // characters of that line's (or the title's) text before the hit
  // The line that holds the hit's last byte (== anchor for a hit within one line) and the
  // characters of its text before the hit's end.
  long long endAnchor = 0;
  int to = 0;
  // The hit's text as the page shows it (converted; "　" as two spaces, '"' as "'"), for the
  // window to check the place against; "" for a hit that runs over lines.
  Gbk shown;
  friend bool operator==(const HitMark&, const HitMark&) = default;
};

struct ShownPageText {
  std::string_view pageText;  // the contents item's whole page
  Gbk title;                  // the item's text, as the page's title shows it
  // The shown lines of the (sub-)page on display (ComposedPage::pieces), and the page offsets
  // [begin, end) of the part of the page it shows (the sub-page, or the whole page).
  const std::vector<ShownPiece>* pieces = nullptr;
  std::size_t begin = 0;
  std::size_t end = 0;
  ConversionMode conversion = ConversionMode::None;
};

// The marks of `hits` (1-based novel positions, with `pageOffset` the 0-based novel offset of the
// page's first byte), in the order of `hits`; hits that are not shown are left out.
[[nodiscard]] std::vector<HitMark> HitMarksOfPage(const ShownPageText& page, std::size_t pageOffset,
                                                  std::span<const FindHit> hits);

}  // namespace mz
