#include "core/find/hit_marks.h"

#include <algorithm>

#include "core/display/reading_position.h"

namespace mz {
namespace {

bool Holds(const ShownPiece& piece, std::size_t offset) {
  return offset >= piece.at && offset - piece.at < piece.length;
}

// Characters of `piece`'s text before page offset `offset` (all of them for one beyond it).
int CharactersBefore(std::string_view pageText, const ShownPiece& piece, std::size_t offset) {
  const std::vector<ShownPiece> one{piece};
  const std::optional<ShownPlace> place = ShownPlaceOf(pageText, one, offset);
  return place ? place->characters : 0;
}

// Characters of `text` (each counts 1, as the title shows them) before byte `end`.
int Characters(std::string_view text, std::size_t end) {
  int count = 0;
  for (std::size_t i = 0; i < text.size() && i < end;
       i += static_cast<std::size_t>(CharSize(text, i)))
    ++count;
  return count;
}

// The bytes of a hit as a line of the page shows them.
Gbk ShownText(std::string_view bytes, ConversionMode conversion) {
  Gbk shown = ConvertText(bytes, conversion);
  shown = ReplaceAll(shown, kFullWidthSpace, "  ");
  std::replace(shown.begin(), shown.end(), '"', '\'');
  return shown;
}

// The mark of a hit at page offset `offset` that no shown line holds, when it lies inside an
// occurrence of the title.
std::optional<HitMark> TitleMark(const ShownPageText& page, std::size_t offset,
                                 std::size_t length) {
  const std::string_view title = page.title;
  if (title.empty()) return std::nullopt;
  const std::size_t reach = title.size() - 1;
  const int from = offset > reach ? static_cast<int>(offset - reach) + 1 : 1;
  for (int at = Find(page.pageText, title, from);
       at != kNone && static_cast<std::size_t>(at - 1) <= offset;
       at = Find(page.pageText, title, at + 1)) {
    const auto begin = static_cast<std::size_t>(at - 1);
    if (offset >= begin + title.size()) continue;
    const std::size_t inTitle = offset - begin;
    const std::size_t endInTitle = std::min(title.size(), inTitle + length);
    HitMark mark;
    mark.anchor = kTitleAnchor;
    mark.endAnchor = kTitleAnchor;
    mark.from = Characters(title, inTitle);
    mark.to = Characters(title, endInTitle);
    mark.shown = Gbk(title.substr(inTitle, endInTitle - inTitle));
    return mark;
  }
  return std::nullopt;
}

}  // namespace

std::vector<HitMark> HitMarksOfPage(const ShownPageText& page, std::size_t pageOffset,
                                    std::span<const FindHit> hits) {
  std::vector<HitMark> marks;
  static const std::vector<ShownPiece> kNoPieces;
  const std::vector<ShownPiece>& pieces = page.pieces ? *page.pieces : kNoPieces;
  for (const FindHit& hit : hits) {
    if (hit.position < 1 || hit.length < 1) continue;
    const auto novelOffset = static_cast<std::size_t>(hit.position - 1);
    if (novelOffset < pageOffset) continue;
    const std::size_t offset = novelOffset - pageOffset;
    const auto length = static_cast<std::size_t>(hit.length);
    if (offset < page.begin || offset >= page.end || offset >= page.pageText.size()) continue;
    const std::size_t end = std::min(offset + length, page.pageText.size());

    const ShownPiece* first = PieceAt(pieces, offset);
    if (first == nullptr || !Holds(*first, offset)) {
      if (std::optional<HitMark> mark = TitleMark(page, offset, end - offset)) {
        mark->position = hit.position;
        marks.push_back(std::move(*mark));
      }
      continue;
    }
    HitMark mark;
    mark.position = hit.position;
    mark.anchor = static_cast<long long>(first->at);
    mark.from = CharactersBefore(page.pageText, *first, offset);
    // The line that holds the last byte; a hit going on past the last shown line ends there.
    const ShownPiece* last = PieceAt(pieces, end - 1);
    if (last == nullptr || last->at < first->at) last = first;
    mark.endAnchor = static_cast<long long>(last->at);
    mark.to = CharactersBefore(page.pageText, *last, end);
    if (last == first && end <= first->at + first->length) {
      mark.shown = ShownText(page.pageText.substr(offset, end - offset), page.conversion);
    }
    marks.push_back(std::move(mark));
  }
  return marks;
}

}  // namespace mz
