/*
 * Carries a display style into editable page values and back, with a check of the two number boxes
 * in between. StyleFromDisplayPage converts whatever text it is given, so a caller that wants bad
 * input refused runs CheckDisplayPage first and shows the text of DisplayPageErrorMessage.
 */
#include "core/settings/display_page.h"

#include <cmath>

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point among them, and at least one digit.
bool IsDecimal(std::string_view text) {
  // For ".8" the point is taken once and the 8 sets digit, so it passes; "1.2.3" stops at its
  // second point, and "." ends with digit still false.
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool IsWholeNumber(std::string_view text) {
  // The loop alone would accept an empty text, since no character in it fails.
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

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
  // The box gets the stored text itself; style.scrollSpeed is not consulted here.
  page.scrollSpeed = Gbk(storedScrollSpeed);
  return page;
}

DisplayStyle StyleFromDisplayPage(const DisplayStyle& before, const DisplayPageValues& page) {
  // Starting from a copy keeps each field that the page does not set, and the old fontWeight when
  // the bold flag is unchanged.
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

DisplayPageError CheckDisplayPage(const DisplayPageValues& page) {
  const Gbk spacing = Trim(page.lineSpacing);
  // The value as the style keeps it: a number too small or too large for it is no spacing.
  const auto stored = static_cast<float>(ToNumber(spacing));
  // The negated comparison also refuses NaN, which a plain "stored <= 0" would let through.
  if (!IsDecimal(spacing) || !(stored > 0.0F) || !std::isfinite(stored))
    return DisplayPageError::LineSpacing;
  const Gbk speed = Trim(page.scrollSpeed);
  // The digit test already refuses signs and points, such as "-5" or "1.5"; the value test is
  // there for texts such as "0" that consist of digits but give no interval.
  if (!IsWholeNumber(speed) || ToInt(speed) <= 0) return DisplayPageError::ScrollSpeed;
  return DisplayPageError::None;
}

Gbk DisplayPageErrorMessage(DisplayPageError error) {
  switch (error) {
    case DisplayPageError::LineSpacing:
      return "“行间距”必须是大于0的数字，例如 1.5！"_gbk;
    case DisplayPageError::ScrollSpeed:
      return "“自动滚屏时间间隔”必须是大于0的整数（毫秒），例如 150！"_gbk;
    case DisplayPageError::None:
      break;
  }
  return {};
}

}  // namespace mz
