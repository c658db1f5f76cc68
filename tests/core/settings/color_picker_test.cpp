/*
 * Checks the arithmetic behind a colour picker, where a colour is one number with red in the
 * lowest byte. The cases go from number to channels, from channels or web text back to the number,
 * then to the preset slots and the window position. The functions are called with plain values,
 * and the tests share no state.
 */
#include "core/settings/color_picker.h"

#include <gtest/gtest.h>

#include "core/display/colors.h"

namespace mz {
namespace {

// Web text runs in the opposite byte order: 33023 is 0x0080FF and shows as #FF8000. Bits above the
// third byte are dropped, so -1 becomes 16777215.
TEST(ColorPicker, RefreshFromNumberSplitsTheChannels) {
  const struct {
    const char* number;
    PickerChannels shown;
  } cases[] = {
      {"16641761", {"#E1EEFD", 16641761, 225, 238, 253}},
      {"5", {"#050000", 5, 5, 0, 0}},
      {"33023", {"#FF8000", 33023, 255, 128, 0}},
      {"16777215", {"#FFFFFF", 16777215, 255, 255, 255}},
      {"", {"#000000", 0, 0, 0, 0}},
      {"abc", {"#000000", 0, 0, 0, 0}},
      {"16777216", {"#000000", 0, 0, 0, 0}},  // the highest byte is ignored
      {"-1", {"#FFFFFF", 16777215, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(RefreshFromNumber(c.number), c.shown);
  }
}

TEST(ColorPicker, ChannelsAndNumbersAreClamped) {
  const struct {
    const char* text;
    const char* channel;
    const char* number;
  } cases[] = {
      {"300", "255", "300"},
      {"256", "255", "256"},
      {"255", "255", "255"},
      {"5", "5", "5"},
      {"", "", ""},
      {"99999999", "255", "16777215"},
      {"16777216", "255", "16777215"},
      {"16777215", "255", "16777215"},
      {"9999999999", "255", "16777215"},  // beyond int: clamped as the largest value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The two limits differ: 300 is cut to 255 as a channel but stays 300 as a colour number.
    // Empty text stays empty instead of becoming 0.
    EXPECT_EQ(ClampChannel(c.text), c.channel);
    EXPECT_EQ(ClampColorNumber(c.text), c.number);
  }
}

TEST(ColorPicker, RecomposeAndWebColor) {
  EXPECT_EQ(RecomposeFromChannels("5", "0", "0"), 5);
  EXPECT_EQ(RecomposeFromChannels("255", "128", "0"), 33023);
  EXPECT_EQ(RecomposeFromChannels("225", "238", "253"), 16641761);
  EXPECT_EQ(RecomposeFromChannels("", "", ""), 0);
  EXPECT_EQ(RecomposeFromChannels("300", "0", "0"), 0);  // three digits: not a web colour

  EXPECT_EQ(ApplyWebColor("#FF8000"), 33023);
  EXPECT_EQ(ApplyWebColor("#e1eefd"), 16641761);
  EXPECT_EQ(ApplyWebColor("#FFF"), std::nullopt);
  EXPECT_EQ(ApplyWebColor("FF8000A"), std::nullopt);
  EXPECT_EQ(ApplyWebColor(""), std::nullopt);
  // Characters that are no hexadecimal digits count -1 each, as the number rule has it.
  EXPECT_EQ(ApplyWebColor("#00000G"), HexTextToNumber("0G0000"));
}

TEST(ColorPicker, PresetsTakeWhatIsGivenAndValid) {
  EXPECT_EQ(PickerPresets({}), kDefaultPresets);
  EXPECT_EQ(PickerPresets({std::nullopt, std::nullopt, 16641761}),
            (std::array<std::int32_t, 5>{255, 65280, 16641761, 0, 16777215}));
  // 16777216 is one above the largest colour, so slot 0 falls back to its default, as the absent
  // slot 2 does.
  EXPECT_EQ(PickerPresets({16777216, 1, std::nullopt, 16777215, 7}),
            (std::array<std::int32_t, 5>{255, 1, 16711680, 16777215, 7}));
}

TEST(ColorPicker, PlacementKeepsThePickerOnTheScreen) {
  const struct {
    const char* name;
    int mouseX, mouseY;
    PickerPosition position;
  } cases[] = {
      {"top right at the pointer", 700, 300, {412, 300}},
      {"near the left edge", 100, 300, {50, 300}},
      {"just room below", 700, 1024 - 214, {412, 810}},
      {"too close to the bottom", 700, 1000, {412, 1024 - 184 - 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picker's right edge goes to the pointer: 700 - 288 = 412. If that lies beyond the
    // screen's left edge, x becomes left + 50. The lowest y is top + height - 184 - 30, here 810.
    EXPECT_EQ(PickerPlacement(c.mouseX, c.mouseY, 0, 0, 1024, 288, 184), c.position);
  }
  // A second screen to the right and below: the same rule in its own edges.
  EXPECT_EQ(PickerPlacement(1300, 1900, 1280, 1024, 1024, 288, 184),
            (PickerPosition{1330, 2048 - 184 - 30}));
}

}  // namespace
}  // namespace mz
