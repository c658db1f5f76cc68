#pragma once
// The rules of the settings window's display page ("常规"): the display style as the page's
// boxes show it, and the style that OK makes of them.

#include <string_view>

#include "core/config/display_style.h"
#include "core/text/gbk.h"

namespace mz {

// The page's values as its controls hold them.
struct DisplayPageValues {
  int backColor = 0;  // 颜色选择器_常规_背景色
  int fontColor = 0;  // 颜色选择器_常规_文本颜色
  // 字体预览标签: font name, size and bold flag.
  Gbk fontName;
  int fontSize = 0;
  bool bold = false;
  Gbk lineSpacing;         // 编辑框_常规_行间距
  int backRepeat = 0;      // 组合框_常规_背景重复, the item index
  bool backFixed = false;  // 选择框_常规_背景固定
  Gbk backImage;           // 编辑框_常规_背景图片
  Gbk scrollSpeed;         // 编辑框_常规_滚屏速度

  bool operator==(const DisplayPageValues&) const = default;
};

// The page for `style`; the scroll box shows `storedScrollSpeed` (ProgramConfig "显示区"/
// "滚动速度", default "150") and the spacing box the shortest text of lineSpacing (1.5 -> "1.5").
// The preview is bold for bold and extra bold (the weights the font dialog shows as bold).
[[nodiscard]] DisplayPageValues DisplayPageFromStyle(const DisplayStyle& style,
                                                     std::string_view storedScrollSpeed);

// The number box OK refuses, the first of them in the page's order. The line spacing must be a
// decimal number above 0 ("1.5", "2", ".8"; not "abc", "1,5", "0" or "2em"); the scroll interval
// a whole number of milliseconds above 0. Spaces around either are allowed. Such values would
// collapse every chapter into one line or make the page scroll without pause.
enum class DisplayPageError { None, LineSpacing, ScrollSpeed };
[[nodiscard]] DisplayPageError CheckDisplayPage(const DisplayPageValues& page);

// The message for a refused box, naming it (GBK); empty for None.
// LineSpacing -> "“行间距”必须是大于0的数字，例如 1.5！"
[[nodiscard]] Gbk DisplayPageErrorMessage(DisplayPageError error);

// The style OK makes of the page, from the style `before` it was shown. The two number boxes are
// read by the platform's rules (a text without leading digits gives 0). The weight stays as it was
// while the preview's bold flag is the one the page started with (so "lighter" and "bolder" survive
// an OK that did not touch the font); a changed flag gives bold (1) or normal (0).
[[nodiscard]] DisplayStyle StyleFromDisplayPage(const DisplayStyle& before,
                                                const DisplayPageValues& page);

}  // namespace mz
