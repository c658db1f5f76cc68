/*
 * Turns a text into cells that pair each character with its reading, and computes where the cells
 * and their window go. BuildPinyinCells joins reading and character into a caption with one line
 * break, and SpokenCharacter later splits at that same break to get the character back, so both
 * must agree on the format.
 */
#include "core/pinyin/pinyin_popup.h"

#include <algorithm>

#include "core/pinyin/pinyin_table.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;
// The high byte is blue here (0xBBGGRR).
constexpr int kBlue = 0xFF0000;

}  // namespace

PinyinCells BuildPinyinCells(std::string_view text) {
  const Gbk wide = ToFullWidth(text);
  // Read from the widened text, because the loop below indexes the readings by its characters. `n`
  // therefore also counts the control characters that get no cell.
  const std::vector<Gbk> readings = FirstReadingsInText(wide);
  PinyinCells out;
  std::size_t i = 0;
  for (std::size_t n = 0; i < wide.size(); ++n) {
    const auto size = static_cast<std::size_t>(CharSize(wide, i));
    const std::string_view character(wide.data() + i, size);
    i += size;
    if (size == 1 && (static_cast<unsigned char>(character[0]) < 0x20 || character[0] == 0x7F))
      continue;
    // Checked after control characters are skipped, so a full list followed only by line ends is
    // not reported as truncated.
    if (out.cells.size() == kMaxPinyinCells) {
      out.truncated = true;
      break;
    }
    PinyinCell cell;
    cell.character = Gbk(character);
    cell.reading = readings[n];
    cell.caption = cell.reading + Gbk(kLineBreak) + cell.character;
    out.cells.push_back(std::move(cell));
  }
  return out;
}

PinyinCellPlace PinyinCellPlacement(int index) {
  const int col = index % kPinyinColumns;
  const int row = index / kPinyinColumns;
  PinyinCellPlace place;
  place.left = col * kPinyinCellWidth + 8;
  place.top = row * kPinyinCellHeight + 8;
  place.textColor = row % 2 == 0 ? kBlack : kWhite;
  place.backColor = row % 2 == 0 ? kWhite : kBlue;
  return place;
}

PinyinPopupPlace PinyinPopupPlacement(int cellCount, int screenWidth, int screenHeight) {
  const int columns = std::min(cellCount, kPinyinColumns);
  // Rounds up: one cell more than a full row needs a second row.
  const int rows = (cellCount + kPinyinColumns - 1) / kPinyinColumns;
  PinyinPopupPlace place;
  place.outerWidth = columns * kPinyinCellWidth + 22;
  place.outerHeight = rows * kPinyinCellHeight + 38;
  // A window larger than the screen is pinned to the left and top edges instead of starting
  // off-screen.
  place.left = std::max(0, (screenWidth - place.outerWidth) / 2);
  place.top = std::max(0, (screenHeight - place.outerHeight) / 2);
  return place;
}

std::optional<Gbk> SpokenCharacter(std::string_view caption) {
  std::vector<Gbk> parts = Split(caption, kLineBreak);
  if (parts.size() != 2) return std::nullopt;
  return std::move(parts[1]);
}

}  // namespace mz
