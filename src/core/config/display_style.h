#pragma once
// The display style of the reading view: font, colours, background picture, spacing and scrolling.

#include <string>

#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz {

class ProgramConfig;

// The font of a fresh installation: the Chinese sans-serif face a Linux desktop has (Debian and
// Ubuntu package it as fonts-wqy-microhei; where it is missing, fontconfig names the closest).
inline constexpr char kDefaultFontName[] = "WenQuanYi Micro Hei";
// The stored default of the reader's Windows origins, a bitmap font that Linux systems lack.
inline constexpr char kWindowsDefaultFontName[] = "Fixedsys";

struct DisplayStyle {
  Gbk fontName = kDefaultFontName;
  int fontSize = 16;         // CSS pixels
  int fontColor = 0;         // 0x00BBGGRR
  int fontWeight = 0;        // 0 normal, 1 bold, 2 bolder, 3 lighter
  int backColor = 16641761;  // 0x00BBGGRR (0xFDEEE1)
  Gbk backImage;             // picture path or URL, empty for none
  int backRepeat = 0;        // 0 no-repeat, 1 repeat, 2 repeat-x, 3 repeat-y
  bool backFixed = true;     // the background stays while the page scrolls
  float lineSpacing = 1.5F;  // line-height factor
  int scrollSpeed = 150;     // milliseconds between one-pixel auto-scroll steps

  bool operator==(const DisplayStyle&) const = default;
};

// The style from section "显示区" of the program configuration, with every fallback: an absent
// "字体", or the Windows default "Fixedsys" (any case) that every earlier start stored, gives
// kDefaultFontName; empty "字体大小", "背景颜色", "行间距", "滚动速度" give the default numbers; an
// unrecognised "字体效果" or repeat word gives 0; a "背景图片显示方式" that does not split at ","
// into exactly two items gives repeat 0 with a fixed background.
[[nodiscard]] DisplayStyle LoadDisplayStyle(const ProgramConfig& config);

// True when the tool bar's "加粗" button shows pressed for this style (bold or extra bold).
[[nodiscard]] bool IsBoldPressed(const DisplayStyle& style) noexcept;

// Writes the whole section "显示区" in the order 字体, 字体大小, 字体效果, 字体颜色, 背景图片,
// 背景颜色, 背景图片显示方式, 行间距, 滚动速度. The repeat index is stored by the word table
// 0 "重复", 1 "不重复", 2 "横向重复", 3 "纵向重复" (index 0, no repetition, is stored as "重复":
// stored files keep their meaning). Returns the first failure, if any. A value holding CR or LF
// (a picture path can) is refused and keeps its old line; the other keys are still written.
FileResult SaveDisplayStyle(const ProgramConfig& config, const DisplayStyle& style);

}  // namespace mz
