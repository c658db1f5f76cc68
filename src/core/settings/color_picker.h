#pragma once
// The rules of the mini colour picker ("迷你颜色选择器"): the preset squares, where the window
// opens, and how its boxes refresh each other.
//
// Colours are colour numbers 0x00BBGGRR (red + green * 256 + blue * 65536; 0..16777215 valid).
// The colour number box is the place from which everything else is refreshed: the channels, the
// web colour "#RRGGBB" and the preview. Box texts are ASCII.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

inline constexpr std::int32_t kMaxColorNumber = 16777215;

// The five squares when the caller gives nothing: red 255, green 65280, blue 16711680, black 0,
// white 16777215.
inline constexpr std::array<std::int32_t, 5> kDefaultPresets = {255, 65280, 16711680, 0, 16777215};

// The presets shown: each given preset that is at most 16777215, else the default of its square.
// The background-colour caller gives only the third: {nullopt, nullopt, 16641761} -> {255, 65280,
// 16641761, 0, 16777215}.
using GivenPresets = std::array<std::optional<std::int32_t>, 5>;
[[nodiscard]] std::array<std::int32_t, 5> PickerPresets(const GivenPresets& given);

// Where the window's top left corner goes for the pointer at (`mouseX`, `mouseY`) on a screen
// whose top edge is at `screenTop` with height `screenHeight` (all in global pixels): the window's
// top right corner at the pointer, but its left edge at least 50 pixels from the screen's left edge
// `screenLeft`, and its bottom at least 30 pixels above the screen's bottom edge.
struct PickerPosition {
  int left = 0;
  int top = 0;
  bool operator==(const PickerPosition&) const = default;
};
[[nodiscard]] PickerPosition PickerPlacement(int mouseX, int mouseY, int screenLeft, int screenTop,
                                             int screenHeight, int width, int height);

// What RefreshFromNumber shows for the colour number box's text: the web colour, the preview's
// colour and the three channels (the lowest byte red, then green, then blue; the highest byte is
// ignored). "16641761" -> #E1EEFD, 225, 238, 253.
struct PickerChannels {
  Gbk webText;             // 编辑框_网页颜色
  std::int32_t color = 0;  // 颜色预览框: the number's red, green and blue
  int red = 0;             // 滑块条_红 and 编辑框_红
  int green = 0;
  int blue = 0;
  bool operator==(const PickerChannels&) const = default;
};
[[nodiscard]] PickerChannels RefreshFromNumber(std::string_view numberText);

// A channel box that lost the focus or got Enter: "255" when its text reads as 256 or more, else
// the text unchanged. "300" -> "255".
[[nodiscard]] Gbk ClampChannel(std::string_view channelText);

// The colour number box that lost the focus or got Enter: "16777215" when its text reads as more
// than that, else the text unchanged. "99999999" -> "16777215".
[[nodiscard]] Gbk ClampColorNumber(std::string_view numberText);

// The colour number of the three channel boxes: each box's value as two upper-case hexadecimal
// digits, put together as "#RRGGBB" and read by WebTextToColor. A value that takes more than two
// digits makes the text longer than 7 characters, which gives 0. ("5", "0", "0") -> 5.
[[nodiscard]] std::int32_t RecomposeFromChannels(std::string_view red, std::string_view green,
                                                 std::string_view blue);

// The colour number of a web colour box that lost the focus or got Enter: WebTextToColor of a
// text of exactly 7 bytes that starts with "#", else nullopt (the box keeps what was typed).
// "#FF8000" -> 33023.
[[nodiscard]] std::optional<std::int32_t> ApplyWebColor(std::string_view webText);

}  // namespace mz
