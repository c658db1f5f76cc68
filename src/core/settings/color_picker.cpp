/*
 * Computes what a colour picker shows from box texts, caller presets and the pointer position,
 * with no state kept between calls. Numbers hold red in the lowest byte while web text puts red
 * first, so conversion in either direction goes through ColorToWebText or WebTextToColor.
 */
#include "core/settings/color_picker.h"

#include <cstdio>

#include "core/display/colors.h"

namespace mz {

std::array<std::int32_t, 5> PickerPresets(const GivenPresets& given) {
  std::array<std::int32_t, 5> presets = kDefaultPresets;
  for (std::size_t i = 0; i < presets.size(); ++i) {
    if (given[i] && *given[i] <= kMaxColorNumber) presets[i] = *given[i];
  }
  return presets;
}

PickerPosition PickerPlacement(int mouseX, int mouseY, int screenLeft, int screenTop,
                               int screenHeight, int width, int height) {
  PickerPosition position;
  position.left = mouseX - width;
  if (position.left < screenLeft + 50) position.left = screenLeft + 50;
  const int screenBottom = screenTop + screenHeight;
  // On a screen 1080 high from top 0 with a window 300 high, a pointer at 700 leaves 380, at least
  // the 330 needed, so top is 700; at 800 only 280 is left and top becomes 750.
  position.top = screenBottom - mouseY >= height + 30 ? mouseY : screenBottom - height - 30;
  return position;
}

PickerChannels RefreshFromNumber(std::string_view numberText) {
  // Unsigned, so that the right shifts below bring in zeros instead of a sign bit.
  const auto bits = static_cast<std::uint32_t>(ToInt(numberText));
  PickerChannels shown;
  shown.webText = ColorToWebText(static_cast<std::int32_t>(bits));
  shown.red = static_cast<int>(bits & 0xFFU);
  shown.green = static_cast<int>((bits >> 8) & 0xFFU);
  shown.blue = static_cast<int>((bits >> 16) & 0xFFU);
  shown.color = static_cast<std::int32_t>(bits & 0xFFFFFFU);
  return shown;
}

Gbk ClampChannel(std::string_view channelText) {
  return ToInt(channelText) >= 256 ? Gbk("255") : Gbk(channelText);
}

Gbk ClampColorNumber(std::string_view numberText) {
  return ToInt(numberText) > kMaxColorNumber ? DecimalText(kMaxColorNumber) : Gbk(numberText);
}

std::int32_t RecomposeFromChannels(std::string_view red, std::string_view green,
                                   std::string_view blue) {
  Gbk web = "#";
  for (const std::string_view channel : {red, green, blue}) {
    char digits[16];
    // The 2 is a minimum width, not a cut: 5 gives "05" but 256 gives "100".
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(ToInt(channel)));
    web += digits;
  }
  return WebTextToColor(web);
}

std::optional<std::int32_t> ApplyWebColor(std::string_view webText) {
  if (webText.size() != 7 || webText.front() != '#') return std::nullopt;
  return WebTextToColor(webText);
}

}  // namespace mz
