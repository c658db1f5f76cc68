#include "core/settings/display_page.h"

namespace mz {

DisplayPageValues DisplayPageFromStyle(const DisplayStyle& style,
                                       std::string_view storedScrollSpeed) {
  DisplayPageValues page;
  page.backColor = style.backColor;
  page.fontColor = style.fontColor;
  page.fontName = style.fontName;
  page.fontSize = style.fontSize;
  page.bold = IsBoldPressed(style);
  page.lineSpacing = ShortestText(style.lineSpacing);
  page.backRepeat = style.backRepeat;
  page.backFixed = style.backFixed;
  page.backImage = style.backImage;
  page.scrollSpeed = Gbk(storedScrollSpeed);
  return page;
}

DisplayStyle StyleFromDisplayPage(const DisplayStyle& before, const DisplayPageValues& page) {
  DisplayStyle style = before;
  style.lineSpacing = static_cast<float>(ToNumber(page.lineSpacing));
  style.fontName = page.fontName;
  style.fontSize = page.fontSize;
  style.fontColor = page.fontColor;
  if (page.bold != IsBoldPressed(before)) style.fontWeight = page.bold ? 1 : 0;
  style.backColor = page.backColor;
  style.backImage = page.backImage;
  style.backRepeat = page.backRepeat;
  style.backFixed = page.backFixed;
  style.scrollSpeed = ToInt(page.scrollSpeed);
  return style;
}

}  // namespace mz
