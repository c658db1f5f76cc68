#include "core/pagination/title_search.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mz {

namespace {

// Calls visit(offset) for each offset in [0, text.size() - 1) where the bytes a, b stand, in
// increasing order, until visit returns false.
template <class Visit>
void ForEachPair(std::string_view text, unsigned char a, unsigned char b, Visit visit) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  for (; i + 17 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
    while (mask != 0) {
      if (!visit(i + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
      mask &= mask - 1;
    }
  }
#endif
  for (; i + 1 < n; ++i) {
    if (p[i] == a && p[i + 1] == b && !visit(i)) return;
  }
}

template <class Visit>
void ForEachByte(std::string_view text, unsigned char a, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const void* hit = std::memchr(text.data() + i, a, text.size() - i);
    if (hit == nullptr) return;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (!visit(i)) return;
    ++i;
  }
}

}  // namespace

std::vector<std::size_t> FindFirstOccurrences(std::string_view utf8Text,
                                              const std::vector<std::string>& needles) {
  std::vector<std::size_t> found(needles.size(), std::string_view::npos);
  // Needles by their first one (for a one-byte needle) or two bytes.
  std::map<std::string_view, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < needles.size(); ++i) {
    if (needles[i].empty()) continue;
    groups[std::string_view(needles[i]).substr(0, std::min<std::size_t>(needles[i].size(), 2))]
        .push_back(i);
  }
  for (const auto& [key, members] : groups) {
    std::unordered_map<std::string_view, std::vector<std::size_t>> byText;
    std::vector<std::size_t> lengths;
    for (const std::size_t i : members) {
      byText[needles[i]].push_back(i);
      lengths.push_back(needles[i].size());
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::size_t open = byText.size();
    auto visit = [&](std::size_t at) {
      for (const std::size_t len : lengths) {
        if (at + len > utf8Text.size()) break;
        const auto it = byText.find(utf8Text.substr(at, len));
        if (it == byText.end()) continue;
        for (const std::size_t i : it->second) found[i] = at;
        byText.erase(it);
        if (--open == 0) return false;
      }
      return true;
    };
    const auto a = static_cast<unsigned char>(key[0]);
    if (key.size() == 1) {
      ForEachByte(utf8Text, a, visit);
    } else {
      ForEachPair(utf8Text, a, static_cast<unsigned char>(key[1]), visit);
    }
  }
  return found;
}

}  // namespace mz
