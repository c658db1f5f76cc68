/*
 * Follows a display style into the text and check boxes of a settings page and back. A style and a
 * separate scroll speed text fill the page, the test edits the page, and the result is merged with
 * the style from before, which supplies what the boxes cannot express. A separate check judges the
 * two number boxes and reports a single error.
 */
#include "core/settings/display_page.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

TEST(DisplayPage, ShowsTheStyleAndOkWithoutChangesKeepsIt) {
  for (int weight = 0; weight <= 3; ++weight) {
    SCOPED_TRACE(weight);
    DisplayStyle style;
    style.fontWeight = weight;
    style.backImage = "/pictures/paper.jpg";
    style.backRepeat = 2;
    const DisplayPageValues page = DisplayPageFromStyle(style, "150");
    // Four weights share one check box: 1 and 2 show as bold, 0 and 3 do not. The box alone cannot
    // restore the weight, so the earlier style is passed in again and its weight stays while the
    // box is unchanged.
    EXPECT_EQ(page.bold, weight == 1 || weight == 2);
    EXPECT_EQ(page.lineSpacing, "1.5");
    EXPECT_EQ(page.scrollSpeed, "150");
    EXPECT_EQ(StyleFromDisplayPage(style, page), style);  // "lighter" stays lighter
  }
}

TEST(DisplayPage, OkTakesTheBoxesByThePlatformNumberRules) {
  DisplayStyle before;
  before.fontWeight = 3;
  DisplayPageValues page = DisplayPageFromStyle(before, "150");
  page.bold = true;  // the font dialog made it bold
  page.fontName = "Noto Serif CJK SC";
  page.fontSize = 20;
  page.fontColor = 255;
  page.backColor = 0;
  // The conversion reads a leading number and ignores the rest, so this gives 2.25, and text
  // without a number gives 0. It does not refuse such input; CheckDisplayPage does.
  page.lineSpacing = "2.25em";
  page.scrollSpeed = "abc";
  page.backRepeat = 1;
  page.backFixed = false;
  page.backImage = "";
  const DisplayStyle style = StyleFromDisplayPage(before, page);
  EXPECT_EQ(style.fontWeight, 1);
  EXPECT_EQ(style.fontName, "Noto Serif CJK SC");
  EXPECT_EQ(style.fontSize, 20);
  EXPECT_EQ(style.fontColor, 255);
  EXPECT_EQ(style.backColor, 0);
  EXPECT_FLOAT_EQ(style.lineSpacing, 2.25F);
  EXPECT_EQ(style.scrollSpeed, 0);
  EXPECT_EQ(style.backRepeat, 1);
  EXPECT_FALSE(style.backFixed);
  EXPECT_EQ(style.backImage, "");

  page.bold = false;  // bolder shown bold, then made normal
  before.fontWeight = 2;
  // The weight changes only because the box now differs from what weight 2 shows; a weight of 3
  // with the box clear would stay 3.
  EXPECT_EQ(StyleFromDisplayPage(before, page).fontWeight, 0);
}

TEST(DisplayPage, OkRefusesANumberBoxThatHoldsNoPositiveNumber) {
  const struct {
    const char* spacing;
    const char* speed;
    DisplayPageError error;
  } cases[] = {
      {"1.5", "150", DisplayPageError::None},
      {"2", "1", DisplayPageError::None},
      {".8", "0150", DisplayPageError::None},
      {" 1.25　", " 80 ", DisplayPageError::None},  // spaces around, also a full-width one
      {"abc", "150", DisplayPageError::LineSpacing},
      {"", "150", DisplayPageError::LineSpacing},
      {"0", "150", DisplayPageError::LineSpacing},
      {"0.0", "150", DisplayPageError::LineSpacing},
      {"-1", "150", DisplayPageError::LineSpacing},
      {"1,5", "150", DisplayPageError::LineSpacing},
      {"2em", "150", DisplayPageError::LineSpacing},
      {"1.2.3", "150", DisplayPageError::LineSpacing},
      {".", "150", DisplayPageError::LineSpacing},
      {"1e5", "150", DisplayPageError::LineSpacing},
      // Too small or too large for the style's number.
      {"0.0000000000000000000000000000000000000000000001", "150", DisplayPageError::LineSpacing},
      {"1000000000000000000000000000000000000000", "150", DisplayPageError::LineSpacing},
      {"1.5", "", DisplayPageError::ScrollSpeed},
      {"1.5", "0", DisplayPageError::ScrollSpeed},
      {"1.5", "abc", DisplayPageError::ScrollSpeed},
      {"1.5", "1.5", DisplayPageError::ScrollSpeed},
      {"1.5", "-20", DisplayPageError::ScrollSpeed},
      // The spacing box comes first.
      {"x", "", DisplayPageError::LineSpacing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spacing) + " / " + c.speed);
    // The page holds GBK text, so the UTF-8 literals are converted first; the full-width space in
    // the table has different bytes in the two encodings. The default style only fills the other
    // boxes, and its line spacing is overwritten next.
    DisplayPageValues page = DisplayPageFromStyle(DisplayStyle{}, Utf8ToGbk(c.speed));
    page.lineSpacing = Utf8ToGbk(c.spacing);
    EXPECT_EQ(CheckDisplayPage(page), c.error);
  }
}

}  // namespace
}  // namespace mz
