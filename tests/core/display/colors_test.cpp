/*
 * Checks the conversions between 32-bit color numbers, which keep red in the lowest byte, and web
 * texts, which write red first, together with the lenient reader of hex digits.
 */
#include "core/display/colors.h"

#include <gtest/gtest.h>

namespace mz {
namespace {

TEST(Colors, WebTextOfColorNumbers) {
  const struct {
    std::int32_t color;
    const char* text;
  } cases[] = {
      {16641761, "#E1EEFD"}, {255, "#FF0000"},        {0x0A0B0C, "#0C0B0A"},
      {0, "#000000"},        {0x7F0A0B0C, "#0C0B0A"}, {-1, "#FFFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(ColorToWebText(c.color), c.text);
  }
}

TEST(Colors, ColorNumbersOfWebTexts) {
  // A text shorter or longer than seven characters gives 0, but the first character is not
  // checked: "x000010" reads as blue 0x10, so 0x100000.
  const struct {
    const char* text;
    std::int32_t color;
  } cases[] = {
      {"#FFFFFF", 16777215}, {"#E1EEFD", 16641761}, {"#FFF", 0},     {"#0C0B0A", 0x0A0B0C},
      {"#e1eefd", 16641761}, {"x000010", 0x100000}, {"#FFFFFFF", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WebTextToColor(c.text), c.color);
  }
  EXPECT_EQ(ColorToWebText(WebTextToColor("#0C0B0A")), "#0C0B0A");
}

TEST(Colors, HexTextToNumber) {
  // A wrong digit adds -1 instead of stopping: "1G" gives 1 * 16 - 1 = 15. Eight digits reach the
  // sign bit, so "FFFFFFFF" is -1.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"FF", 255}, {"e1eefd", 14806781}, {"", 0},
      {"0", 0},    {"10", 16},           {"G", -1},
      {"1G", 15},  {"FFFFFFFF", -1},     {"7FFFFFFF", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexTextToNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace mz
