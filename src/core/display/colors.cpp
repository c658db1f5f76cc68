/*
 * Converts between colour numbers and "#RRGGBB" text. The number keeps red in its lowest byte
 * while the text puts red first, so WebTextToColor reverses the digit pairs and leaves the
 * arithmetic to HexTextToNumber.
 */
#include "core/display/colors.h"

#include <cstdio>

namespace mz {

Gbk ColorToWebText(std::int32_t color) {
  const auto bits = static_cast<std::uint32_t>(color);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", bits & 0xFFU, (bits >> 8) & 0xFFU,
                (bits >> 16) & 0xFFU);
  return text;
}

std::int32_t WebTextToColor(std::string_view text) {
  if (text.size() != 7) return 0;
  Gbk blueGreenRed;
  blueGreenRed.append(text.substr(5, 2));
  blueGreenRed.append(text.substr(3, 2));
  blueGreenRed.append(text.substr(1, 2));
  return HexTextToNumber(blueGreenRed);
}

std::int32_t HexTextToNumber(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    }
    // Unsigned arithmetic lets the -1 and any overflow wrap: "1G" gives 1 * 16 - 1 = 15.
    value = value * 16U + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace mz
