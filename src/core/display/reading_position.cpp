/*
 * Converts between page offsets, places on the shown page, sub-pages and offsets in the whole
 * novel. Both directions between offset and shown place first find the line, then walk its text
 * with the same character widths, so they agree with each other. Sub-page records hold novel
 * offsets, so the page's own offset is added or subtracted there.
 */
#include "core/display/reading_position.h"

#include <algorithm>

#include "core/pagination/locate_page.h"

namespace mz {
namespace {

// Characters a character of the text counts for on the page.
int ShownWidth(std::string_view text, std::size_t i, int size) {
  return size == 2 && text.substr(i, 2) == kFullWidthSpace ? 2 : 1;
}

// The part of the page a piece covers, clamped to the page.
std::string_view PieceText(std::string_view pageText, const ShownPiece& piece) {
  // substr throws for a start beyond the text, but cuts an overlong length by itself.
  if (piece.at >= pageText.size()) return {};
  return pageText.substr(piece.at, piece.length);
}

}  // namespace

const ShownPiece* PieceAt(const std::vector<ShownPiece>& pieces, std::size_t offset) {
  if (pieces.empty()) return nullptr;
  // This finds the first piece starting after the offset, so the one before it holds the offset.
  // With pieces at 0, 40 and 90, offset 40 gives the piece at 40.
  auto after = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                [](std::size_t o, const ShownPiece& p) { return o < p.at; });
  return after == pieces.begin() ? &pieces.front() : &*(after - 1);
}

std::optional<ShownPlace> ShownPlaceOf(std::string_view pageText,
                                       const std::vector<ShownPiece>& pieces, std::size_t offset) {
  const ShownPiece* piece = PieceAt(pieces, offset);
  if (piece == nullptr) return std::nullopt;
  ShownPlace place{piece->at, 0};
  const std::string_view text = PieceText(pageText, *piece);
  // A character that starts before the offset counts whole, even when the offset falls between its
  // two bytes.
  for (std::size_t i = 0; i < text.size() && piece->at + i < offset;) {
    const int size = CharSize(text, i);
    place.characters += ShownWidth(text, i, size);
    i += static_cast<std::size_t>(size);
  }
  return place;
}

std::size_t PageOffsetOf(std::string_view pageText, const std::vector<ShownPiece>& pieces,
                         const ShownPlace& place) {
  const ShownPiece* piece = PieceAt(pieces, place.anchor);
  if (piece == nullptr) return place.anchor;
  const std::string_view text = PieceText(pageText, *piece);
  std::size_t i = 0;
  // A count ending inside a two-wide space takes left from 1 to -1 and lands after it, never
  // inside a character.
  for (int left = place.characters; i < text.size() && left > 0;) {
    const int size = CharSize(text, i);
    left -= ShownWidth(text, i, size);
    i += static_cast<std::size_t>(size);
  }
  return piece->at + i;
}

int SubPageOf(const PageStore& store, int item, TextSlice page, std::size_t offset) {
  int found = 1;
  const int count = store.SubPageCount(item);
  for (int n = 2; n <= count; ++n) {
    const PageRecord* record = store.FindSubPage(item, n);
    // Stopping at the first later start relies on sub-pages being in text order. For a page at 500
    // and sub-page 2 at 10500, offset 9999 gives 1 and 10000 gives 2.
    if (record == nullptr || record->content.offset > page.offset + offset) break;
    found = n;
  }
  return found;
}

std::size_t SubPageOffset(const PageStore& store, int item, TextSlice page, int number) {
  const PageRecord* record = store.FindSubPage(item, number);
  // The offsets are unsigned, so a start before the page would wrap to a huge number.
  if (record == nullptr || record->content.offset < page.offset) return 0;
  return record->content.offset - page.offset;
}

std::optional<NovelPlace> PlaceOfNovelOffset(std::string_view novelText, const PageTable& table,
                                             const PageStore& store, std::string_view mode,
                                             std::size_t novelOffset) {
  std::optional<NovelPlace> atEnd;
  for (int item = 1; item < table.Count(); ++item) {
    const PageLocation page = LocatePageText(novelText, table, store, mode, item);
    if (!page.found || page.pageText.empty()) continue;
    const TextSlice slice = page.slice;
    if (novelOffset >= slice.offset && novelOffset < slice.offset + slice.length)
      return NovelPlace{item, novelOffset - slice.offset};
    // Only remembered, because a later page may start at this very byte and then wins. With pages
    // 0-100 and 100-200, offset 100 is the start of the second and 200 its end.
    if (!atEnd && novelOffset == slice.offset + slice.length)
      atEnd = NovelPlace{item, slice.length};
  }
  return atEnd;
}

}  // namespace mz
