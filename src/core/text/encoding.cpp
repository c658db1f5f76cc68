// Table-driven GBK <-> UTF-8 conversion and the encoding detection of novel files.
#include "core/text/encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/files/file_io.h"
#include "core/threads/parallel_for.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mz {
namespace {

#include "resources/tables/big5_table.inc"
#include "resources/tables/gbk_tables.inc"

constexpr char32_t kEscapeBase = 0x10FF00;      // U+10FF00 + byte: a byte that decodes to nothing
constexpr std::uint32_t kBmpFourCount = 39420;  // four-byte codes 81308130..8431A439
constexpr std::uint32_t kSupplementaryLinear = (0x90 - 0x81) * 12600;  // 90 30 81 30 = U+10000
constexpr std::uint16_t kEuroCode = 0x0080;  // the one-byte code of U+20AC

constexpr std::size_t kRangeCount = std::size(kGb18030Ranges);

struct EncodeTables {
  // Code point -> two-byte code (lead << 8 | trail); kEuroCode for U+20AC; 0 when the character
  // has a four-byte code (or is ASCII).
  std::array<std::uint16_t, 0x10000> twoByte{};
  // kGb18030Ranges ordered by code point, for the four-byte codes of the BMP.
  std::array<Gb18030Range, kRangeCount> byCp{};
};

constexpr EncodeTables BuildEncodeTables() {
  EncodeTables t;
  for (unsigned i = 0; i < std::size(kGbkTwoByte); ++i) {
    if (kGbkTwoByte[i] != 0) {
      t.twoByte[kGbkTwoByte[i]] =
          static_cast<std::uint16_t>(((i / 192 + 0x81) << 8) | (i % 192 + 0x40));
    }
  }
  t.twoByte[0x20AC] = kEuroCode;
  for (std::size_t i = 0; i < kRangeCount; ++i) {
    std::size_t j = i;
    while (j > 0 && t.byCp[j - 1].cp > kGb18030Ranges[i].cp) {
      t.byCp[j] = t.byCp[j - 1];
      --j;
    }
    t.byCp[j] = kGb18030Ranges[i];
  }
  return t;
}

constexpr EncodeTables kEncode = BuildEncodeTables();

// kGbkTwoByte as the three UTF-8 bytes of the character in memory order (one four-byte store
// writes them); 0 where the pair is not decodable or its character has a shorter UTF-8 form.
constexpr std::array<std::uint32_t, std::size(kGbkTwoByte)> BuildTwoByteUtf8() {
  std::array<std::uint32_t, std::size(kGbkTwoByte)> t{};
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::uint32_t cp = kGbkTwoByte[i];
    if (cp < 0x800) continue;
    std::uint32_t b0 = 0xE0 | (cp >> 12);
    std::uint32_t b1 = 0x80 | ((cp >> 6) & 0x3F);
    std::uint32_t b2 = 0x80 | (cp & 0x3F);
    t[i] = std::endian::native == std::endian::little ? b0 | b1 << 8 | b2 << 16
                                                      : b0 << 24 | b1 << 16 | b2 << 8;
  }
  return t;
}

constexpr std::array<std::uint32_t, std::size(kGbkTwoByte)> kTwoByteUtf8 = BuildTwoByteUtf8();

inline bool IsLead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
inline bool IsTwoByteTrail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
inline bool IsDigit(unsigned b) { return b >= 0x30 && b <= 0x39; }

// Code point of a BMP four-byte code's linear number (< kBmpFourCount).
char32_t BmpFourToCp(std::uint32_t linear) {
  std::size_t lo = 0;
  std::size_t hi = kRangeCount;
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (kGb18030Ranges[mid].linear <= linear) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return kGb18030Ranges[lo].cp + (linear - kGb18030Ranges[lo].linear);
}

// Linear number of the four-byte code of a BMP character that has no shorter code.
std::uint32_t CpToBmpFour(char32_t cp) {
  const auto& r = kEncode.byCp;
  std::size_t lo = 0;
  std::size_t hi = kRangeCount;
  while (hi - lo > 1) {
    std::size_t mid = (lo + hi) / 2;
    if (r[mid].cp <= cp) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return r[lo].linear + (cp - r[lo].cp);
}

// Code point of the four-byte form at `p`, or 0 when it names no character of the reader's GBK
// (beyond the tables, or one of the escape code points, which have one-byte codes).
char32_t DecodeFour(const unsigned char* p) {
  std::uint32_t linear =
      ((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 1260 + (p[2] - 0x81u) * 10 + (p[3] - 0x30u);
  if (linear < kBmpFourCount) return BmpFourToCp(linear);
  if (linear >= kSupplementaryLinear && linear - kSupplementaryLinear < kEscapeBase - 0x10000) {
    return 0x10000 + (linear - kSupplementaryLinear);
  }
  return 0;
}

inline char* PutUtf8(char* o, char32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *o++ = static_cast<char>(0xC0 | (cp >> 6));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (cp >> 12));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (cp >> 18));
    *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return o;
}

inline char* PutFour(char* o, std::uint32_t linear) {
  o[3] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  o[2] = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  o[1] = static_cast<char>(0x30 + linear % 10);
  o[0] = static_cast<char>(0x81 + linear / 10);
  return o + 4;
}

// Writes the GBK code of a Unicode scalar value (1, 2 or 4 bytes).
inline char* PutGbk(char* o, char32_t cp) {
  if (cp < 0x80) {
    *o++ = static_cast<char>(cp);
  } else if (cp < 0x10000) {
    std::uint16_t code = kEncode.twoByte[cp];
    if (code > 0xFF) {
      *o++ = static_cast<char>(code >> 8);
      *o++ = static_cast<char>(code & 0xFF);
    } else if (code == kEuroCode) {
      *o++ = static_cast<char>(kEuroCode);
    } else {
      o = PutFour(o, CpToBmpFour(cp));
    }
  } else if (cp >= kEscapeBase) {
    *o++ = static_cast<char>(cp - kEscapeBase);
  } else {
    o = PutFour(o, kSupplementaryLinear + (cp - 0x10000));
  }
  return o;
}

inline char* PutEscapes(char* o, const unsigned char* from, int n) {
  for (int k = 0; k < n; ++k) o = PutUtf8(o, kEscapeBase + from[k]);
  return o;
}

inline bool AllAscii8(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080ull) == 0;
}

// The converters write through a raw pointer into a string sized in advance; `limit` leaves room
// for the longest unit (16 bytes: four escapes). Pointer and limit live in locals, not in an
// object, because every byte store could alias an object's members and force reloads.
constexpr std::size_t kSlack = 16;

struct Output {
  std::string bytes;
  char* limit = nullptr;

  char* Start(std::size_t expected) {
    bytes.resize(expected + kSlack);
    limit = bytes.data() + expected;
    return bytes.data();
  }
  // Makes room for `restWorstCase` more bytes at `o` (the worst case of the input still to come,
  // so it happens at most once); returns the moved write pointer.
  [[gnu::noinline]] char* Grow(char* o, std::size_t restWorstCase) {
    auto used = static_cast<std::size_t>(o - bytes.data());
    bytes.resize(used + restWorstCase + kSlack);
    limit = bytes.data() + used + restWorstCase;
    return bytes.data() + used;
  }
  std::string Finish(char* o) {
    bytes.resize(static_cast<std::size_t>(o - bytes.data()));
    return std::move(bytes);
  }
};

// Decodes one strictly valid UTF-8 sequence of 2..4 bytes at p (p < e, *p >= 0x80). Returns its
// length and sets `cp`, or 0 when *p does not start a valid sequence.
inline int DecodeUtf8(const unsigned char* p, const unsigned char* e, char32_t& cp) {
  unsigned b = p[0];
  std::ptrdiff_t left = e - p;
  auto cont = [](unsigned c) { return (c & 0xC0) == 0x80; };
  if (b >= 0xC2 && b <= 0xDF) {
    if (left < 2 || !cont(p[1])) return 0;
    cp = ((b & 0x1F) << 6) | (p[1] & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !cont(p[1]) || !cont(p[2])) return 0;
    if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F)) return 0;
    cp = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3])) return 0;
    if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F)) return 0;
    cp = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    return 4;
  }
  return 0;
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

void AppendGbkAsUtf8(std::string& out, std::string_view gbk) {
  const unsigned char* p = Bytes(gbk);
  const unsigned char* const e = p + gbk.size();
  // Room for 1.5 output bytes per input byte still to come (the most that ASCII, two-byte codes
  // and four-byte forms give) plus the slack, so that the fast paths never check for room. Only
  // the euro sign (three bytes for one) and escapes (four for one) give more: before writing one,
  // `roomFor` makes room for four bytes per byte still to come once the slack runs short.
  const std::size_t used = out.size();
  out.resize(used + gbk.size() + gbk.size() / 2 + kSlack);
  char* o = out.data() + used;
  auto roomFor = [&](std::size_t rest) -> char* {
    const auto at = static_cast<std::size_t>(o - out.data());
    if (out.size() - at < rest + rest / 2 + 2 * kSlack) out.resize(at + rest * 4 + kSlack);
    return out.data() + at;
  };
  while (p < e) {
    // A run of ASCII, eight bytes at a time.
    while (e - p >= 8 && AllAscii8(p)) {
      std::memcpy(o, p, 8);
      o += 8;
      p += 8;
    }
    while (p < e && *p < 0x80) *o++ = static_cast<char>(*p++);
    // A run of decodable two-byte codes: one table load and one four-byte store each.
    while (e - p >= 2) {
      const unsigned lead = p[0] - 0x81u;
      const unsigned trail = p[1] - 0x40u;
      if (lead >= 0x7E || trail >= 0xC0) break;
      const std::uint32_t bytes = kTwoByteUtf8[lead * 192 + trail];
      if (bytes == 0) break;
      std::memcpy(o, &bytes, 4);  // the slack takes the fourth byte
      o += 3;
      p += 2;
    }
    if (p >= e || *p < 0x80) continue;
    // Everything else, one character at a time.
    const unsigned b = *p;
    if (IsLead(b) && e - p >= 2) {
      const unsigned t = p[1];
      if (IsTwoByteTrail(t)) {
        const char32_t cp = kGbkTwoByte[(b - 0x81) * 192 + (t - 0x40)];
        if (cp != 0) {
          o = PutUtf8(o, cp);
        } else {
          o = roomFor(static_cast<std::size_t>(e - p));
          o = PutEscapes(o, p, 2);
        }
        p += 2;
        continue;
      }
      if (IsDigit(t) && e - p >= 4 && IsLead(p[2]) && IsDigit(p[3])) {
        const char32_t cp = DecodeFour(p);
        if (cp != 0) {
          o = PutUtf8(o, cp);
        } else {
          o = roomFor(static_cast<std::size_t>(e - p));
          o = PutEscapes(o, p, 4);
        }
        p += 4;
        continue;
      }
    }
    o = roomFor(static_cast<std::size_t>(e - p));
    o = b == 0x80 ? PutUtf8(o, 0x20AC) : PutEscapes(o, p, 1);
    ++p;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  AppendGbkAsUtf8(out, gbk);
  return out;
}

Gbk Utf8ToGbk(std::string_view utf8) {
  const unsigned char* p = Bytes(utf8);
  const unsigned char* const e = p + utf8.size();
  // No UTF-8 sequence gives more GBK bytes than twice its length (2-byte -> four-byte form).
  Output out;
  char* o = out.Start(utf8.size());
  char* limit = out.limit;
  while (p < e) {
    if (o > limit) [[unlikely]] {
      o = out.Grow(o, static_cast<std::size_t>(e - p) * 2);
      limit = out.limit;
    }
    if (*p < 0x80) {
      if (e - p >= 8 && AllAscii8(p)) {
        std::memcpy(o, p, 8);
        o += 8;
        p += 8;
      } else {
        *o++ = static_cast<char>(*p++);
      }
      continue;
    }
    if ((*p & 0xF0) == 0xE0 && e - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      // The common case, a BMP character with a two-byte code (surrogates have none).
      std::uint32_t cp = (*p & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      std::uint16_t code = kEncode.twoByte[cp];
      if (code > 0xFF && cp >= 0x800) {
        o[0] = static_cast<char>(code >> 8);
        o[1] = static_cast<char>(code & 0xFF);
        o += 2;
        p += 3;
        continue;
      }
    }
    char32_t cp = 0;
    int n = DecodeUtf8(p, e, cp);
    if (n == 0) {
      *o++ = static_cast<char>(*p++);  // read as U+10FF00 + byte, whose code is the byte itself
      continue;
    }
    o = PutGbk(o, cp);
    p += n;
  }
  return out.Finish(o);
}

namespace {

constexpr std::size_t kMaxText = INT_MAX;  // positions are int

// How well the text reads as UTF-8: complete multibyte sequences against bytes that start none.
struct Utf8Score {
  std::size_t valid = 0;
  std::size_t invalid = 0;
};

// A few damaged bytes leave a UTF-8 text UTF-8; GBK pairs seldom form valid sequences (at most
// one in three for the commonest characters) and leave most of their lead bytes invalid.
constexpr std::size_t kUtf8ValidPerInvalid = 8;
// Once this many invalid bytes are seen while the ratio fails, the text is not UTF-8: the rest of
// a large GBK file need not be scanned.
constexpr std::size_t kUtf8GiveUp = 256;

bool LooksUtf8(std::string_view text) {
  const unsigned char* p = Bytes(text);
  const unsigned char* const e = p + text.size();
  Utf8Score s;
  while (p < e) {
    if (*p < 0x80) {
      if (e - p >= 8 && AllAscii8(p)) {
        p += 8;
      } else {
        ++p;
      }
      continue;
    }
    char32_t cp = 0;
    int n = DecodeUtf8(p, e, cp);
    if (n == 0) {
      ++s.invalid;
      ++p;
      if (s.invalid >= kUtf8GiveUp && s.valid < s.invalid * kUtf8ValidPerInvalid) return false;
    } else {
      ++s.valid;
      p += n;
    }
  }
  return s.valid > 0 && s.valid >= s.invalid * kUtf8ValidPerInvalid;
}

// What one walk over a text taken as GBK finds.
struct GbkScan {
  std::size_t common = 0;  // GB2312 level-1 characters B0A1..D7FE and pinyin letters A8A1..A8C0
  bool fourByte = false;   // holds a decodable four-byte form
  std::size_t loneLineEnds = 0;  // CR not followed by LF, LF not after CR
};

inline std::size_t CountLoneLineEnd(const unsigned char* p, const unsigned char* begin,
                                    const unsigned char* e) {
  if (*p == '\r') return (p + 1 == e || p[1] != '\n') ? 1 : 0;
  if (*p == '\n') return (p == begin || p[-1] != '\r') ? 1 : 0;
  return 0;
}

// The walk that every GBK-family file gets; the count of frequent characters, only needed when the
// text is strict Big5 too, is a second instance of it.
template <bool kCountCommon>
GbkScan ScanGbk(std::string_view text) {
  const unsigned char* const begin = Bytes(text);
  const unsigned char* p = begin;
  const unsigned char* const e = p + text.size();
  // Counters in locals: kept in registers (a struct field would be added to in memory).
  std::size_t common = 0;
  std::size_t lone = 0;
  bool fourByte = false;
  while (p < e) {
    unsigned b = *p;
    if (b < 0x80) {
      if (e - p >= 8 && AllAscii8(p)) {
        // Only the rare word holding CR or LF is looked at byte by byte.
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        auto has = [word](std::uint64_t c) {
          std::uint64_t x = word ^ (c * 0x0101010101010101ull);
          return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
        };
        if (has('\r') || has('\n')) {
          for (int k = 0; k < 8; ++k) lone += CountLoneLineEnd(p + k, begin, e);
        }
        p += 8;
      } else {
        lone += CountLoneLineEnd(p, begin, e);
        ++p;
      }
      continue;
    }
    if (IsLead(b) && e - p >= 2) {
      unsigned t = p[1];
      if (IsTwoByteTrail(t)) {
        // The accented letters of European text in GBK (é A8A6) are frequent Big5 characters.
        if constexpr (kCountCommon) {
          common += static_cast<unsigned>((b - 0xB0u < 0x28u) & (t >= 0xA1)) |
                    static_cast<unsigned>((b == 0xA8) & (t - 0xA1u < 0x20u));
        }
        p += 2;
        continue;
      }
      if (IsDigit(t) && e - p >= 4 && IsLead(p[2]) && IsDigit(p[3])) {
        fourByte = fourByte || DecodeFour(p) != 0;
        p += 4;
        continue;
      }
    }
    ++p;
  }
  return {.common = common, .fourByte = fourByte, .loneLineEnds = lone};
}

// What ScanGbk<false> finds, sixteen bytes at a time: CR and LF never stand inside a longer
// character, so the lone ones are counted without walking the characters; and a four-byte form
// needs a lead byte, a digit, a lead byte and a digit in a row, which a text without four-byte
// forms hardly ever holds (a trail byte is never followed by a digit and then a lone lead byte).
// Only a text that holds that sequence somewhere gets the walk. Large texts are scanned in pieces
// on several threads.
struct QuickScan {
  std::size_t loneLineEnds = 0;
  bool maybeFourByte = false;
};

// The line ends in [from, to) and the possible four-byte forms with a digit there. Every part of
// the range (a block of sixteen bytes, or a byte or two at its ends) that holds a digit looks at
// the forms that start up to three bytes before it.
QuickScan ScanGbkRange(std::string_view text, std::size_t from, std::size_t to) {
  const unsigned char* const begin = Bytes(text);
  const unsigned char* const e = begin + text.size();
  const std::size_t n = text.size();
  QuickScan scan;
  auto fourAt = [&](std::size_t at) {
    return at + 4 <= n && IsLead(begin[at]) && IsDigit(begin[at + 1]) && IsLead(begin[at + 2]) &&
           IsDigit(begin[at + 3]);
  };
  auto oneByOne = [&](std::size_t x, std::size_t y) {
    for (std::size_t at = x < 3 ? 0 : x - 3; at < y; ++at) {
      if (fourAt(at)) scan.maybeFourByte = true;
    }
    for (std::size_t at = x; at < y; ++at)
      scan.loneLineEnds += CountLoneLineEnd(begin + at, begin, e);
  };
  std::size_t i = std::min(std::max<std::size_t>(from, 3), to);
  oneByOne(from, i);
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i beforeLead = _mm_set1_epi8(static_cast<char>(0x80));  // 0x81..0xFE: signed
  const __m128i afterLead = _mm_set1_epi8(static_cast<char>(0xFF));   // -127..-2
  const __m128i beforeDigit = _mm_set1_epi8(0x2F);
  const __m128i afterDigit = _mm_set1_epi8(0x3A);
  auto load = [&](std::size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + at));
  };
  auto isLead = [&](__m128i x) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, beforeLead), _mm_cmpgt_epi8(afterLead, x));
  };
  auto isDigit = [&](__m128i x) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, beforeDigit), _mm_cmpgt_epi8(afterDigit, x));
  };
  for (; i + 16 <= to && i + 19 <= n; i += 16) {
    // Most blocks of a Chinese text hold neither a line end nor a digit.
    const __m128i x = load(i);
    const __m128i isCr = _mm_cmpeq_epi8(x, cr);
    const __m128i isLf = _mm_cmpeq_epi8(x, lf);
    const __m128i digits = isDigit(x);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(isCr, isLf), digits)) == 0) continue;
    if (_mm_movemask_epi8(_mm_or_si128(isCr, isLf)) != 0) {
      const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(load(i + 1), lf), isCr);
      const __m128i loneLf = _mm_andnot_si128(_mm_cmpeq_epi8(load(i - 1), cr), isLf);
      scan.loneLineEnds += static_cast<std::size_t>(__builtin_popcount(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(loneCr, loneLf)))));
    }
    if (_mm_movemask_epi8(digits) != 0) {
      for (const std::size_t at : {i - 3, i}) {
        const __m128i four =
            _mm_and_si128(_mm_and_si128(isLead(load(at)), isDigit(load(at + 1))),
                          _mm_and_si128(isLead(load(at + 2)), isDigit(load(at + 3))));
        if (_mm_movemask_epi8(four) != 0) scan.maybeFourByte = true;
      }
    }
  }
#endif
  oneByOne(i, to);
  return scan;
}

GbkScan ScanGbkQuick(std::string_view text) {
  constexpr std::size_t kPieceBytes = 4 << 20;
  const std::size_t pieces =
      std::clamp<std::size_t>(text.size() / kPieceBytes, 1, std::min(UsableThreadCount(), 8u));
  std::vector<QuickScan> scans(pieces);
  const std::size_t size = text.size() / pieces;
  ParallelFor(pieces, static_cast<unsigned>(pieces), [&](std::size_t k, unsigned) {
    scans[k] = ScanGbkRange(text, k * size, k + 1 == pieces ? text.size() : (k + 1) * size);
  });
  GbkScan result;
  for (const QuickScan& scan : scans) {
    if (scan.maybeFourByte) return ScanGbk<false>(text);
    result.loneLineEnds += scan.loneLineEnds;
  }
  return result;
}

inline bool IsBig5Lead(unsigned b) { return b >= 0xA1 && b <= 0xF9; }

inline char32_t Big5Pair(unsigned lead, unsigned trail) {
  if (trail < 0x40 || trail > 0xFE) return 0;
  return kBig5TwoByte[(lead - 0xA1) * 192 + (trail - 0x40)];
}

struct Big5Scan {
  bool strict = true;      // every byte is ASCII, 0x80 or part of a glibc "BIG5" pair
  std::size_t pairs = 0;   // two-byte characters
  std::size_t common = 0;  // frequent characters, A440..C67E
};

// Stops at the first byte that is not Big5 (most GBK texts have one within a few lines).
Big5Scan ScanBig5(std::string_view text) {
  const unsigned char* p = Bytes(text);
  const unsigned char* const e = p + text.size();
  Big5Scan s;
  while (p < e) {
    unsigned b = *p;
    if (b <= 0x80) {
      ++p;
      continue;
    }
    if (!IsBig5Lead(b) || e - p < 2 || Big5Pair(b, p[1]) == 0) {
      s.strict = false;
      return s;
    }
    unsigned code = (b << 8) | p[1];
    ++s.pairs;
    s.common += (code >= 0xA440 && code <= 0xC67E) ? 1 : 0;
    p += 2;
  }
  return s;
}

// Big5 text (already checked to be strict) as GBK.
Gbk Big5ToGbk(std::string_view text) {
  const unsigned char* p = Bytes(text);
  const unsigned char* const e = p + text.size();
  Output out;
  char* o = out.Start(text.size());
  char* limit = out.limit;
  while (p < e) {
    if (o > limit) [[unlikely]] {
      o = out.Grow(o, static_cast<std::size_t>(e - p) * 4);  // 0x80 is U+0080, a four-byte form
      limit = out.limit;
    }
    unsigned b = *p;
    if (b < 0x80) {
      *o++ = static_cast<char>(*p++);
    } else if (b == 0x80) {
      o = PutGbk(o, 0x80);
      ++p;
    } else {
      o = PutGbk(o, Big5Pair(b, p[1]));
      p += 2;
    }
  }
  return out.Finish(o);
}

// UTF-16 (after its BOM) as GBK. A lone surrogate, which no Unicode character stands for, becomes
// U+FFFD; an odd last byte is kept as it is. U+0000 gives a zero byte, as in UTF-8.
Gbk Utf16ToGbk(std::string_view bytes, bool bigEndian) {
  const unsigned char* p = Bytes(bytes);
  const unsigned char* const e = p + bytes.size();
  auto unit = [bigEndian](const unsigned char* q) -> char32_t {
    return bigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
  };
  Output out;
  char* o = out.Start(bytes.size());
  char* limit = out.limit;
  while (e - p >= 2) {
    if (o > limit) [[unlikely]] {
      o = out.Grow(o, static_cast<std::size_t>(e - p) * 2);
      limit = out.limit;
    }
    char32_t u = unit(p);
    if (u >= 0xD800 && u <= 0xDBFF && e - p >= 4 && unit(p + 2) >= 0xDC00 &&
        unit(p + 2) <= 0xDFFF) {
      o = PutGbk(o, 0x10000 + ((u - 0xD800) << 10) + (unit(p + 2) - 0xDC00));
      p += 4;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      o = PutGbk(o, 0xFFFD);
      p += 2;
    } else {
      o = PutGbk(o, u);
      p += 2;
    }
  }
  if (p < e) *o++ = static_cast<char>(*p);  // the slack has room for it
  return out.Finish(o);
}

std::size_t CountLoneLineEnds(std::string_view text) {
  std::size_t n = 0;
  const unsigned char* const begin = Bytes(text);
  for (const unsigned char* p = begin; p < begin + text.size(); ++p) {
    if (*p == '\r' || *p == '\n') n += CountLoneLineEnd(p, begin, begin + text.size());
  }
  return n;
}

// Offset of the first zero byte, or the size when there is none (memchr speed).
std::size_t FirstZero(std::string_view text) {
  const std::size_t at = text.find('\0');
  return at == std::string_view::npos ? text.size() : at;
}

// Every lone CR and lone LF becomes CR LF; `lone` is their number.
void ToCrLf(Gbk& text, std::size_t lone) {
  if (lone == 0) return;
  Gbk out;
  out.resize(text.size() + lone);
  char* o = out.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '\r') {
      *o++ = '\r';
      *o++ = '\n';
      if (i + 1 < n && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      *o++ = '\r';
      *o++ = '\n';
    } else {
      *o++ = c;
    }
  }
  text = std::move(out);
}

}  // namespace

Gbk CrLfLineEnds(std::string_view text) {
  Gbk out(text);
  ToCrLf(out, CountLoneLineEnds(out));
  return out;
}

NovelFile ReadNovelFile(const std::string& path) {
  NovelFile file;
  std::string bytes;
  file.failure = ReadRegularFile(path, bytes);
  if (!file.failure) {
    file.error = file.failure.error;
    return file;
  }
  file.readable = true;

  std::string_view view(bytes);
  if (view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF")) {
    bool bigEndian = view[0] == '\xFE';
    file.encoding = bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
    file.text = Utf16ToGbk(view.substr(2), bigEndian);
    ToCrLf(file.text, CountLoneLineEnds(file.text));
  } else {
    if (view.starts_with("\xEF\xBB\xBF")) {
      file.encoding = TextEncoding::Utf8Bom;
      file.text = Utf8ToGbk(view.substr(3));
      ToCrLf(file.text, CountLoneLineEnds(file.text));
    } else if (LooksUtf8(view)) {
      file.encoding = TextEncoding::Utf8;
      file.text = Utf8ToGbk(view);
      ToCrLf(file.text, CountLoneLineEnds(file.text));
    } else {
      GbkScan gbk = ScanGbkQuick(view);
      const Big5Scan big5 = gbk.fourByte ? Big5Scan{.strict = false} : ScanBig5(view);
      if (big5.strict) gbk.common = ScanGbk<true>(view).common;
      // Big5 pairs are nearly all well-formed GBK, so only a text whose characters land clearly
      // more often among the frequent Big5 characters than among the frequent GB2312 ones is Big5.
      if (big5.strict && big5.common * 2 > big5.pairs && big5.common > 2 * gbk.common) {
        file.encoding = TextEncoding::Big5;
        file.text = Big5ToGbk(view);
        ToCrLf(file.text, CountLoneLineEnds(file.text));
      } else {
        file.encoding = gbk.fourByte ? TextEncoding::Gb18030 : TextEncoding::Gbk;
        file.text = std::move(bytes);
        ToCrLf(file.text, gbk.loneLineEnds);
      }
    }
  }
  // A stray zero byte (a damaged download, a UTF-16 U+0000) would end the text for everything
  // that takes it as a C string; a space keeps every position and length as in the file.
  std::replace(file.text.begin() + static_cast<std::ptrdiff_t>(FirstZero(file.text)),
               file.text.end(), '\0', ' ');
  if (file.text.size() > kMaxText) {
    file = NovelFile{};
    file.error = "cannot open " + path + ": the text is 2 GiB or larger";
    file.failure = {false, file.error, EFBIG, path, true};
  }
  return file;
}

std::string UnreadableNovelMessage(const NovelFile& file) {
  return "无法打开小说 " + FailureText(file.failure);
}

Gbk ToFullWidth(std::string_view gbk) {
  Gbk out;
  out.reserve(gbk.size() * 2);
  char buffer[4];
  std::size_t i = 0;
  while (i < gbk.size()) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    const std::size_t size = static_cast<std::size_t>(CharSize(gbk, i));
    if (byte >= 0x20 && byte <= 0x7E) {
      // U+0021..U+007E have their full-width forms at U+FF01..U+FF5E; the space is U+3000.
      const char32_t wide = byte == 0x20 ? char32_t{0x3000} : char32_t{0xFEE0} + byte;
      const char* end = PutGbk(buffer, wide);
      out.append(buffer, static_cast<std::size_t>(end - buffer));
    } else {
      out.append(gbk.substr(i, size));
    }
    i += size;
  }
  return out;
}

namespace literals {
Gbk operator""_gbk(const char* utf8, std::size_t size) { return Utf8ToGbk({utf8, size}); }
}  // namespace literals
}  // namespace mz
