/*
 * Checks the pinyin popup from text to window: which cells a text gives, where each cell and the
 * window stand, and which character a caption stands for. Describe flattens the cells for
 * comparison and also checks that each caption is the reading, CR LF and the character, the form
 * SpokenCharacter takes apart again.
 */
#include "core/pinyin/pinyin_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/encoding.h"

namespace mz {
namespace {

// The cells as "reading|character" in UTF-8.
std::vector<std::string> Describe(const PinyinCells& cells) {
  std::vector<std::string> out;
  for (const PinyinCell& cell : cells.cells) {
    EXPECT_EQ(cell.caption, cell.reading + "\r\n" + cell.character);
    out.push_back(GbkToUtf8(cell.reading) + "|" + GbkToUtf8(cell.character));
  }
  return out;
}

TEST(PinyinCells, UnitsAreTheCharactersOfTheFullWidthText) {
  using Cells = std::vector<std::string>;
  // The word decides the reading: 行 is háng in 银行 and xíng in 行走. A character without a reading
  // keeps its cell, with nothing before the bar.
  const struct {
    const char* name;
    const char* text;
    Cells cells;
  } cases[] = {
      {"hanzi", "你好", {"nǐ|你", "hǎo|好"}},
      {"readings by words", "银行，行走", {"yín|银", "háng|行", "|，", "xíng|行", "zǒu|走"}},
      {"letters, digits and space become full-width", "a1 B~", {"|ａ", "|１", "|　", "|Ｂ", "|～"}},
      // trail bytes 0x66 'f', 0x72 'r' and 0x78 'x': each stays one whole character
      {"trail bytes in a-z", "說時讀", {"shuō|說", "shí|時", "dú|讀"}},
      {"punctuation keeps its cell", "好，", {"hǎo|好", "|，"}},
      {"line ends and tabs are not shown", "一\r\n二\t三\n", {"yī|一", "èr|二", "sān|三"}},
      {"four-byte form", "㐀", {"|㐀"}},
      {"nothing", "", {}},
      {"control characters only", "\r\n\r\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PinyinCells cells = BuildPinyinCells(Utf8ToGbk(c.text));
    EXPECT_EQ(Describe(cells), c.cells);
    EXPECT_FALSE(cells.truncated);
  }
}

TEST(PinyinCells, AtMost255Cells) {
  std::string hanzi;
  for (int i = 0; i < 255; ++i) hanzi += "\xD6\xD0";  // 中
  PinyinCells cells = BuildPinyinCells(hanzi);
  EXPECT_EQ(cells.cells.size(), 255u);
  EXPECT_FALSE(cells.truncated);

  // Exactly 255 characters fill the cells without setting the flag; here a and b are left over, so
  // it is set and 中 stays last.
  cells = BuildPinyinCells(hanzi + "ab");
  EXPECT_EQ(cells.cells.size(), 255u);
  EXPECT_TRUE(cells.truncated);
  EXPECT_EQ(cells.cells.back().character, "\xD6\xD0");
}

TEST(PinyinPopupGeometry, CellsAndWindow) {
  // A row holds 15 cells: left is 8 + 42 * (index % 15), top is 8 + 32 * (index / 15). Index 254
  // is column 14 of row 16, so 596 and 520. Row 1 has other colours than rows 0 and 2.
  const struct {
    int index;
    int left, top, textColor, backColor;
  } cells[] = {
      {0, 8, 8, 0x000000, 0xFFFFFF},   {14, 596, 8, 0x000000, 0xFFFFFF},
      {15, 8, 40, 0xFFFFFF, 0xFF0000}, {29, 596, 40, 0xFFFFFF, 0xFF0000},
      {30, 8, 72, 0x000000, 0xFFFFFF}, {254, 596, 520, 0x000000, 0xFFFFFF},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.index);
    const PinyinCellPlace place = PinyinCellPlacement(c.index);
    EXPECT_EQ(place.left, c.left);
    EXPECT_EQ(place.top, c.top);
    EXPECT_EQ(place.width, 42);
    EXPECT_EQ(place.height, 32);
    EXPECT_EQ(place.textColor, c.textColor);
    EXPECT_EQ(place.backColor, c.backColor);
  }

  // The outer size is 22 + 42 per column by 38 + 32 per row, so 16 cells give 652 by 102. The
  // window is centred, (1280 - 652) / 2 = 314, and a negative result becomes 0.
  const struct {
    int count, screenWidth, screenHeight;
    int width, height, left, top;
  } windows[] = {
      {1, 1280, 1024, 64, 70, 608, 477},     {15, 1280, 1024, 652, 70, 314, 477},  // one full row
      {16, 1280, 1024, 652, 102, 314, 461},   // a second row with one cell
      {255, 1280, 1024, 652, 582, 314, 221},  // 17 rows of 15
      {15, 1281, 1025, 652, 70, 314, 477},    // the odd pixel is truncated
      {255, 640, 480, 652, 582, 0, 0},        // larger than the screen: at its corner
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.count);
    const PinyinPopupPlace place = PinyinPopupPlacement(w.count, w.screenWidth, w.screenHeight);
    EXPECT_EQ(place.outerWidth, w.width);
    EXPECT_EQ(place.outerHeight, w.height);
    EXPECT_EQ(place.left, w.left);
    EXPECT_EQ(place.top, w.top);
  }
}

// A caption needs exactly one CR LF to give a character; the reading before it may be empty.
TEST(PinyinPopup, SpokenCharacterOfACaption) {
  EXPECT_EQ(SpokenCharacter(Utf8ToGbk("hǎo\r\n好")), Utf8ToGbk("好"));
  EXPECT_EQ(SpokenCharacter(Utf8ToGbk("\r\n，")), Utf8ToGbk("，"));
  EXPECT_EQ(SpokenCharacter(Utf8ToGbk("好")), std::nullopt);
  EXPECT_EQ(SpokenCharacter(Utf8ToGbk("a\r\nb\r\nc")), std::nullopt);
}

}  // namespace
}  // namespace mz
