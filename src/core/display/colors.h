#pragma once
// Colour numbers and their web form.
//
// A colour number is 0x00BBGGRR: red + green * 256 + blue * 65536 (red in the lowest byte). Its
// web form is "#RRGGBB" with upper-case hexadecimal digits.

#include <cstdint>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// "#RRGGBB" of a colour number; the highest byte is ignored.
// 16641761 -> "#E1EEFD", 255 -> "#FF0000", 0x0A0B0C -> "#0C0B0A", 0 -> "#000000".
[[nodiscard]] Gbk ColorToWebText(std::int32_t color);

// The colour number of a "#RRGGBB" text. A text that is not exactly 7 bytes long gives 0; the
// first byte is not examined; the six others go through HexTextToNumber as BBGGRR.
// "#FFFFFF" -> 16777215, "#E1EEFD" -> 16641761, "#FFF" -> 0.
[[nodiscard]] std::int32_t WebTextToColor(std::string_view text);

// Hexadecimal value of a text, letters in either case. Each byte adds its digit value, and a byte
// that is no hexadecimal digit adds -1: value = value * 16 + digit, byte by byte. The arithmetic
// wraps at 32 bits. "FF" -> 255, "e1eefd" -> 14806781, "" -> 0, "G" -> -1.
[[nodiscard]] std::int32_t HexTextToNumber(std::string_view text);

}  // namespace mz
