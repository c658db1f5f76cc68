#pragma once
// The reading position inside a page, between the novel's text and the page as it is shown.
//
// A page offset is a 0-based byte offset into the text of a contents item's whole page (the
// pageText of LocatePageText), also when one of its sub-pages is shown. It is what the novel's
// settings file keeps beside the item ("页内位置", NovelConfig::SetReadingPlace). The page as shown
// names its lines by their page offsets: every shown line of "BookContent" is an element
// <span data-at="AT"> (ShownPiece), so a place on the screen is a line's AT and a number of
// characters into that line's text.
//
// For the reading view:
//   saving   - take the shown line at the top of the view and the characters of its text before
//              the first visible character (code points of the element's text, which find marks
//              may have cut into several text nodes): PageOffsetOf({AT, characters}) is the page
//              offset to store.
//   restoring - for a stored offset, show sub-page SubPageOf(...) when the page is cut into
//              sub-pages, then ShownPlaceOf(offset) names the line to bring to the top and the
//              characters to skip in it.
//   find     - a hit at 1-based novel position P in the page at novel offset S lies in the shown
//              line PieceAt(pieces, P - 1 - S); it is the k-th mark in that line, k counting the
//              occurrences of the searched text from the line's start (novel position S + AT + 1)
//              up to P (CountOccurrences of core/find).
// Characters: a "　" of the text shows as two spaces and counts 2; every other character of the
// text counts 1. The title's occurrences, which the page does not show, and filtered words count
// as if shown: a place may then be off by their length, never by more than its line.

#include <optional>
#include <string_view>
#include <vector>

#include "core/display/page_composer.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"

namespace mz {

struct ShownPlace {
  std::size_t anchor = 0;  // the shown line: its data-at (ShownPiece::at)
  int characters = 0;      // characters of the line's text before the place
  bool operator==(const ShownPlace&) const = default;
};

// The shown line that holds page offset `offset`: the last piece that starts at or before it, or
// the first piece for an offset before them all (the title line, a blank line). nullptr when the
// page shows no line. `pieces` in page order, as ComposedPage::pieces.
[[nodiscard]] const ShownPiece* PieceAt(const std::vector<ShownPiece>& pieces, std::size_t offset);

// The place of page offset `offset` in the shown page: its line (PieceAt) and the characters of
// the line before the offset (0 for an offset before the line, the whole line for one beyond its
// end). nullopt when the page shows no line. `pageText` is the item's whole page.
[[nodiscard]] std::optional<ShownPlace> ShownPlaceOf(std::string_view pageText,
                                                     const std::vector<ShownPiece>& pieces,
                                                     std::size_t offset);

// The page offset of a place on the page: `place.characters` characters into the line whose
// data-at is `place.anchor`, at most the end of that line. An anchor that is no shown line counts
// as the line before it (PieceAt); with no line at all the result is the anchor itself.
[[nodiscard]] std::size_t PageOffsetOf(std::string_view pageText,
                                       const std::vector<ShownPiece>& pieces,
                                       const ShownPlace& place);

// The sub-page (1-based) of contents item `item` that holds page offset `offset`, for a page at
// `page` in the novel whose sub-pages are in `store` (PageStore::SplitLongPage): the last
// sub-page that starts at or before it. 1 when the item has no sub-pages.
[[nodiscard]] int SubPageOf(const PageStore& store, int item, TextSlice page, std::size_t offset);

// Where sub-page `number` of item `item` starts in its page (a page offset, for
// PageRequest::pageOffset); 0 when there is no such sub-page.
[[nodiscard]] std::size_t SubPageOffset(const PageStore& store, int item, TextSlice page,
                                        int number);

// A reading place in the whole novel: contents item `item` and the page offset `offset` in its
// page.
struct NovelPlace {
  int item = -1;
  std::size_t offset = 0;
  bool operator==(const NovelPlace&) const = default;
};

// Where the novel's byte `novelOffset` (0-based) is read in the contents `table`, paginated from
// `novelText` in `mode` with the stored pages of `store` (as LocatePageText): the first item from
// item 1 on whose page holds it (the end of the text counts as held by the page that ends there),
// and its offset in that page. nullopt when no page holds it. After the novel is paginated anew
// the place of novel offset page.offset + offset is found again so.
[[nodiscard]] std::optional<NovelPlace> PlaceOfNovelOffset(std::string_view novelText,
                                                           const PageTable& table,
                                                           const PageStore& store,
                                                           std::string_view mode,
                                                           std::size_t novelOffset);

}  // namespace mz
