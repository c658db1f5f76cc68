// Table-driven GBK <-> UTF-8 conversion and the encoding detection of novel files.
#include "core/text/encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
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

constexpr bool IsLead(unsigned b) { return b >= 0x81 && b <= 0xFE; }
constexpr bool IsTwoByteTrail(unsigned b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
constexpr bool IsDigit(unsigned b) { return b >= 0x30 && b <= 0x39; }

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

namespace {

// Utf8ToGbk; `invalid`, when given, receives the number of bytes that start no valid sequence.
Gbk Utf8ToGbkCounting(std::string_view utf8, std::size_t* invalid) {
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
      if (invalid != nullptr) ++*invalid;
      continue;
    }
    o = PutGbk(o, cp);
    p += n;
  }
  return out.Finish(o);
}

}  // namespace

Gbk Utf8ToGbk(std::string_view utf8) { return Utf8ToGbkCounting(utf8, nullptr); }

namespace {

constexpr std::size_t kMaxText = INT_MAX;  // positions are int

// Every two-byte code of the table decodes, so a walk of a GBK text needs no table to tell a
// decodable pair from an undecodable one.
constexpr bool EveryTwoByteCodeDecodes() {
  for (std::size_t i = 0; i < std::size(kGbkTwoByte); ++i) {
    if (IsTwoByteTrail(static_cast<unsigned>(0x40 + i % 192)) && kGbkTwoByte[i] == 0) return false;
  }
  return true;
}
static_assert(EveryTwoByteCodeDecodes());

// ---------------------------------------------------------------------------------------------
// UTF-8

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

// Walks the UTF-8 sequences of [p, e), ASCII passed over eight bytes at a time: on(n) for each
// byte of 0x80 or more that starts one, with n its length, or 0 when it starts no valid sequence;
// the walk goes on after it while `on` returns true.
template <class On>
void WalkUtf8(const unsigned char* p, const unsigned char* e, On on) {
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
    const int n = DecodeUtf8(p, e, cp);
    if (!on(n)) return;
    p += n == 0 ? 1 : n;
  }
}

bool LooksUtf8(std::string_view text) {
  Utf8Score s;
  bool gaveUp = false;
  WalkUtf8(Bytes(text), Bytes(text) + text.size(), [&](int n) {
    if (n > 0) {
      ++s.valid;
      return true;
    }
    ++s.invalid;
    gaveUp = s.invalid >= kUtf8GiveUp && s.valid < s.invalid * kUtf8ValidPerInvalid;
    return !gaveUp;
  });
  return !gaveUp && s.valid > 0 && s.valid >= s.invalid * kUtf8ValidPerInvalid;
}

// How a line reads as UTF-8. A line "reads as UTF-8" when every byte of 0x80 or more in it is
// part of a valid sequence and at least one sequence has three or four bytes (as every Chinese
// character has). A GBK line almost never does: it would need its characters to fall into
// E0..EF 80..BF 80..BF groups, six bytes or more of them.
struct LineRead {
  bool utf8 = false;          // the line reads as UTF-8
  bool invalid = false;       // a byte of the line starts no valid sequence
  std::size_t highBytes = 0;  // bytes of 0x80 or more, when the line reads as UTF-8
};

LineRead ReadLineAsUtf8(const unsigned char* p, const unsigned char* e) {
  LineRead line;
  bool long_ = false;
  WalkUtf8(p, e, [&](int n) {
    line.invalid = n == 0;
    long_ = long_ || n >= 3;
    line.highBytes += static_cast<std::size_t>(n);
    return !line.invalid;
  });
  line.utf8 = long_ && !line.invalid;
  if (!line.utf8) line.highBytes = 0;
  return line;
}

// ---------------------------------------------------------------------------------------------
// The GBK family

// What a walk over a text taken as GBK finds.
struct GbkScan {
  std::size_t pairs = 0;   // two-byte characters
  std::size_t common = 0;  // of them GB2312 level-1 characters B0A1..D7FE and pinyin A8A1..A8C0
  std::size_t undecodable = 0;   // bytes the converter writes as escapes
  bool fourByte = false;         // holds a decodable four-byte form
  std::size_t loneLineEnds = 0;  // CR not followed by LF, LF not after CR
  // The lines: their bytes when they read as UTF-8 (ReadLineAsUtf8) or hold a byte that starts
  // no UTF-8 sequence, and the bytes of 0x80 or more of those that read as UTF-8.
  std::size_t utf8LineBytes = 0;
  std::size_t otherLineBytes = 0;
  std::size_t utf8HighBytes = 0;

  void Add(const GbkScan& o) {
    pairs += o.pairs;
    common += o.common;
    undecodable += o.undecodable;
    fourByte = fourByte || o.fourByte;
    loneLineEnds += o.loneLineEnds;
    utf8LineBytes += o.utf8LineBytes;
    otherLineBytes += o.otherLineBytes;
    utf8HighBytes += o.utf8HighBytes;
  }
};

inline std::size_t CountLoneLineEnd(const unsigned char* p, const unsigned char* begin,
                                    const unsigned char* e) {
  if (*p == '\r') return (p + 1 == e || p[1] != '\n') ? 1 : 0;
  if (*p == '\n') return (p == begin || p[-1] != '\r') ? 1 : 0;
  return 0;
}

// The characters of text[from, to) (`from` a character boundary, `to` the text's end or just
// after a line feed, so that no character runs over it), as the converter reads them.
void WalkGbk(std::string_view text, std::size_t from, std::size_t to, GbkScan& scan) {
  const unsigned char* const begin = Bytes(text);
  const unsigned char* const end = begin + text.size();
  const unsigned char* p = begin + from;
  const unsigned char* const e = begin + to;
  // Counters in locals: kept in registers (a struct field would be added to in memory).
  std::size_t pairs = 0;
  std::size_t common = 0;
  std::size_t undecodable = 0;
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
          for (int k = 0; k < 8; ++k) lone += CountLoneLineEnd(p + k, begin, end);
        }
        p += 8;
      } else {
        lone += CountLoneLineEnd(p, begin, end);
        ++p;
      }
      continue;
    }
    if (IsLead(b) && e - p >= 2) {
      unsigned t = p[1];
      if (IsTwoByteTrail(t)) {
        // The accented letters of European text in GBK (é A8A6) are frequent Big5 characters.
        ++pairs;
        common += static_cast<unsigned>((b - 0xB0u < 0x28u) & (t >= 0xA1)) |
                  static_cast<unsigned>((b == 0xA8) & (t - 0xA1u < 0x20u));
        p += 2;
        continue;
      }
      if (IsDigit(t) && e - p >= 4 && IsLead(p[2]) && IsDigit(p[3])) {
        if (DecodeFour(p) != 0) {
          fourByte = true;
        } else {
          undecodable += 4;
        }
        p += 4;
        continue;
      }
    }
    // 0x80 is the euro sign; 0xFF and a lead byte without its trail are escaped.
    undecodable += b == 0x80 ? 0 : 1;
    ++p;
  }
  scan.pairs += pairs;
  scan.common += common;
  scan.undecodable += undecodable;
  scan.loneLineEnds += lone;
  scan.fourByte = scan.fourByte || fourByte;
}

// The lines of text[from, to) as ReadLineAsUtf8 reads them.
void ReadLines(std::string_view text, std::size_t from, std::size_t to, GbkScan& scan) {
  const unsigned char* const begin = Bytes(text);
  std::size_t at = from;
  while (at < to) {
    const void* lf = std::memchr(begin + at, '\n', to - at);
    const std::size_t end =
        lf == nullptr ? to
                      : static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - begin);
    const LineRead line = ReadLineAsUtf8(begin + at, begin + end);
    if (line.utf8) {
      scan.utf8LineBytes += end - at;
      scan.utf8HighBytes += line.highBytes;
    } else if (line.invalid) {
      scan.otherLineBytes += end - at;
    }
    at = end + 1;
  }
}

// Where a text is cut for scanning in pieces: just after the first line feed at or after `at`
// (the text's end when there is none). The byte after a line feed starts a character, and no
// line runs over the cut.
std::size_t CutAfterLineFeed(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
  return lf == nullptr ? text.size()
                       : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
}

#if defined(__SSE2__)
// What ScanGbkQuick finds in a piece: the scalar walk's counts of undecodable bytes and lone line
// ends, found 64 bytes at a time, and whether the piece may hold a four-byte form (then only the
// walk knows where its characters are).
struct QuickScan {
  std::size_t undecodable = 0;
  std::size_t loneLineEnds = 0;
  bool maybeFourByte = false;
};

// Bit k of each mask stands for byte k of a block of 64 bytes.
struct BlockMasks {
  std::uint64_t high = 0;       // 0x81..0xFE: a lead byte, or a trail byte
  std::uint64_t ff = 0;         // 0xFF: never part of a character
  std::uint64_t loneCrLf = 0;   // a CR not followed by LF, a LF not after CR
  std::uint64_t fourStart = 0;  // lead, digit, lead, digit starts here
};

// The masks of the 64 bytes at `p`; reads p[-1] .. p[66]. Most stretches of 16 bytes of a text
// hold no line end, no 0xFF and no byte 0x81..0xFE before a digit: they cost one test.
BlockMasks LoadMasks(const unsigned char* p) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i beforeHigh = _mm_set1_epi8(static_cast<char>(0x80));  // 0x81..0xFE: -127..-2
  const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i beforeDigit = _mm_set1_epi8(0x2F);
  const __m128i afterDigit = _mm_set1_epi8(0x3A);
  auto load = [](const unsigned char* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
  };
  auto high = [&](__m128i x) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, beforeHigh), _mm_cmpgt_epi8(ones, x));
  };
  auto digit = [&](__m128i x) {
    return _mm_and_si128(_mm_cmpgt_epi8(x, beforeDigit), _mm_cmpgt_epi8(afterDigit, x));
  };
  auto bits = [](__m128i m) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
  };
  BlockMasks m;
  for (int k = 0; k < 4; ++k) {
    const unsigned char* q = p + 16 * k;
    const int shift = 16 * k;
    const __m128i x = load(q);
    const __m128i isHigh = high(x);
    m.high |= bits(isHigh) << shift;
    const __m128i isCr = _mm_cmpeq_epi8(x, cr);
    const __m128i isLf = _mm_cmpeq_epi8(x, lf);
    const __m128i isFf = _mm_cmpeq_epi8(x, ones);
    const __m128i beforeFour = _mm_and_si128(isHigh, digit(load(q + 1)));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(isCr, isLf), _mm_or_si128(isFf, beforeFour))) ==
        0) {
      continue;
    }
    m.ff |= bits(isFf) << shift;
    const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(load(q + 1), lf), isCr);
    const __m128i loneLf = _mm_andnot_si128(_mm_cmpeq_epi8(load(q - 1), cr), isLf);
    m.loneCrLf |= bits(_mm_or_si128(loneCr, loneLf)) << shift;
    const __m128i four =
        _mm_and_si128(beforeFour, _mm_and_si128(high(load(q + 2)), digit(load(q + 3))));
    m.fourStart |= bits(four) << shift;
  }
  return m;
}

// The positions just after each run of set bits of odd length in `bits` (a run going on from the
// block before counts its bits there: `carry` is 1 when the last block ended in such a run of odd
// length so far, and is updated for the next block).
std::uint64_t AfterOddRuns(std::uint64_t bits, std::uint64_t& carry) {
  constexpr std::uint64_t kEven = 0x5555555555555555ull;
  constexpr std::uint64_t kOdd = ~kEven;
  const std::uint64_t starts = bits & ~(bits << 1);
  const std::uint64_t evenStartMask = kEven ^ carry;
  const std::uint64_t evenStarts = starts & evenStartMask;
  const std::uint64_t oddStarts = starts & ~evenStartMask;
  const std::uint64_t evenCarries = bits + evenStarts;
  std::uint64_t oddCarries = 0;
  const bool overflow = __builtin_add_overflow(bits, oddStarts, &oddCarries);
  oddCarries |= carry;
  carry = overflow ? 1 : 0;
  const std::uint64_t evenCarryEnds = evenCarries & ~bits;
  const std::uint64_t oddCarryEnds = oddCarries & ~bits;
  return (evenCarryEnds & kOdd) | (oddCarryEnds & kEven);
}

// text[from, to) (`from` 0 or just after a line feed, `to` the text's end or just after one).
// Without four-byte forms every run of bytes 0x81..0xFE starts a character (the byte before it
// ends one: a byte below 0x81, or 0xFF), so its bytes pair up from its start: a run of odd length
// ends in a lead byte, which is undecodable unless a trail follows it.
QuickScan ScanGbkRange(std::string_view text, std::size_t from, std::size_t to) {
  const unsigned char* const bytes = Bytes(text);
  const std::size_t n = text.size();
  QuickScan scan;
  std::uint64_t carry = 0;
  // Blocks near the ends are read from a copy padded with zero bytes (no line end, no trail).
  alignas(16) unsigned char padded[1 + 64 + 31] = {};
  for (std::size_t i = from; i < to; i += 64) {
    const unsigned char* p = bytes + i;
    if (i == 0 || i + 64 + 16 > n) {
      std::memset(padded, 0, sizeof padded);
      const std::size_t first = i == 0 ? 0 : i - 1;
      const std::size_t last = std::min(n, i + 64 + 16);
      std::memcpy(padded + 1 - (i - first), bytes + first, last - first);
      p = padded + 1;
    }
    const BlockMasks m = LoadMasks(p);
    // The bytes of the range in this block; at the text's end the position after it too, where
    // a lead byte's trail is missing.
    const std::size_t inBlock = std::min<std::size_t>(64, to - i);
    const std::uint64_t valid = inBlock == 64 ? ~0ull : (1ull << inBlock) - 1;
    const std::uint64_t validEnd = to == n && inBlock < 64 ? valid | (1ull << inBlock) : valid;
    // A lead byte stands before each position after a run of odd length; in a Chinese text most
    // runs are pairs, and the rest mostly end before an ASCII trail byte.
    std::uint64_t afterOdd = AfterOddRuns(m.high & valid, carry) & validEnd;
    while (afterOdd != 0) {
      const unsigned next = p[std::countr_zero(afterOdd)];
      if (next < 0x40 || next == 0x7F || next == 0xFF) ++scan.undecodable;
      afterOdd &= afterOdd - 1;
    }
    const std::uint64_t ff = m.ff & valid;
    if (ff != 0) scan.undecodable += static_cast<std::size_t>(std::popcount(ff));
    const std::uint64_t lone = m.loneCrLf & valid;
    if (lone != 0) scan.loneLineEnds += static_cast<std::size_t>(std::popcount(lone));
    if ((m.fourStart & valid) != 0) scan.maybeFourByte = true;
  }
  // A run of odd length up to the text's end, where the blocks end too.
  if (to == n && (to - from) % 64 == 0) scan.undecodable += carry;
  return scan;
}
#endif

// The counts of WalkGbk and ReadLines over the whole text, but for `pairs` and `common` (the
// detection counts those on samples, SampleGbk); a large text in pieces on several threads.
GbkScan ScanGbk(std::string_view text) {
  constexpr std::size_t kPieceBytes = 4 << 20;
  const std::size_t wanted =
      std::clamp<std::size_t>(text.size() / kPieceBytes, 1, std::min(UsableThreadCount(), 8u));
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < wanted; ++k) {
    const std::size_t cut = CutAfterLineFeed(text, k * (text.size() / wanted));
    if (cut > cuts.back() && cut < text.size()) cuts.push_back(cut);
  }
  cuts.push_back(text.size());
  const std::size_t pieces = cuts.size() - 1;
  std::vector<GbkScan> scans(pieces);
  bool maybeFourByte = true;
#if defined(__SSE2__)
  std::vector<QuickScan> quick(pieces);
  ParallelFor(pieces, static_cast<unsigned>(pieces), [&](std::size_t k, unsigned) {
    quick[k] = ScanGbkRange(text, cuts[k], cuts[k + 1]);
    ReadLines(text, cuts[k], cuts[k + 1], scans[k]);
  });
  maybeFourByte =
      std::any_of(quick.begin(), quick.end(), [](const QuickScan& q) { return q.maybeFourByte; });
  if (!maybeFourByte) {
    for (std::size_t k = 0; k < pieces; ++k) {
      scans[k].undecodable = quick[k].undecodable;
      scans[k].loneLineEnds = quick[k].loneLineEnds;
    }
  }
#endif
  // Four-byte forms: only a walk of the characters tells where they are.
  if (maybeFourByte) {
    ParallelFor(pieces, static_cast<unsigned>(pieces), [&](std::size_t k, unsigned) {
      GbkScan walk;
      WalkGbk(text, cuts[k], cuts[k + 1], walk);
#if !defined(__SSE2__)
      ReadLines(text, cuts[k], cuts[k + 1], walk);
#else
      walk.utf8LineBytes = scans[k].utf8LineBytes;
      walk.otherLineBytes = scans[k].otherLineBytes;
      walk.utf8HighBytes = scans[k].utf8HighBytes;
#endif
      scans[k] = walk;
    });
  }
  GbkScan result;
  for (const GbkScan& scan : scans) result.Add(scan);
  result.pairs = 0;
  result.common = 0;
  return result;
}

// WalkGbk's `pairs` and `common` on samples spread over the text: some sixteen stretches of a few
// kilobytes, each from the start of a line.
GbkScan SampleGbk(std::string_view text) {
  constexpr std::size_t kSamples = 16;
  constexpr std::size_t kSampleBytes = 8 * 1024;
  GbkScan sample;
  if (text.size() <= kSamples * kSampleBytes) {
    WalkGbk(text, 0, text.size(), sample);
    return sample;
  }
  for (std::size_t k = 0; k < kSamples; ++k) {
    const std::size_t from = k == 0 ? 0 : CutAfterLineFeed(text, k * (text.size() / kSamples));
    WalkGbk(text, from, std::min(text.size(), from + kSampleBytes), sample);
  }
  return sample;
}

// ---------------------------------------------------------------------------------------------
// Big5: CP950 with the Big5-HKSCS codes (big5_table.inc)

inline bool IsBig5Trail(unsigned t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE); }

// The table value of the pair lead, trail (lead 0x81..0xFE, a Big5 trail byte): 0 when
// undecodable.
inline std::uint32_t Big5Code(unsigned lead, unsigned trail) {
  return kBig5Codes[(lead - 0x81) * 192 + (trail - 0x40)];
}

// An undecodable Big5 code (a pair lead << 8 | trail, or a byte 0x81..0xFF that starts none) is
// kept as the Private Use character U+F0000 + code: one character, and the code can be read off
// it again.
constexpr char32_t kBig5Unreadable = 0xF0000;

// A Big5 text may hold this many unreadable bytes, and one more for every kBig5CharsPerUnreadable
// characters: real downloads carry a few codes that no table knows.
constexpr std::size_t kBig5UnreadableSlack = 16;
constexpr std::size_t kBig5CharsPerUnreadable = 64;

struct Big5Scan {
  bool readable = true;    // few enough unreadable bytes
  std::size_t pairs = 0;   // two-byte characters
  std::size_t common = 0;  // frequent characters, A440..C67E
};

// Stops once the text holds too many unreadable bytes (most GBK texts do within a few lines).
Big5Scan ScanBig5(std::string_view text) {
  const unsigned char* p = Bytes(text);
  const unsigned char* const e = p + text.size();
  Big5Scan s;
  std::size_t unreadable = 0;
  while (p < e) {
    unsigned b = *p;
    if (b <= 0x80) {
      ++p;
      continue;
    }
    if (b != 0xFF && e - p >= 2 && IsBig5Trail(p[1])) {
      const unsigned code = (b << 8) | p[1];
      if (Big5Code(b, p[1]) != 0) {
        ++s.pairs;
        s.common += (code >= 0xA440 && code <= 0xC67E) ? 1 : 0;
      } else {
        unreadable += 2;
      }
      p += 2;
    } else {
      ++unreadable;
      ++p;
    }
    if (unreadable > kBig5UnreadableSlack + s.pairs / kBig5CharsPerUnreadable) {
      // Counted against the characters read so far: a text that starts badly is no Big5 text.
      const std::size_t left = static_cast<std::size_t>(e - p);
      if (unreadable > kBig5UnreadableSlack + (s.pairs + left / 2) / kBig5CharsPerUnreadable) {
        s.readable = false;
        return s;
      }
    }
  }
  s.readable = unreadable <= kBig5UnreadableSlack + s.pairs / kBig5CharsPerUnreadable;
  return s;
}

// Big5 text as GBK; `unreadable` receives the number of bytes of undecodable codes.
Gbk Big5ToGbk(std::string_view text, std::size_t& unreadable) {
  const unsigned char* p = Bytes(text);
  const unsigned char* const e = p + text.size();
  Output out;
  char* o = out.Start(text.size());
  char* limit = out.limit;
  while (p < e) {
    if (o > limit) [[unlikely]] {
      // A byte may give a four-byte form (0x80 is U+0080, an unreadable byte a Private Use
      // character), a pair two of them.
      o = out.Grow(o, static_cast<std::size_t>(e - p) * 4);
      limit = out.limit;
    }
    unsigned b = *p;
    if (b < 0x80) {
      *o++ = static_cast<char>(*p++);
    } else if (b == 0x80) {
      o = PutGbk(o, 0x80);
      ++p;
    } else if (b != 0xFF && e - p >= 2 && IsBig5Trail(p[1])) {
      const std::uint32_t value = Big5Code(b, p[1]);
      if (value >= kBig5SequenceBase) {
        for (const char32_t cp : kBig5Sequences[value - kBig5SequenceBase]) o = PutGbk(o, cp);
      } else if (value != 0) {
        o = PutGbk(o, value);
      } else {
        o = PutGbk(o, kBig5Unreadable + ((b << 8) | p[1]));
        unreadable += 2;
      }
      p += 2;
    } else {
      o = PutGbk(o, kBig5Unreadable + b);
      ++unreadable;
      ++p;
    }
  }
  return out.Finish(o);
}

// ---------------------------------------------------------------------------------------------
// UTF-16

inline char32_t Utf16Unit(const unsigned char* q, bool bigEndian) {
  return bigEndian ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
}

// UTF-16 as GBK. A lone surrogate, which no Unicode character stands for, becomes U+FFFD; an odd
// last byte is kept as it is. U+0000 gives a zero byte, as in UTF-8. `unreadable` receives the
// bytes of lone surrogates and the odd byte.
Gbk Utf16ToGbk(std::string_view bytes, bool bigEndian, std::size_t& unreadable) {
  const unsigned char* p = Bytes(bytes);
  const unsigned char* const e = p + bytes.size();
  Output out;
  char* o = out.Start(bytes.size());
  char* limit = out.limit;
  while (e - p >= 2) {
    if (o > limit) [[unlikely]] {
      o = out.Grow(o, static_cast<std::size_t>(e - p) * 2);
      limit = out.limit;
    }
    char32_t u = Utf16Unit(p, bigEndian);
    if (u >= 0xD800 && u <= 0xDBFF && e - p >= 4 && Utf16Unit(p + 2, bigEndian) >= 0xDC00 &&
        Utf16Unit(p + 2, bigEndian) <= 0xDFFF) {
      o = PutGbk(o, 0x10000 + ((u - 0xD800) << 10) + (Utf16Unit(p + 2, bigEndian) - 0xDC00));
      p += 4;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      o = PutGbk(o, 0xFFFD);
      unreadable += 2;
      p += 2;
    } else {
      o = PutGbk(o, u);
      p += 2;
    }
  }
  if (p < e) {
    *o++ = static_cast<char>(*p);  // the slack has room for it
    ++unreadable;
  }
  return out.Finish(o);
}

// A code unit that a text of the reader's kind holds: ASCII text, line ends and tabs, Latin,
// Greek and Cyrillic letters, punctuation and common symbols, CJK punctuation, kana and bopomofo,
// the unified ideographs and the full-width forms.
bool IsTextUnit(char32_t u) {
  if (u < 0x80) return u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7F);
  return (u >= 0xA0 && u < 0x250) || (u >= 0x370 && u < 0x530) || (u >= 0x2000 && u < 0x2070) ||
         (u >= 0x2100 && u < 0x2200) || (u >= 0x2460 && u < 0x2700) ||
         (u >= 0x3000 && u < 0x3130) || (u >= 0x4E00 && u < 0xA000) || (u >= 0xFF00 && u < 0xFFF0);
}

// The first bytes of a file that decide whether it is UTF-16 without a BOM.
constexpr std::size_t kUtf16SampleBytes = 1 << 20;

// True when `sample` reads as UTF-16 in the given byte order: at least 95 % of its code units are
// text units (IsTextUnit, or a valid surrogate pair), at least two are ASCII (a line end counts),
// and at most one in 256 is a lone surrogate.
bool ReadsAsUtf16(std::string_view sample, bool bigEndian) {
  const unsigned char* p = Bytes(sample);
  const unsigned char* const e = p + (sample.size() & ~std::size_t{1});
  std::size_t units = 0;
  std::size_t text = 0;
  std::size_t ascii = 0;
  std::size_t lone = 0;
  while (e - p >= 2) {
    const char32_t u = Utf16Unit(p, bigEndian);
    ++units;
    if (u >= 0xD800 && u <= 0xDBFF && e - p >= 4 && Utf16Unit(p + 2, bigEndian) >= 0xDC00 &&
        Utf16Unit(p + 2, bigEndian) <= 0xDFFF) {
      ++units;
      text += 2;
      p += 4;
      continue;
    }
    if (u >= 0xD800 && u <= 0xDFFF) ++lone;
    if (IsTextUnit(u)) ++text;
    if (u < 0x80 && IsTextUnit(u)) ++ascii;
    p += 2;
  }
  return units > 0 && text * 100 >= units * 95 && ascii >= 2 && lone * 256 <= units;
}

// UTF-16 without a BOM: a text whose start holds zero bytes (every ASCII character and line end
// has one) and reads as UTF-16 in one byte order (when both do, the one whose zero bytes stand
// where ASCII characters have them).
std::optional<TextEncoding> LooksUtf16(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, kUtf16SampleBytes);
  if (sample.size() < 4 || sample.find('\0') == std::string_view::npos) return std::nullopt;
  const bool le = ReadsAsUtf16(sample, false);
  const bool be = ReadsAsUtf16(sample, true);
  if (le && be) {
    // Both: the order whose ASCII units have their zero byte where ASCII puts it.
    std::size_t zeroOdd = 0;
    std::size_t zeroEven = 0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
      if (sample[i] == '\0') ++((i % 2 == 1) ? zeroOdd : zeroEven);
    }
    return zeroOdd >= zeroEven ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
  }
  if (le) return TextEncoding::Utf16Le;
  if (be) return TextEncoding::Utf16Be;
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Line ends and zero bytes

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

// A stray zero byte (a damaged download, a UTF-16 U+0000) would end the text for everything that
// takes it as a C string; a space keeps every position and length as in the file.
void ZeroBytesToSpaces(Gbk& text) {
  std::replace(text.begin() + static_cast<std::ptrdiff_t>(FirstZero(text)), text.end(), '\0', ' ');
}

// ---------------------------------------------------------------------------------------------
// Choosing and applying the encoding

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kGb18030Bom = "\x84\x31\x95\x33";  // U+FEFF

// The encoding to read `bytes` in, and the length of the byte order mark it starts with.
struct Reading {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t bom = 0;
  std::optional<GbkScan> gbk;  // the scan detection made, when it made one
};

Reading Detect(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return {TextEncoding::Utf8Bom, kUtf8Bom.size(), {}};
  if (bytes.starts_with(kUtf16LeBom)) return {TextEncoding::Utf16Le, kUtf16LeBom.size(), {}};
  if (bytes.starts_with(kUtf16BeBom)) return {TextEncoding::Utf16Be, kUtf16BeBom.size(), {}};
  if (bytes.starts_with(kGb18030Bom)) return {TextEncoding::Gb18030, kGb18030Bom.size(), {}};
  if (const std::optional<TextEncoding> utf16 = LooksUtf16(bytes)) return {*utf16, 0, {}};
  if (LooksUtf8(bytes)) return {TextEncoding::Utf8, 0, {}};
  GbkScan gbk = ScanGbk(bytes);
  // A text mostly in UTF-8 lines is a UTF-8 text with lines of another encoding.
  if (gbk.utf8LineBytes > gbk.otherLineBytes) return {TextEncoding::Utf8, 0, {}};
  // Big5 pairs are nearly all well-formed GBK, so only a text whose characters land clearly more
  // often among the frequent Big5 characters than among the frequent GB2312 ones is Big5 (a text
  // whose GBK characters are mostly frequent GB2312 ones, in samples of it, never is).
  if (const GbkScan sample = SampleGbk(bytes); !gbk.fourByte && sample.common * 2 <= sample.pairs) {
    const Big5Scan big5 = ScanBig5(bytes);
    if (big5.readable && big5.common * 2 > big5.pairs) {
      GbkScan whole;
      WalkGbk(bytes, 0, bytes.size(), whole);
      if (big5.common > 2 * whole.common) return {TextEncoding::Big5, 0, {}};
    }
  }
  const TextEncoding family = gbk.fourByte ? TextEncoding::Gb18030 : TextEncoding::Gbk;
  return {family, 0, std::move(gbk)};
}

// The encoding `choice` stands for, and the byte order mark of it that `bytes` start with.
Reading Chosen(std::string_view bytes, EncodingChoice choice) {
  auto with = [&](TextEncoding encoding, std::string_view bom) {
    return Reading{encoding, bytes.starts_with(bom) ? bom.size() : 0, {}};
  };
  switch (choice) {
    case EncodingChoice::Auto:
      return Detect(bytes);
    case EncodingChoice::Gbk:
      return with(TextEncoding::Gbk, kGb18030Bom);
    case EncodingChoice::Gb18030:
      return with(TextEncoding::Gb18030, kGb18030Bom);
    case EncodingChoice::Utf8: {
      Reading r = with(TextEncoding::Utf8, kUtf8Bom);
      if (r.bom > 0) r.encoding = TextEncoding::Utf8Bom;
      return r;
    }
    case EncodingChoice::Big5:
      return with(TextEncoding::Big5, {});
    case EncodingChoice::Utf16Le:
      return with(TextEncoding::Utf16Le, kUtf16LeBom);
    case EncodingChoice::Utf16Be:
      return with(TextEncoding::Utf16Be, kUtf16BeBom);
  }
  return Detect(bytes);
}

// `bytes` (without the BOM) read in an encoding that is not of the GBK family, as GBK with CR LF
// line ends; `unreadable` receives the bytes that could not be read in it.
Gbk Transcode(std::string_view bytes, TextEncoding encoding, std::size_t& unreadable) {
  Gbk text;
  switch (encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      text = Utf16ToGbk(bytes, encoding == TextEncoding::Utf16Be, unreadable);
      break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      text = Utf8ToGbkCounting(bytes, &unreadable);
      break;
    case TextEncoding::Big5:
      text = Big5ToGbk(bytes, unreadable);
      break;
    case TextEncoding::Gbk:
    case TextEncoding::Gb18030:
      text = Gbk(bytes);
      break;
  }
  ToCrLf(text, CountLoneLineEnds(text));
  return text;
}

bool IsGbkFamily(TextEncoding encoding) {
  return encoding == TextEncoding::Gbk || encoding == TextEncoding::Gb18030;
}

// The first `lineCount` lines of `text` (CR LF line ends), each with its line end; the last one
// without it when the text ends first.
Gbk FirstLines(std::string_view text, int lineCount) {
  std::size_t end = 0;
  for (int i = 0; i < lineCount && end < text.size(); ++i) {
    const std::size_t lf = text.find('\n', end);
    end = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return Gbk(text.substr(0, end));
}

// The preview reads this much of a file's start: some dozens of lines of a novel.
constexpr std::size_t kPreviewBytes = 64 * 1024;

}  // namespace

namespace {

// The name of each choice, UTF-8, in the order of EncodingChoice.
constexpr std::string_view kChoiceNames[] = {"自动", "GBK",      "GB18030", "UTF-8",
                                             "Big5", "UTF-16LE", "UTF-16BE"};
static_assert(std::size(kChoiceNames) == std::size(kEncodingChoices));

std::string_view ChoiceName(EncodingChoice choice) {
  return kChoiceNames[static_cast<std::size_t>(choice)];
}

EncodingChoice ChoiceOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Gbk:
      return EncodingChoice::Gbk;
    case TextEncoding::Gb18030:
      return EncodingChoice::Gb18030;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      return EncodingChoice::Utf8;
    case TextEncoding::Utf16Le:
      return EncodingChoice::Utf16Le;
    case TextEncoding::Utf16Be:
      return EncodingChoice::Utf16Be;
    case TextEncoding::Big5:
      return EncodingChoice::Big5;
  }
  return EncodingChoice::Gbk;
}

}  // namespace

std::string_view TextEncodingName(TextEncoding encoding) noexcept {
  return ChoiceName(ChoiceOf(encoding));
}

Gbk EncodingChoiceName(EncodingChoice choice) { return Utf8ToGbk(ChoiceName(choice)); }

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  Gbk key;
  for (const char c : name) {
    if (c == ' ' || c == '-' || c == '_') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  struct Spelling {
    std::string_view key;
    EncodingChoice choice;
  };
  static constexpr Spelling kSpellings[] = {
      {"auto", EncodingChoice::Auto},       {"gbk", EncodingChoice::Gbk},
      {"cp936", EncodingChoice::Gbk},       {"gb2312", EncodingChoice::Gbk},
      {"gb18030", EncodingChoice::Gb18030}, {"utf8", EncodingChoice::Utf8},
      {"big5", EncodingChoice::Big5},       {"big5hkscs", EncodingChoice::Big5},
      {"cp950", EncodingChoice::Big5},      {"utf16le", EncodingChoice::Utf16Le},
      {"utf16be", EncodingChoice::Utf16Be},
  };
  if (key == EncodingChoiceName(EncodingChoice::Auto)) return EncodingChoice::Auto;
  for (const Spelling& s : kSpellings) {
    if (key == s.key) return s.choice;
  }
  return std::nullopt;
}

Gbk CrLfLineEnds(std::string_view text) {
  Gbk out(text);
  ToCrLf(out, CountLoneLineEnds(out));
  return out;
}

NovelFile DecodeNovelBytes(std::string bytes, EncodingChoice choice) {
  NovelFile file;
  file.readable = true;
  const std::string_view view(bytes);
  Reading reading = Chosen(view, choice);
  file.encoding = reading.encoding;
  if (IsGbkFamily(reading.encoding)) {
    // The bytes are the text: damaged codes, and lines in another encoding, are kept as they are.
    const GbkScan scan = reading.gbk ? *reading.gbk : ScanGbk(view.substr(reading.bom));
    file.unreadableBytes = scan.undecodable + scan.utf8HighBytes;
    file.text = std::move(bytes);
    if (reading.bom > 0) file.text.erase(0, reading.bom);
    ToCrLf(file.text, scan.loneLineEnds);
  } else {
    file.text = Transcode(view.substr(reading.bom), reading.encoding, file.unreadableBytes);
  }
  ZeroBytesToSpaces(file.text);
  if (file.text.size() > kMaxText) {
    file = NovelFile{};
    file.error = "the text is 2 GiB or larger";
  }
  return file;
}

NovelFile ReadNovelFile(const std::string& path, EncodingChoice choice) {
  NovelFile file;
  std::string bytes;
  file.failure = ReadRegularFile(path, bytes);
  if (!file.failure) {
    file.error = file.failure.error;
    return file;
  }
  file = DecodeNovelBytes(std::move(bytes), choice);
  if (!file.readable) {
    file.error = "cannot open " + path + ": " + file.error;
    file.failure = {false, file.error, EFBIG, path, true};
  }
  return file;
}

NovelFile ReadNovelFile(const std::string& path) {
  return ReadNovelFile(path, EncodingChoice::Auto);
}

EncodingPreview PreviewNovelFile(const std::string& path, EncodingChoice choice, int lineCount) {
  EncodingPreview preview;
  std::optional<std::string> read = ReadFileBytes(path, &preview.error);
  if (!read) return preview;
  preview.readable = true;
  const std::string_view bytes(*read);
  const Reading reading = Chosen(bytes, choice);
  preview.encoding = reading.encoding;
  std::string_view start = bytes.substr(reading.bom, kPreviewBytes);
  if (start.size() < bytes.size() - reading.bom) {
    // The start ends after a line feed when it holds one (in UTF-16 after the unit of one), so
    // that the last line shown is whole and no character is cut.
    const bool utf16 =
        reading.encoding == TextEncoding::Utf16Le || reading.encoding == TextEncoding::Utf16Be;
    const bool be = reading.encoding == TextEncoding::Utf16Be;
    // The end of the last line feed: in UTF-16 the end of a unit 0A 00 (LE) or 00 0A (BE).
    auto endOfLineFeed = [&](std::size_t lf) -> std::size_t {
      if (!utf16) return lf + 1;
      if (be) return lf % 2 == 1 && start[lf - 1] == '\0' ? lf + 1 : 0;
      return lf % 2 == 0 && lf + 1 < start.size() && start[lf + 1] == '\0' ? lf + 2 : 0;
    };
    for (std::size_t lf = start.rfind('\n'); lf != std::string_view::npos && lf > 0;
         lf = start.rfind('\n', lf - 1)) {
      if (const std::size_t end = endOfLineFeed(lf); end > 0) {
        start = start.substr(0, end);
        break;
      }
    }
  }
  std::size_t unreadable = 0;
  Gbk text = IsGbkFamily(reading.encoding) ? CrLfLineEnds(start)
                                           : Transcode(start, reading.encoding, unreadable);
  ZeroBytesToSpaces(text);
  preview.text = FirstLines(text, lineCount);
  return preview;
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
