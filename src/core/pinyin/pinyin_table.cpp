/*
 * Finds a character's readings by binary search in a constant table keyed by its two GBK bytes.
 * PinyinReadings splits the entry found and converts it to GBK; PinyinReading picks one from that
 * list, which is rebuilt on each call.
 */
#include "core/pinyin/pinyin_table.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/text/encoding.h"

namespace mz {
namespace {

struct Entry {
  std::uint16_t code;    // GBK lead << 8 | trail
  const char* readings;  // UTF-8, separated by one space
};

constexpr Entry kTable[] = {
#include "resources/tables/pinyin_table.inc"
};

// Equal codes fail too: the search in Find would reach only the first of them.
constexpr bool IsSorted() {
  for (std::size_t i = 1; i < std::size(kTable); ++i) {
    if (kTable[i - 1].code >= kTable[i].code) return false;
  }
  return true;
}
static_assert(IsSorted(), "the pinyin table must be sorted by GBK code");

const char* Find(std::string_view character) {
  // Two single-byte characters also make two bytes, so the size alone does not decide.
  if (character.size() != 2 || CharSize(character, 0) != 2) return nullptr;
  // Without the unsigned casts a signed char of 0x80 or more would spoil the code; bytes B0 A1
  // give 0xB0A1.
  const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(character[0]) << 8 |
                                               static_cast<unsigned char>(character[1]));
  const Entry* hit =
      std::lower_bound(std::begin(kTable), std::end(kTable), code,
                       [](const Entry& entry, std::uint16_t value) { return entry.code < value; });
  // lower_bound may stop at a greater code, hence the equality test.
  return hit != std::end(kTable) && hit->code == code ? hit->readings : nullptr;
}

}  // namespace

std::vector<Gbk> PinyinReadings(std::string_view character) {
  const char* readings = Find(character);
  if (readings == nullptr) return {};
  std::vector<Gbk> out;
  std::string_view rest(readings);
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    out.push_back(Utf8ToGbk(rest.substr(0, space)));
    // The last reading has no space after it; npos + 1 would wrap to 0 and repeat it forever.
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return out;
}

Gbk PinyinReading(std::string_view character, int n) {
  if (n < 1) return {};
  std::vector<Gbk> readings = PinyinReadings(character);
  return static_cast<std::size_t>(n) <= readings.size() ? std::move(readings[n - 1]) : Gbk();
}

}  // namespace mz
