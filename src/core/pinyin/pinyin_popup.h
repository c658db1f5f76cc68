#pragma once
// The rules of PinyinPopup: which cells a text gives, where each cell and the window go, and which
// character a cell reads aloud. The window only places what these compute.
//
// Units: the popup shows the text's characters after the full-width conversion (ToFullWidth of
// core/text/encoding.h), one cell each, cut at character boundaries; line ends and other control
// characters are not shown. Each cell's caption is its first reading in the text (by words, as
// FirstReadingsInText of pinyin_table.h gives it; empty when the pinyin table does not know the
// character), "\r\n", then the character: 行 reads háng in 银行 and xíng in 行走.
//
// Geometry in pixels: cell n (0-based) stands in column n % 15 and row n / 15 at
// left = col * 42 + 8, top = row * 32 + 8, 42 wide and 32 high; the window's outer size is
// min(count, 15) * 42 + 22 by ceil(count / 15) * 32 + 38, centred on the screen (15 cells give
// 652 x 70, 16 give 652 x 102). Colours are 0x00BBGGRR numbers: rows 0, 2, 4, ... black on white,
// rows 1, 3, 5, ... white on blue.

#include <optional>
#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

inline constexpr int kMaxPinyinCells = 255;
inline constexpr int kPinyinColumns = 15;
inline constexpr int kPinyinCellWidth = 42;
inline constexpr int kPinyinCellHeight = 32;

struct PinyinCell {
  Gbk character;  // one character of the full-width text
  Gbk reading;    // its first reading in the text, empty when unknown
  Gbk caption;    // reading + "\r\n" + character
};

struct PinyinCells {
  std::vector<PinyinCell> cells;  // at most kMaxPinyinCells
  bool truncated = false;         // the text had more characters; only the first 255 are here
};

// The cells of `text` (GBK, converted to its full-width form here). No cell for an empty text or
// one of control characters only ("无内容" for the caller to show).
// "a好" -> {"" "\r\n" "ａ"}, {"hǎo" "\r\n" "好"}.
[[nodiscard]] PinyinCells BuildPinyinCells(std::string_view text);

struct PinyinCellPlace {
  int left = 0;
  int top = 0;
  int width = kPinyinCellWidth;
  int height = kPinyinCellHeight;
  int textColor = 0;  // 0x00BBGGRR
  int backColor = 0;
};

// Place and colours of cell `index` (0-based). REQUIRES: index >= 0.
[[nodiscard]] PinyinCellPlace PinyinCellPlacement(int index);

struct PinyinPopupPlace {
  int outerWidth = 0;  // title bar and borders included
  int outerHeight = 0;
  int left = 0;  // of the outer frame, relative to the screen's top left corner
  int top = 0;
};

// The window for `cellCount` cells (1..255) on a screen of the given size: centred, the
// difference halved and truncated; a window larger than the screen starts at its edge (0), so
// that its title bar can always be reached.
[[nodiscard]] PinyinPopupPlace PinyinPopupPlacement(int cellCount, int screenWidth,
                                                    int screenHeight);

// The character a cell's caption reads aloud: the caption split at "\r\n" must give exactly two
// parts, and the second is the character. "hǎo\r\n好" -> "好"; "好" -> nullopt.
[[nodiscard]] std::optional<Gbk> SpokenCharacter(std::string_view caption);

}  // namespace mz
