/*
 * Converts GBK text between simplified and traditional by binary search in two compile-time tables
 * of code pairs. ConvertText picks the direction from a ConversionMode, which
 * ConversionModeFromSetting derives from the setting's words, and both directions share the
 * template Convert. That template overwrites characters in a copy of the text, so byte offsets
 * stay the same.
 */
#include "core/display/conversion.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/display/display_texts.h"

namespace mz {
namespace {

struct CodePair {
  std::uint16_t from;
  std::uint16_t to;
};

constexpr CodePair kToSimplified[] = {
#include "resources/tables/conversion_to_simplified.inc"
};
constexpr CodePair kToTraditional[] = {
#include "resources/tables/conversion_to_traditional.inc"
};

// std::lower_bound in Convert relies on this order; the strict comparison also rejects two entries
// for the same source code.
template <std::size_t N>
constexpr bool IsSorted(const CodePair (&pairs)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (pairs[i - 1].from >= pairs[i].from) return false;
  }
  return true;
}
static_assert(IsSorted(kToSimplified) && IsSorted(kToTraditional),
              "conversion tables must be sorted by source code");

template <std::size_t N>
Gbk Convert(std::string_view text, const CodePair (&pairs)[N]) {
  Gbk out(text);
  std::size_t i = 0;
  while (i < out.size()) {
    const int size = CharSize(out, i);
    if (size == 2) {
      // The first byte forms the high half, so bytes B0 A1 search for 0xB0A1; the unsigned char
      // casts keep bytes above 0x7F from being sign-extended.
      const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(out[i]) << 8 |
                                                   static_cast<unsigned char>(out[i + 1]));
      const CodePair* hit = std::lower_bound(
          std::begin(pairs), std::end(pairs), code,
          [](const CodePair& pair, std::uint16_t value) { return pair.from < value; });
      if (hit != std::end(pairs) && hit->from == code) {
        out[i] = static_cast<char>(hit->to >> 8);
        out[i + 1] = static_cast<char>(hit->to & 0xFF);
      }
    }
    // Stepping by whole characters keeps a second byte from being taken for the start of a
    // character.
    i += static_cast<std::size_t>(size);
  }
  return out;
}

}  // namespace

ConversionMode ConversionModeFromSetting(std::string_view value) {
  const Gbk word = RemoveSpaces(value);
  if (word == display_texts::ConversionSimplified()) return ConversionMode::Simplified;
  if (word == display_texts::ConversionTraditional()) return ConversionMode::Traditional;
  return ConversionMode::None;
}

Gbk ToSimplified(std::string_view text) { return Convert(text, kToSimplified); }
Gbk ToTraditional(std::string_view text) { return Convert(text, kToTraditional); }

Gbk ConvertText(std::string_view text, ConversionMode mode) {
  switch (mode) {
    case ConversionMode::Simplified:
      return ToSimplified(text);
    case ConversionMode::Traditional:
      return ToTraditional(text);
    case ConversionMode::None:
      break;
  }
  return Gbk(text);
}

}  // namespace mz
