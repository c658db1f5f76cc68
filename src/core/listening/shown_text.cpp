/*
 * Maps places between a page's display bytes and the text the view shows. The constructor walks
 * the bytes once and records for each shown character its first byte, first UTF-16 unit and place
 * in the UTF-8 text. All three grow along the list, so both directions are binary searches in it.
 */
#include "core/listening/shown_text.h"

#include <algorithm>

#include "core/display/display_texts.h"
#include "core/text/encoding.h"
#include "core/text/gbk.h"

namespace mz {
namespace {

// UTF-16 units of a UTF-8 text: two for each four-byte sequence, one for any other.
int Utf16Units(std::string_view utf8) {
  int units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Continuation bytes add nothing; the lead byte alone decides the count for its character.
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

ShownText::ShownText(std::string_view displayText) : size_(displayText.size()) {
  const std::string_view spaceMark = display_texts::SpaceMark();
  std::size_t i = 0;
  while (i < displayText.size()) {
    const char c = displayText[i];
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    // Recorded before anything is appended, so the entry holds where the character starts. Line
    // ends get no entry, and lookups at their bytes move on to the next shown character.
    characters_.push_back({i, units_, shown_.size()});
    if (displayText.substr(i, spaceMark.size()) == spaceMark) {
      shown_ += ' ';
      ++units_;
      i += spaceMark.size();
      continue;
    }
    if (c == '"') {
      shown_ += '\'';
      ++units_;
      ++i;
      continue;
    }
    const auto size = static_cast<std::size_t>(CharSize(displayText, i));
    const std::string utf8 = GbkToUtf8(displayText.substr(i, size));
    shown_ += utf8;
    units_ += Utf16Units(utf8);
    i += size;
  }
}

std::size_t ShownText::FirstAtOrAfter(std::size_t offset) const {
  return static_cast<std::size_t>(
      std::lower_bound(characters_.begin(), characters_.end(), offset,
                       [](const Character& ch, std::size_t o) { return ch.byte < o; }) -
      characters_.begin());
}

ShownRange ShownText::Range(std::size_t offset, std::size_t length) const {
  const std::size_t first = FirstAtOrAfter(offset);
  // For "甲。\r\n乙", Range(0, 4) ends at 乙, byte 6 and unit 2, which gives length 2; the line end
  // adds nothing.
  const std::size_t end = FirstAtOrAfter(offset + length);
  ShownRange range;
  const auto unitAt = [this](std::size_t k) {
    return k < characters_.size() ? characters_[k].unit : units_;
  };
  const auto utf8At = [this](std::size_t k) {
    return k < characters_.size() ? characters_[k].utf8 : shown_.size();
  };
  range.start = unitAt(first);
  range.length = unitAt(end) - range.start;
  range.text = shown_.substr(utf8At(first), utf8At(end) - utf8At(first));
  return range;
}

std::size_t ShownText::ByteOffset(int unit) const {
  if (characters_.empty() || unit >= units_) return size_;
  // The character before the first one that starts after the unit is the one that holds it.
  const auto after = std::upper_bound(characters_.begin(), characters_.end(), unit,
                                      [](int u, const Character& ch) { return u < ch.unit; });
  return after == characters_.begin() ? characters_.front().byte : (after - 1)->byte;
}

}  // namespace mz
