#include "core/text/gbk.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mz {
namespace {

constexpr bool IsLead(unsigned char c) noexcept { return c >= 0x81 && c <= 0xFE; }
constexpr bool IsTrail(unsigned char c) noexcept { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
constexpr bool IsDigitByte(unsigned char c) noexcept { return c >= 0x30 && c <= 0x39; }

constexpr unsigned char LowerAscii(unsigned char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool SameBytesNoCase(const char* a, const char* b, std::size_t n) noexcept {
  for (std::size_t k = 0; k < n; ++k) {
    if (LowerAscii(static_cast<unsigned char>(a[k])) !=
        LowerAscii(static_cast<unsigned char>(b[k])))
      return false;
  }
  return true;
}

// Finds aligned hits left to right; each search goes on from where the last one stopped, so a
// whole scan over a text is linear apart from the byte comparisons.
class AlignedSearch {
 public:
  AlignedSearch(std::string_view text, std::string_view needle, bool noCase) noexcept
      : text_(text), needle_(needle), noCase_(noCase), cursor_(text) {}

  // 0-based offset of the first aligned hit at or after 0-based `start`, or npos. `start` must not
  // be below the start of an earlier call.
  std::size_t Next(std::size_t start) noexcept {
    if (needle_.empty() || needle_.size() > text_.size()) return std::string_view::npos;
    std::size_t from = cursor_.AdvanceTo(start);
    if (!noCase_) {
      while (from + needle_.size() <= text_.size()) {
        const std::size_t hit = text_.find(needle_, from);
        if (hit == std::string_view::npos) return hit;
        const std::size_t boundary = cursor_.AdvanceTo(hit);
        if (boundary == hit) return hit;
        from = boundary;  // the hit began inside a character: go on from the next boundary
      }
      return std::string_view::npos;
    }
    for (std::size_t i = from; i + needle_.size() <= text_.size();
         i += static_cast<std::size_t>(CharSize(text_, i))) {
      if (SameBytesNoCase(text_.data() + i, needle_.data(), needle_.size())) {
        cursor_.AdvanceTo(i);
        return i;
      }
    }
    return std::string_view::npos;
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  bool noCase_;
  BoundaryCursor cursor_;
};

std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t start,
                        bool noCase) noexcept {
  return AlignedSearch(text, needle, noCase).Next(start);
}

std::size_t StartOffset(int from) noexcept {
  return from <= 1 ? 0 : static_cast<std::size_t>(from - 1);
}

int ToPosition(std::size_t offset) noexcept {
  return offset == std::string_view::npos ? kNone : static_cast<int>(offset) + 1;
}

Gbk ReplaceImpl(std::string_view text, std::string_view from, std::string_view to, bool noCase) {
  if (from.empty()) return Gbk(text);
  Gbk out;
  out.reserve(text.size());
  std::size_t done = 0;
  AlignedSearch search(text, from, noCase);
  for (std::size_t hit = search.Next(0); hit != std::string_view::npos; hit = search.Next(done)) {
    out.append(text.substr(done, hit - done));
    out.append(to);
    done = hit + from.size();
  }
  out.append(text.substr(done));
  return out;
}

bool IsSpaceAt(std::string_view text, std::size_t i) noexcept {
  return text[i] == ' ' || text.substr(i, 2) == kFullWidthSpace;
}

}  // namespace

std::size_t BoundaryCursor::AdvanceTo(std::size_t offset) noexcept {
  if (offset > pos_ + kResyncDistance && offset <= text_.size()) Resync(offset);
  while (pos_ < offset && pos_ < text_.size()) {
    pos_ += static_cast<std::size_t>(CharSize(text_, pos_));
  }
  return pos_;
}

// A byte below 0x30 is never part of a multi-byte character (trail bytes are 0x40 and up, the
// digits of a four-byte form 0x30..0x39), so the byte after it starts a character. Jumping to the
// last such byte before `offset` (a line end, usually) keeps long forward moves short.
void BoundaryCursor::Resync(std::size_t offset) noexcept {
  for (std::size_t j = offset; j > pos_; --j) {
    if (static_cast<unsigned char>(text_[j - 1]) < 0x30) {
      pos_ = j;
      return;
    }
    if (offset - j > 4096) return;  // no line end near: walk instead
  }
}

namespace {

// The pairs from `i` on, one byte at a time.
std::size_t FindBytePairByByte(const unsigned char* p, std::size_t n, std::size_t i,
                               unsigned char a, unsigned char b) noexcept {
  for (; i + 1 < n; ++i) {
    if (p[i] == a && p[i + 1] == b) return i;
  }
  return std::string_view::npos;
}

#if defined(__x86_64__)
// Thirty-two bytes at a time, where the processor has AVX2.
[[gnu::target("avx2")]] std::size_t FindBytePairAvx2(std::string_view text, std::size_t i,
                                                     unsigned char a, unsigned char b) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
  for (; i + 33 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
    const auto mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return FindBytePairByByte(p, n, i, a, b);
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

std::size_t FindBytePair(std::string_view text, std::size_t from, unsigned char a,
                         unsigned char b) noexcept {
#if defined(__x86_64__)
  if (kHasAvx2) return FindBytePairAvx2(text, from, a, b);
#endif
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  for (; i + 17 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  return FindBytePairByByte(p, n, i, a, b);
}

int CharSize(std::string_view text, std::size_t i) noexcept {
  const auto c = static_cast<unsigned char>(text[i]);
  if (!IsLead(c) || i + 1 >= text.size()) return 1;
  const auto c1 = static_cast<unsigned char>(text[i + 1]);
  if (IsTrail(c1)) return 2;
  if (IsDigitByte(c1) && i + 3 < text.size() && IsLead(static_cast<unsigned char>(text[i + 2])) &&
      IsDigitByte(static_cast<unsigned char>(text[i + 3])))
    return 4;
  return 1;
}

bool IsCharBoundary(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return i == text.size();
  BoundaryCursor cursor(text);
  return cursor.AdvanceTo(i) == i;
}

int Find(std::string_view text, std::string_view needle, int from) noexcept {
  return ToPosition(FindAligned(text, needle, StartOffset(from), false));
}

int FindNoCase(std::string_view text, std::string_view needle, int from) noexcept {
  return ToPosition(FindAligned(text, needle, StartOffset(from), true));
}

int FindLast(std::string_view text, std::string_view needle) noexcept {
  if (needle.empty() || needle.size() > text.size()) return kNone;
  // From the end backwards: a novel's last chapter is found without reading the whole text.
  std::size_t end = text.size() - needle.size();
  for (;;) {
    const std::size_t hit = text.rfind(needle, end);
    if (hit == std::string_view::npos) return kNone;
    if (IsCharBoundary(text, hit)) return static_cast<int>(hit) + 1;
    if (hit == 0) return kNone;
    end = hit - 1;
  }
}

Gbk ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceImpl(text, from, to, false);
}
Gbk ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceImpl(text, from, to, true);
}
Gbk RemoveAll(std::string_view text, std::string_view what) {
  return ReplaceImpl(text, what, {}, false);
}
Gbk RemoveAllNoCase(std::string_view text, std::string_view what) {
  return ReplaceImpl(text, what, {}, true);
}

std::vector<Gbk> Split(std::string_view text, std::string_view separator) {
  std::vector<Gbk> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t done = 0;
  AlignedSearch search(text, separator, false);
  for (std::size_t hit = search.Next(0); hit != std::string_view::npos; hit = search.Next(done)) {
    pieces.emplace_back(text.substr(done, hit - done));
    done = hit + separator.size();
  }
  pieces.emplace_back(text.substr(done));
  return pieces;
}

Gbk TrimEnd(std::string_view text) {
  // Trailing spaces are found on character boundaries, so a trail byte A1 is never cut.
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto size = static_cast<std::size_t>(CharSize(text, i));
    if (!IsSpaceAt(text, i)) end = i + size;
    i += size;
  }
  return Gbk(text.substr(0, end));
}

Gbk Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    if (text[begin] == ' ') {
      ++begin;
    } else if (text.substr(begin, 2) == kFullWidthSpace) {
      begin += 2;
    } else {
      break;
    }
  }
  return TrimEnd(text.substr(begin));
}

Gbk RemoveSpaces(std::string_view text) {
  Gbk out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto size = static_cast<std::size_t>(CharSize(text, i));
    if (!IsSpaceAt(text, i)) out.append(text.substr(i, size));
    i += size;
  }
  return out;
}

Gbk AsciiLower(std::string_view text) {
  Gbk out(text);
  // Trail bytes 0x41..0x5A are letters too; lowering them would change the character.
  for (std::size_t i = 0; i < out.size();) {
    const auto size = static_cast<std::size_t>(CharSize(out, i));
    if (size == 1) out[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(out[i])));
    i += size;
  }
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  return AsciiLower(a) == AsciiLower(b);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) noexcept {
  if (suffix.size() > text.size()) return false;
  const std::size_t at = text.size() - suffix.size();
  return SameBytesNoCase(text.data() + at, suffix.data(), suffix.size()) &&
         IsCharBoundary(text, at);
}

int ToInt(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  bool clamped = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!clamped) {
      value = value * 10 + (text[i] - '0');
      if (value > static_cast<long long>(INT_MAX) + 1) clamped = true;
    }
  }
  if (negative) value = -value;
  if (clamped || value > INT_MAX) return negative ? INT_MIN : INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ToNumber(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (result.ec != std::errc{} || !std::isfinite(value)) return 0;
  return value;
}

Gbk DecimalText(long long value) { return std::to_string(value); }

Gbk ShortestText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Gbk(buffer, result.ptr);
}

}  // namespace mz
