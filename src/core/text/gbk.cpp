#include "core/text/gbk.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A character boundary at or before 0-based `offset` found without walking from the start: the
// start of the text, or the byte after the nearest byte below 0x30 within the resync window; npos
// when there is none that near.
std::size_t BoundaryAtOrBefore(std::string_view text, std::size_t offset) noexcept {
  for (std::size_t j = std::min(offset, text.size());; --j) {
    if (j == 0) return 0;
    if (static_cast<unsigned char>(text[j - 1]) < 0x30) return j;
    if (offset - j >= BoundaryCursor::kResyncWindow) return std::string_view::npos;
  }
}

bool HasAsciiLetter(std::string_view s) noexcept {
  for (const char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

// Byte offsets where `needle` may occur: its exact byte occurrences, or, when folding, the
// occurrences with every ASCII letter byte lowered on both sides (trail bytes included, so these
// are a superset of the hits that fold single-byte characters only; the caller checks each one).
// memmem does the scanning; when folding it runs over a lowered copy of the text made block by
// block.
class CandidateScan {
 public:
  CandidateScan(std::string_view text, std::string_view needle, bool fold)
      : text_(text), needle_(needle), fold_(fold) {
    if (fold_) {
      foldedNeedle_.assign(needle);
      for (char& c : foldedNeedle_)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    }
  }

  // The first candidate h with from <= h <= last, or npos. REQUIRES: the needle is not empty and
  // not longer than the text.
  std::size_t Next(std::size_t from, std::size_t last) {
    const std::size_t n = needle_.size();
    last = std::min(last, text_.size() - n);
    if (from > last) return std::string_view::npos;
    if (!fold_) return Search(text_.data(), from, last + n, needle_.data());
    for (;;) {
      if (blockStart_ == std::string_view::npos || from < blockStart_ ||
          from + n > blockStart_ + block_.size()) {
        FillBlock(from);
      }
      const std::size_t end = std::min(last + n, blockStart_ + block_.size());
      const std::size_t hit =
          Search(block_.data(), from - blockStart_, end - blockStart_, foldedNeedle_.data());
      if (hit != std::string_view::npos) return blockStart_ + hit;
      if (end == last + n) return std::string_view::npos;
      from = end - n + 1;
    }
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  // The offset in `base` of the first occurrence within [begin, end), or npos.
  std::size_t Search(const char* base, std::size_t begin, std::size_t end,
                     const char* needle) const noexcept {
    const std::size_t n = needle_.size();
    if (end - begin < n) return std::string_view::npos;
    const void* hit = memmem(base + begin, end - begin, needle, n);
    return hit == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(hit) - base);
  }

  void FillBlock(std::size_t from) {
    blockStart_ = from;
    const std::size_t size = std::min(text_.size() - from, kBlock + needle_.size() - 1);
    block_.resize(size);
    const auto* in = reinterpret_cast<const unsigned char*>(text_.data() + from);
    for (std::size_t k = 0; k < size; ++k) block_[k] = static_cast<char>(LowerAscii(in[k]));
  }

  std::string_view text_;
  std::string_view needle_;
  bool fold_;
  std::string foldedNeedle_;
  std::string block_;
  std::size_t blockStart_ = std::string_view::npos;
};

// The folded comparison at a character boundary `at`: single-byte characters of the text compare
// with ASCII case ignored, every byte of a multi-byte character exactly.
bool MatchesFolded(std::string_view text, std::size_t at, std::string_view needle) noexcept {
  for (std::size_t i = 0; i < needle.size();) {
    const auto size = static_cast<std::size_t>(CharSize(text, at + i));
    if (size == 1) {
      if (LowerAscii(static_cast<unsigned char>(text[at + i])) !=
          LowerAscii(static_cast<unsigned char>(needle[i])))
        return false;
    } else {
      const std::size_t k = std::min(size, needle.size() - i);
      if (text.compare(at + i, k, needle.substr(i, k)) != 0) return false;
    }
    i += size;
  }
  return true;
}

// Finds aligned hits left to right: candidates from CandidateScan, each checked against the
// character boundaries that a cursor walks (with resynchronisation, so long gaps between
// candidates cost little). Each search goes on from where the last one stopped, so a whole scan
// over a text is linear.
class AlignedSearch {
 public:
  // `cursorStart`: a character boundary at or before every start asked for.
  AlignedSearch(std::string_view text, std::string_view needle, bool noCase,
                std::size_t cursorStart = 0)
      : text_(text),
        needle_(needle),
        fold_(noCase && HasAsciiLetter(needle)),
        scan_(text, needle, fold_),
        cursor_(text, cursorStart) {}

  // 0-based offset of the first aligned hit h with start <= h <= last, or npos. `start` must not
  // be below the start of an earlier call.
  std::size_t Next(std::size_t start, std::size_t last = std::string_view::npos) {
    if (needle_.empty() || needle_.size() > text_.size()) return std::string_view::npos;
    std::size_t from = cursor_.AdvanceTo(start);
    for (;;) {
      const std::size_t hit = scan_.Next(from, last);
      if (hit == std::string_view::npos) return hit;
      const std::size_t boundary = cursor_.AdvanceTo(hit);
      if (boundary != hit) {
        from = boundary;  // the candidate began inside a character: go on from the next boundary
        continue;
      }
      if (!fold_ || MatchesFolded(text_, hit, needle_)) return hit;
      from = hit + static_cast<std::size_t>(CharSize(text_, hit));
    }
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  bool fold_;
  CandidateScan scan_;
  BoundaryCursor cursor_;
};

std::size_t FindAligned(std::string_view text, std::string_view needle, std::size_t start,
                        bool noCase) {
  return AlignedSearch(text, needle, noCase).Next(start);
}

// The last aligned hit that starts at or before 0-based `lastStart`, or npos. The text is searched
// in blocks from the end backwards, each from a boundary found near it, so the last chapter of a
// novel is found without reading the whole text; where no boundary can be found near a block
// (a line of megabytes), the rest is searched forward from the start once.
std::size_t FindLastAligned(std::string_view text, std::string_view needle, std::size_t lastStart,
                            bool noCase) {
  constexpr std::size_t kBackBlock = 1 << 16;
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  std::size_t hi = std::min(lastStart, text.size() - needle.size());
  for (;;) {
    const std::size_t lo = hi >= kBackBlock ? hi - kBackBlock + 1 : 0;
    std::size_t start = BoundaryAtOrBefore(text, lo);
    const bool forwardFromStart = start == std::string_view::npos;
    if (forwardFromStart) start = 0;
    AlignedSearch search(text, needle, noCase, start);
    std::size_t best = std::string_view::npos;
    for (std::size_t h = search.Next(forwardFromStart ? 0 : lo, hi); h != std::string_view::npos;
         h = search.Next(h + 1, hi)) {
      best = h;
    }
    if (best != std::string_view::npos || forwardFromStart || lo == 0) return best;
    hi = lo - 1;
  }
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
    if (offset - j > kResyncWindow) return;  // no line end near: walk instead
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

int Find(std::string_view text, std::string_view needle, int from) {
  return ToPosition(FindAligned(text, needle, StartOffset(from), false));
}

int FindNoCase(std::string_view text, std::string_view needle, int from) {
  return ToPosition(FindAligned(text, needle, StartOffset(from), true));
}

int FindLast(std::string_view text, std::string_view needle, int until) {
  if (until < 1) return kNone;
  return ToPosition(FindLastAligned(text, needle, static_cast<std::size_t>(until - 1), false));
}

int FindLastNoCase(std::string_view text, std::string_view needle, int until) {
  if (until < 1) return kNone;
  return ToPosition(FindLastAligned(text, needle, static_cast<std::size_t>(until - 1), true));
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
