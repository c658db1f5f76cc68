#include "core/display/page_colors.h"

#include <algorithm>
#include <cmath>

namespace mz {
namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;
constexpr int kRed = 0x0000FF;
// How far the section rows of the contents page are tinted towards the text colour.
constexpr double kCellTint = 0.08;

int Channel(int color, int shift) { return (color >> shift) & 0xFF; }

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int color) {
  return 0.2126 * Linear(Channel(color, 0)) + 0.7152 * Linear(Channel(color, 8)) +
         0.0722 * Linear(Channel(color, 16));
}

// `from` moved the share `t` (0..1) of the way to `to`, channel by channel.
int Mix(int from, int to, double t) {
  int out = 0;
  for (const int shift : {0, 8, 16}) {
    const double a = Channel(from, shift);
    const double b = Channel(to, shift);
    out |= static_cast<int>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

}  // namespace

double ContrastRatio(int a, int b) {
  const double la = Luminance(a & kWhite);
  const double lb = Luminance(b & kWhite);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int ReadableOn(int color, int back) {
  color &= kWhite;
  if (ContrastRatio(color, back) >= kReadableContrast) return color;
  const int target = ContrastRatio(kBlack, back) >= ContrastRatio(kWhite, back) ? kBlack : kWhite;
  // The luminance moves steadily towards the target's, so the contrast grows with t once it has
  // passed the background's: the least t that reaches the ratio is found by halving.
  double low = 0;
  double high = 1;
  for (int step = 0; step < 20; ++step) {
    const double mid = (low + high) / 2;
    (ContrastRatio(Mix(color, target, mid), back) >= kReadableContrast ? high : low) = mid;
  }
  return Mix(color, target, high);
}

PageColors PageColorsFor(int text, int back) {
  PageColors colors;
  colors.text = text & kWhite;
  colors.back = back & kWhite;
  colors.link = ReadableOn(colors.text, colors.back);
  colors.hover = ReadableOn(kRed, colors.back);
  colors.dark = Luminance(colors.back) < Luminance(colors.text);
  colors.cell = colors.back;
  for (double tint = kCellTint; tint > 0.01; tint /= 2) {
    const int cell = Mix(colors.back, colors.text, tint);
    if (ContrastRatio(colors.link, cell) >= kReadableContrast) {
      colors.cell = cell;
      break;
    }
  }
  return colors;
}

DisplayStyle StyleInForce(const DisplayStyle& day, bool night, const NightColors& palette) {
  if (!night) return day;
  DisplayStyle style = day;
  style.fontColor = palette.fontColor;
  style.backColor = palette.backColor;
  style.backImage.clear();
  return style;
}

DisplayStyle StyleInForce(const DisplayStyle& day, const ProgramConfig& config) {
  return StyleInForce(day, config.NightMode(), config.NightPalette());
}

}  // namespace mz
