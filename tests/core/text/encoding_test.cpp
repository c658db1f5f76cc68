// Tests of the GBK <-> UTF-8 conversions and of reading novel files.
#include "core/text/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/support/corpus.h"
#include "core/config/novel_config.h"
#include "core/display/conversion.h"
#include "core/text/gbk.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
using namespace mz::literals;

std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string Escape(unsigned char b) { return Utf8Of(0x10FF00 + b); }

// What a GBK text comes back as from its UTF-8 form: the same, but that the euro sign of GB18030
// (A2 E3) comes back as the GBK one (0x80).
std::string EurosAsGbk(std::string_view gbk) {
  std::string out;
  for (std::size_t i = 0; i < gbk.size();) {
    const auto size = static_cast<std::size_t>(CharSize(gbk, i));
    out += gbk.substr(i, size) == "\xA2\xE3" ? std::string_view("\x80") : gbk.substr(i, size);
    i += size;
  }
  return out;
}

// The reference: glibc iconv, whole input or nothing.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool Convert(std::string_view in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - dstLeft);
    return true;
  }

 private:
  iconv_t cd_;
};

std::string Hex(std::string_view s) {
  std::string h;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    h += buf;
  }
  return h;
}

TEST(GbkConversion, EveryTwoByteCodeIsOneCodePointAndAgreesWithGlibc) {
  Iconv gbk("UTF-8", "GBK");
  Iconv gb18030("UTF-8", "GB18030");
  int decoded = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      SCOPED_TRACE(Hex(code));
      const std::string utf8 = GbkToUtf8(code);
      EXPECT_EQ(Utf8ToGbk(utf8), EurosAsGbk(code));
      std::string reference;
      if (gbk.Convert(code, reference) ||
          (gb18030.Convert(code, reference) && reference.size() < 4)) {
        EXPECT_EQ(utf8, reference);
        ++decoded;
      }
    }
  }
  // Glibc GBK plus the GB18030 codes GBK lacks, A2E3 (the euro sign) included, but the six codes
  // that glibc reads as supplementary characters (they keep their Private Use values).
  EXPECT_EQ(decoded, 23940 - 6);
  EXPECT_EQ(GbkToUtf8("\xFE\x51"), "\xEE\xA0\x96");  // U+E816
}

TEST(GbkConversion, EveryCodePointRoundTripsAndMatchesGlibcGb18030) {
  Iconv toGb18030("GB18030", "UTF-8");
  int differing = 0;
  for (char32_t cp = 1; cp < 0x10FF00; cp += (cp < 0x10000 ? 1 : 97)) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(cp);
    const Gbk gbk = Utf8ToGbk(utf8);
    ASSERT_EQ(GbkToUtf8(gbk), utf8) << std::hex << static_cast<unsigned>(cp);
    std::string reference;
    if (cp < 0x10000 && (!toGb18030.Convert(utf8, reference) || reference != gbk)) ++differing;
  }
  // U+20AC (0x80 here, A2E3 in GB18030) and the 24 Private Use characters glibc cannot encode.
  EXPECT_EQ(differing, 1 + 24);
}

TEST(GbkConversion, KnownCodes) {
  struct Case {
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {"abc\r\n", "abc\r\n"},
      {"\xB3\xCC\xD0\xF2", "程序"},
      {"\xA1\xA1", "\u3000"},
      {"\xA8\xA6", "é"},                   // é is in GBK
      {"\x81\x30\x8A\x33", "æ"},           // æ is not: four-byte form
      {"\x81\x30\x81\x30", "\u0080"},      // first four-byte form
      {"\x84\x31\xA4\x39", "\uFFFF"},      // last BMP four-byte form
      {"\x95\x32\x82\x36", "\U00020000"},  // linear from 90 30 81 30
      {"\x90\x30\x81\x30", "\U00010000"},
      {"\x95\x32\x90\x31", "\U00020087"},  // glibc writes FE51, but reads this too
      {"\xE3\x31\xFE\x39", "\U0010FEFF"},  // last code point before the escapes
      {"\x80", "€"},
      {"\x84\x31\x82\x36", "\uE78D"},  // Private Use, the glibc hole
      {"\xA6\xD9", "\uFE10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.gbk));
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
  }
  EXPECT_EQ("程序"_gbk, "\xB3\xCC\xD0\xF2");
}

// Both euro signs read as U+20AC: the GBK byte 0x80 and GB18030's A2 E3, one character each (so
// the walk in step holds); the character is written 0x80.
TEST(GbkConversion, BothEuroSignsReadAsTheEuroSign) {
  EXPECT_EQ(GbkToUtf8("\xA2\xE3"), "€");
  EXPECT_EQ(GbkToUtf8("1\xA2\xE3"
                      "2\x80"
                      "3"),
            "1€2€3");
  EXPECT_EQ(Utf8ToGbk("€"), "\x80");
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8("\xB5\xDA\xA2\xE3\xA2\xE3")), "\xB5\xDA\x80\x80");
  // A2 E3 is a character only where a character starts: here A2 is the trail of B0 A2.
  EXPECT_EQ(GbkToUtf8("\xB0\xA2\xE3\xA1"), GbkToUtf8("\xB0\xA2") + GbkToUtf8("\xE3\xA1"));
}

TEST(GbkConversion, UndecodableBytesBecomeEscapesOnePerByte) {
  struct Case {
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {"\xFF", Escape(0xFF)},
      {"a\x81", "a" + Escape(0x81)},  // lead at the end
      {"\xA1?", Escape(0xA1) + "?"},  // lead before a non-trail
      {"\x81\x30"
       "1",
       Escape(0x81) + "01"},                // cut four-byte form
      {"\x81\x7F", Escape(0x81) + "\x7F"},  // 0x7F is no trail byte
      {"\x84\x31\xA5\x30", Escape(0x84) + Escape(0x31) + Escape(0xA5) + Escape(0x30)},
      {"\xE3\x32\x9A\x35", Escape(0xE3) + Escape(0x32) + Escape(0x9A) + Escape(0x35)},
      {"\xFE\x39\xFE\x39", Escape(0xFE) + Escape(0x39) + Escape(0xFE) + Escape(0x39)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.gbk));
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
  }
}

TEST(GbkConversion, InvalidUtf8BytesAreCopied) {
  const std::string cases[] = {
      "\x80",         "\xBF",     "\xC0\xAF",         "\xC1\x81",         "\xE0\x80\xAF",
      "\xED\xA0\x80", "\xE4\xB8", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE",
      "\xFF",
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(Hex(bad));
    EXPECT_EQ(Utf8ToGbk("a" + bad + "b"), "a" + bad + "b");
  }
  EXPECT_EQ(Utf8ToGbk("\xE4\xB8\xADx\xE4\xB8"), "\xD6\xD0x\xE4\xB8");
}

// Random byte strings from an alphabet rich in lead, trail and four-byte bytes.
TEST(GbkConversion, RandomBytesRoundTripAndWalkInStep) {
  std::mt19937 rng(20240611);
  const unsigned char alphabet[] = {0x00, 0x0A, 0x0D, 0x30, 0x35, 0x39, 0x3F, 0x40, 0x41,
                                    0x7F, 0x80, 0x81, 0x84, 0x90, 0xA1, 0xA2, 0xB0, 0xD7,
                                    0xE3, 0xE4, 0xFE, 0xFF, 0x32, 0x9A, 0xA4, 0x31, 0xA5};
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 5000; ++round) {
    std::string gbk(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : gbk) c = static_cast<char>(alphabet[pick(rng)]);
    SCOPED_TRACE(Hex(gbk));
    const std::string utf8 = GbkToUtf8(gbk);
    ASSERT_EQ(Utf8ToGbk(utf8), EurosAsGbk(gbk));
    // Each escape stands for one byte, each other code point for one whole character.
    std::size_t g = 0;
    for (std::size_t u = 0; u < utf8.size();) {
      const auto lead = static_cast<unsigned char>(utf8[u]);
      const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string cp = utf8.substr(u, len);
      ASSERT_LT(g, gbk.size());
      const bool escape = cp >= Escape(0x00) && cp <= Escape(0xFF) && len == 4;
      const std::size_t bytes = escape ? 1 : static_cast<std::size_t>(CharSize(gbk, g));
      ASSERT_EQ(Utf8ToGbk(cp), EurosAsGbk(gbk.substr(g, bytes)));
      g += bytes;
      u += len;
    }
    ASSERT_EQ(g, gbk.size());
  }
}

TEST(LineEnds, LoneLfAndCrBecomeCrLf) {
  EXPECT_EQ(CrLfLineEnds("\xB5\xDA\n\n\xD2\xBB"), "\xB5\xDA\r\n\r\n\xD2\xBB");
  EXPECT_EQ(CrLfLineEnds("a\r\nb\rc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(CrLfLineEnds(""), "");
}

TEST(GbkConversion, RandomUtf8RoundTrips) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> plane(0, 9);
  std::uniform_int_distribution<char32_t> bmp(0x80, 0xFFFF);
  std::uniform_int_distribution<char32_t> high(0x10000, 0x10FEFF);
  std::string utf8;
  for (int i = 0; i < 200000; ++i) {
    const int kind = plane(rng);
    char32_t cp = kind < 3 ? U'a' + static_cast<char32_t>(i % 26) : kind < 9 ? bmp(rng) : high(rng);
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    utf8 += Utf8Of(cp);
  }
  EXPECT_EQ(GbkToUtf8(Utf8ToGbk(utf8)), utf8);
}

// Converting piece by piece, cut after a byte below 0x30, gives the bytes of the whole; escapes
// (four bytes for one) and the euro sign (three for one) outgrow the room made for the rest.
TEST(GbkConversion, AppendingPiecesGivesTheWhole) {
  std::mt19937 rng(1411);
  const std::string units[] = {"\xB5\xDA", "a",
                               "\r\n",     "\xFF",
                               "\x80",     "\x81 ",
                               "\xA2\xE3", "\x81\x30\x81\x30",
                               "\xA8\xA6", "\x84\x31\xA4\x39"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(units) - 1);
  for (int round = 0; round < 300; ++round) {
    std::string gbk;
    for (int i = 0; i < round % 60; ++i) gbk += units[pick(rng)];
    if (round % 7 == 0) gbk += std::string(static_cast<std::size_t>(round), '\xFF');
    SCOPED_TRACE(Hex(gbk));
    const std::string whole = GbkToUtf8(gbk);
    std::string pieces = "prefix";
    std::size_t from = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
      if (static_cast<unsigned char>(gbk[i]) < 0x30 && pick(rng) < 4) {
        AppendGbkAsUtf8(pieces, std::string_view(gbk).substr(from, i + 1 - from));
        from = i + 1;
      }
    }
    AppendGbkAsUtf8(pieces, std::string_view(gbk).substr(from));
    ASSERT_EQ(pieces, "prefix" + whole);
  }
  std::string euros;
  for (int i = 0; i < 1000; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(GbkToUtf8(std::string(1000, '\x80')), euros);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReadNovelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mz_encoding_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, std::string_view bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A traditional paragraph, and a Cantonese line that needs Big5-HKSCS codes.
constexpr const char* kTraditionalParagraph =
    "第一回　宴桃園豪傑三結義　斬黃巾英雄首立功\n"
    "話說天下大勢，分久必合，合久必分。周末七國分爭，并入於秦。及秦滅之後，楚、漢分爭，又并入於漢。"
    "\n";
constexpr const char* kCantoneseLine = "我哋今日去咗街市買咗啲嘢，佢話呢度啲嘢好平㗎，𠝹開嚟賣。\n";

// `utf8` in Big5-HKSCS, as glibc writes it.
std::string Big5(std::string_view utf8) {
  std::string out;
  EXPECT_TRUE(Iconv("BIG5-HKSCS", "UTF-8").Convert(utf8, out)) << utf8;
  return out;
}

TEST_F(ReadNovelFileTest, DetectsAndTranscodes) {
  // 話說天下大勢，分久必合，合久必分。 in Big5 (iconv -t BIG5).
  const std::string big5 =
      "\xB8\xDC\xBB\xA1\xA4\xD1\xA4\x55\xA4\x6A\xB6\xD5\xA1\x41\xA4\xC0\xA4\x5B\xA5\xB2\xA6\x58"
      "\xA1\x41\xA6\x58\xA4\x5B\xA5\xB2\xA4\xC0\xA1\x43";
  // 话说天下大势，分久必合，合久必分。 in GBK: these bytes are strict Big5 too.
  const std::string gbkAlsoBig5 =
      "\xBB\xB0\xCB\xB5\xCC\xEC\xCF\xC2\xB4\xF3\xCA\xC6\xA3\xAC\xB7\xD6\xBE\xC3\xB1\xD8\xBA\xCF"
      "\xA3\xAC\xBA\xCF\xBE\xC3\xB1\xD8\xB7\xD6\xA1\xA3";
  const std::string damagedGbk = "\xB5\xDA\xFC\xCA\xA1?\xAA\xA1\xFF\x81\r\n";
  const std::string utf8Line = "第一章　葬花\n";
  // 話說天下大勢… in Big5, and Cantonese with Big5-HKSCS codes (咗 9DF7, 啲 9DF8, 㗎 9DEE, and
  // 𠝹 9BD0 outside the BMP).
  const std::string big5Paragraph = Big5(kTraditionalParagraph);
  const std::string hkscs = Big5(kCantoneseLine);
  // 正文正文 and 正文 in GBK: no byte of them is part of a valid UTF-8 sequence.
  const std::string gbkLines = "\xD5\xFD\xCE\xC4\xD5\xFD\xCE\xC4\r\n\xD5\xFD\xCE\xC4\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string text;
    std::size_t unreadable = 0;
  } cases[] = {
      {"ascii", "Chapter 1\r\nabc", TextEncoding::Gbk, "Chapter 1\r\nabc"},
      {"empty", "", TextEncoding::Gbk, ""},
      // A1 before "?", FF, and 81 before CR have no character.
      {"gbk damaged and user-defined codes", damagedGbk, TextEncoding::Gbk, damagedGbk, 3},
      {"gb18030 four-byte forms", "\x81\x30\x8A\x33\x95\x32\x82\x36\r\n", TextEncoding::Gb18030,
       "\x81\x30\x8A\x33\x95\x32\x82\x36\r\n"},
      {"gbk LF only", "\xB5\xDA\n\n\xD2\xBB", TextEncoding::Gbk, "\xB5\xDA\r\n\r\n\xD2\xBB"},
      {"gbk CR only", "a\rb\r", TextEncoding::Gbk, "a\r\nb\r\n"},
      {"mixed line ends", "a\r\nb\nc\rd\n\re\r\n", TextEncoding::Gbk,
       "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n"},
      // A zero byte reads as a space: nothing after it is lost, positions stay as in the file.
      {"gbk zero bytes", std::string("\0\xB5\xDA\0\xD2\xBB\r\n\0", 9), TextEncoding::Gbk,
       " \xB5\xDA \xD2\xBB\r\n "},
      {"gbk zero byte before a line end", std::string("a\0\nb", 4), TextEncoding::Gbk, "a \r\nb"},
      {"utf8 after a zero byte", std::string("\0", 1) + utf8Line, TextEncoding::Utf8,
       Utf8ToGbk(" 第一章　葬花\r\n")},
      {"utf8 bom zero byte", "\xEF\xBB\xBF" + std::string("a\0b", 3), TextEncoding::Utf8Bom, "a b"},
      {"utf8 escape of the zero byte", "第一章\xF4\x8F\xBC\x80葬花", TextEncoding::Utf8,
       "第一章 葬花"_gbk},
      {"utf8", utf8Line, TextEncoding::Utf8, Utf8ToGbk("第一章　葬花\r\n")},
      {"utf8 bom", "\xEF\xBB\xBF" + utf8Line, TextEncoding::Utf8Bom, Utf8ToGbk("第一章　葬花\r\n")},
      {"utf8 with damaged bytes", Repeat(utf8Line, 3) + "\xFF\xE4\xB8" + Repeat(utf8Line, 3),
       TextEncoding::Utf8,
       Repeat("第一章　葬花\r\n"_gbk, 3) + "\xFF\xE4\xB8" + Repeat("第一章　葬花\r\n"_gbk, 3), 3},
      {"utf16 le", Utf16(u"中文\n\U00020000", false), TextEncoding::Utf16Le,
       "中文\r\n\U00020000"_gbk},
      {"utf16 be", Utf16(u"中文\r\n\U00020000", true), TextEncoding::Utf16Be,
       "中文\r\n\U00020000"_gbk},
      {"utf16 zero unit and lone surrogate", Utf16(u"a\xD800z", false) + std::string("\0\0b\0", 4),
       TextEncoding::Utf16Le, "a\uFFFDz b"_gbk, 2},
      {"utf16 be zero units and an odd zero byte", Utf16(u"中文", true) + std::string("\0\0\0", 3),
       TextEncoding::Utf16Be, "中文  "_gbk, 1},
      {"utf16 le without bom, latin", Utf16(u"Chapter 1\r\nIt was night.\r\n", false).substr(2),
       TextEncoding::Utf16Le, "Chapter 1\r\nIt was night.\r\n"},
      {"utf16 be without bom, latin", Utf16(u"Chapter 1\nIt was night.\n", true).substr(2),
       TextEncoding::Utf16Be, "Chapter 1\r\nIt was night.\r\n"},
      // Full-width spaces (U+3000) and 一 (U+4E00) have their zero byte where ASCII has none.
      {"utf16 le without bom, cjk",
       Utf16(u"　　第一章　葬花\r\n　　一夜无话。\r\n", false).substr(2), TextEncoding::Utf16Le,
       "　　第一章　葬花\r\n　　一夜无话。\r\n"_gbk},
      {"utf16 be without bom, cjk", Utf16(u"　　第一章　葬花\n　　一夜无话。\n", true).substr(2),
       TextEncoding::Utf16Be, "　　第一章　葬花\r\n　　一夜无话。\r\n"_gbk},
      {"gb18030 bom", "\x84\x31\x95\x33\xB5\xDA\xD2\xBB\r\n", TextEncoding::Gb18030,
       "\xB5\xDA\xD2\xBB\r\n"},
      {"big5 with hkscs codes", big5Paragraph + hkscs, TextEncoding::Big5,
       CrLfLineEnds(Utf8ToGbk(std::string(kTraditionalParagraph) + kCantoneseLine))},
      // 8E69 and A3C0 have no character in CP950 or Big5-HKSCS, nor has FF: each is kept as the
      // Private Use character U+F0000 + its code.
      {"big5 with undecodable pairs", big5Paragraph + "\x8E\x69\xA3\xC0\xFF\r\n" + hkscs,
       TextEncoding::Big5,
       CrLfLineEnds(Utf8ToGbk(std::string(kTraditionalParagraph) +
                              "\U000F8E69\U000FA3C0\U000F00FF\n" + kCantoneseLine)),
       5},
      // A file of mixed encodings is read in the encoding of most of it: 中文 in UTF-8 has 6
      // bytes of 0x80 or more, each GBK line only bytes that start no UTF-8 sequence.
      {"gbk with a line in utf8", Repeat(gbkLines, 4) + "中文\r\n" + gbkLines, TextEncoding::Gbk,
       Repeat(gbkLines, 4) + "中文\r\n" + gbkLines, 6},
      {"utf8 with a line in gbk", Repeat(utf8Line, 6) + gbkLines + utf8Line, TextEncoding::Utf8,
       Repeat("第一章　葬花\r\n"_gbk, 6) + gbkLines + "第一章　葬花\r\n"_gbk, 12},
      {"big5", big5 + "\n", TextEncoding::Big5, "話說天下大勢，分久必合，合久必分。\r\n"_gbk},
      {"big5 two characters", "\xA4\xA4\xA4\xE5", TextEncoding::Big5, "中文"_gbk},
      {"gbk that is also strict big5", gbkAlsoBig5, TextEncoding::Gbk, gbkAlsoBig5},
      {"gbk accented letters, strict big5 too", "caf\xA8\xA6 na\xA8\xB4ve\r\n", TextEncoding::Gbk,
       "caf\xA8\xA6 na\xA8\xB4ve\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NovelFile file = ReadNovelFile(Write("novel.txt", c.bytes));
    EXPECT_TRUE(file.readable);
    EXPECT_EQ(file.error, "");
    EXPECT_EQ(file.encoding, c.encoding);
    EXPECT_EQ(Hex(file.text), Hex(c.text));
    EXPECT_EQ(file.unreadableBytes, c.unreadable);
  }
}

// One text in every encoding the user can choose: read in its encoding it gives the text, and its
// preview the first line; read in another one it does not (the choice is what re-reads it).
TEST_F(ReadNovelFileTest, ReadsInTheChosenEncoding) {
  const std::string text = "第一章　葬花\n春眠不覺曉，處處聞啼鳥。𠝹\n";
  auto in = [&](const char* encoding, std::string_view what) {
    std::string out;
    EXPECT_TRUE(Iconv(encoding, "UTF-8").Convert(what, out)) << encoding;
    return out;
  };
  const std::string plainGbk = "第一章　葬花\n春眠不覺曉，處處聞啼鳥。\n";
  struct Case {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
    EncodingChoice wrong;
    TextEncoding encoding;
    std::string text;  // UTF-8, LF
  } cases[] = {
      {"gbk", in("GBK", plainGbk), EncodingChoice::Gbk, EncodingChoice::Utf8, TextEncoding::Gbk,
       plainGbk},
      {"gb18030", in("GB18030", text), EncodingChoice::Gb18030, EncodingChoice::Big5,
       TextEncoding::Gb18030, text},
      {"gb18030 bom", "\x84\x31\x95\x33" + in("GB18030", text), EncodingChoice::Gb18030,
       EncodingChoice::Utf16Le, TextEncoding::Gb18030, text},
      {"utf8", text, EncodingChoice::Utf8, EncodingChoice::Gbk, TextEncoding::Utf8, text},
      {"utf8 bom", "\xEF\xBB\xBF" + text, EncodingChoice::Utf8, EncodingChoice::Gbk,
       TextEncoding::Utf8Bom, text},
      {"big5", in("BIG5-HKSCS", text), EncodingChoice::Big5, EncodingChoice::Gbk,
       TextEncoding::Big5, text},
      {"utf16 le", in("UTF-16LE", text), EncodingChoice::Utf16Le, EncodingChoice::Utf16Be,
       TextEncoding::Utf16Le, text},
      {"utf16 le bom", "\xFF\xFE" + in("UTF-16LE", text), EncodingChoice::Utf16Le,
       EncodingChoice::Gbk, TextEncoding::Utf16Le, text},
      {"utf16 be", in("UTF-16BE", text), EncodingChoice::Utf16Be, EncodingChoice::Utf16Le,
       TextEncoding::Utf16Be, text},
      {"utf16 be bom", "\xFE\xFF" + in("UTF-16BE", text), EncodingChoice::Utf16Be,
       EncodingChoice::Utf8, TextEncoding::Utf16Be, text},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("novel.txt", c.bytes);
    const Gbk expected = CrLfLineEnds(Utf8ToGbk(c.text));
    const NovelFile file = ReadNovelFile(path, c.choice);
    EXPECT_TRUE(file.readable);
    EXPECT_EQ(file.encoding, c.encoding);
    EXPECT_EQ(Hex(file.text), Hex(expected));
    EXPECT_EQ(file.unreadableBytes, 0u);
    const EncodingPreview preview = PreviewNovelFile(path, c.choice, 1);
    EXPECT_TRUE(preview.readable);
    EXPECT_EQ(preview.encoding, c.encoding);
    EXPECT_EQ(preview.text, "第一章　葬花\r\n"_gbk);
    EXPECT_EQ(PreviewNovelFile(path, c.choice, 5).text, expected);
    EXPECT_NE(ReadNovelFile(path, c.wrong).text, expected);
    EXPECT_NE(PreviewNovelFile(path, c.wrong, 1).text, preview.text);
  }
  const EncodingPreview missing =
      PreviewNovelFile((dir_ / "none.txt").string(), EncodingChoice::Auto, 1);
  EXPECT_FALSE(missing.readable);
  EXPECT_EQ(missing.error,
            "cannot open " + (dir_ / "none.txt").string() + ": No such file or directory");
}

// The choice is kept in the novel's settings file under "文字编码", by name; 自动 removes the key
// and leaves every other line. Read back, it reads the novel in that encoding again.
TEST_F(ReadNovelFileTest, TheChoiceIsKeptInTheNovelsSettings) {
  const std::string novel = Write("novel.txt", Utf16(u"第一章　葬花\r\n", true).substr(2));
  const NovelConfig config((dir_ / "novel.mzcfg").string());
  ASSERT_TRUE(config.SetNovelName("葬花"_gbk));
  EXPECT_EQ(config.ChosenEncoding(), EncodingChoice::Auto);
  for (const EncodingChoice choice : kEncodingChoices) {
    SCOPED_TRACE(GbkToUtf8(EncodingChoiceName(choice)));
    ASSERT_TRUE(config.SetChosenEncoding(choice));
    EXPECT_EQ(config.ChosenEncoding(), choice);
    const std::string stored = ReadBytes(config.path());
    if (choice == EncodingChoice::Auto) {
      EXPECT_EQ(stored.find("文字编码"_gbk), std::string::npos);
    } else {
      EXPECT_NE(stored.find("文字编码="_gbk + EncodingChoiceName(choice) + "\r\n"),
                std::string::npos);
    }
    EXPECT_EQ(config.NovelName(), "葬花"_gbk);
  }
  ASSERT_TRUE(config.SetChosenEncoding(EncodingChoice::Utf16Be));
  EXPECT_EQ(ReadNovelFile(novel, config.ChosenEncoding()).text, "第一章　葬花\r\n"_gbk);
  ASSERT_TRUE(config.Write("设定"_gbk, "文字编码"_gbk, "EBCDIC"));
  EXPECT_EQ(config.ChosenEncoding(), EncodingChoice::Auto);
}

// The preview reads the start of a file only, and ends it after its last whole line there (in
// UTF-16 after a whole line feed unit).
TEST_F(ReadNovelFileTest, PreviewOfALargeFileShowsWholeLines) {
  std::string lines;
  for (int i = 0; i < 8000; ++i) lines += "第" + std::to_string(i) + "行　葬花\n";
  std::string le;
  std::string be;
  ASSERT_TRUE(Iconv("UTF-16LE", "UTF-8").Convert(lines, le));
  ASSERT_TRUE(Iconv("UTF-16BE", "UTF-8").Convert(lines, be));
  struct Case {
    const char* name;
    std::string bytes;
    EncodingChoice choice;
  } cases[] = {
      {"gbk", Utf8ToGbk(lines), EncodingChoice::Auto},
      {"utf8", lines, EncodingChoice::Auto},
      {"utf16 le", "\xFF\xFE" + le, EncodingChoice::Auto},
      {"utf16 be", be, EncodingChoice::Utf16Be},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("big.txt", c.bytes);
    ASSERT_GT(c.bytes.size(), 64u * 1024);
    EXPECT_EQ(PreviewNovelFile(path, c.choice, 3).text,
              "第0行　葬花\r\n第1行　葬花\r\n第2行　葬花\r\n"_gbk);
    const Gbk many = PreviewNovelFile(path, c.choice, 100000).text;
    EXPECT_LT(many.size(), ReadNovelFile(path, c.choice).text.size());
    EXPECT_TRUE(many.ends_with("行　葬花\r\n"_gbk));
    EXPECT_TRUE(ReadNovelFile(path, c.choice).text.starts_with(many));
  }
}

TEST(EncodingChoice, NamesAndSpellings) {
  for (const EncodingChoice choice : kEncodingChoices) {
    EXPECT_EQ(ParseEncodingChoice(EncodingChoiceName(choice)), choice);
  }
  const struct {
    std::string name;
    std::optional<EncodingChoice> choice;
  } cases[] = {
      {"GBK", EncodingChoice::Gbk},
      {"cp936", EncodingChoice::Gbk},
      {"gb18030", EncodingChoice::Gb18030},
      {"utf8", EncodingChoice::Utf8},
      {"UTF-8", EncodingChoice::Utf8},
      {"big5", EncodingChoice::Big5},
      {"BIG5-HKSCS", EncodingChoice::Big5},
      {"UTF-16 LE", EncodingChoice::Utf16Le},
      {"utf_16be", EncodingChoice::Utf16Be},
      {"auto", EncodingChoice::Auto},
      {"自动"_gbk, EncodingChoice::Auto},
      {"utf16", std::nullopt},
      {"latin1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseEncodingChoice(c.name), c.choice);
  }
  EXPECT_EQ(EncodingChoiceName(EncodingChoice::Utf16Le), "UTF-16LE");
  EXPECT_EQ(TextEncodingName(TextEncoding::Utf8Bom), "UTF-8");
}

// The undecodable bytes and lone line ends a GBK file is read with are those of the converter
// (each escape it writes is one byte), in every place of the blocks the scan reads at a time, with
// four-byte forms (a walk of the characters) and without. (No byte forms a UTF-8 sequence of three
// bytes, so no line reads as UTF-8.)
TEST(GbkScanning, CountsAgreeWithTheConverter) {
  std::mt19937 rng(2311);
  const std::vector<unsigned char> noDigits = {0x00, 0x0A, 0x0D, 0x20, 0x3F, 0x40, 0x41,
                                               0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xA1,
                                               0xA1, 0xB0, 0xB0, 0xBF, 0xFE, 0xFF};
  std::vector<unsigned char> digits = noDigits;
  digits.insert(digits.end(), {0x30, 0x31, 0x39, 0x84, 0x95});
  auto escapes = [](std::string_view gbk) {
    std::size_t n = 0;
    const std::string utf8 = GbkToUtf8(gbk);
    for (std::size_t i = 0; i + 3 < utf8.size(); ++i) {
      n += utf8.compare(i, 3, "\xF4\x8F\xBC") == 0 || utf8.compare(i, 3, "\xF4\x8F\xBD") == 0 ||
                   utf8.compare(i, 3, "\xF4\x8F\xBE") == 0 ||
                   utf8.compare(i, 3, "\xF4\x8F\xBF") == 0
               ? 1
               : 0;
    }
    return n;
  };
  for (int round = 0; round < 4000; ++round) {
    const std::vector<unsigned char>& alphabet = round % 2 == 0 ? noDigits : digits;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 300)(rng), '\0');
    for (char& c : bytes) c = static_cast<char>(alphabet[pick(rng)]);
    SCOPED_TRACE(Hex(bytes));
    const NovelFile file = DecodeNovelBytes(bytes, EncodingChoice::Gbk);
    ASSERT_EQ(file.unreadableBytes, escapes(bytes));
    Gbk text = CrLfLineEnds(bytes);
    std::replace(text.begin(), text.end(), '\0', ' ');
    ASSERT_EQ(Hex(file.text), Hex(text));
  }
}

TEST_F(ReadNovelFileTest, GbkIsNotTakenForUtf8) {
  // 中文 (D6 D0 CE C4): D6 D0 alone is a valid UTF-8 sequence.
  const std::string gbk = Repeat("\xD6\xD0\xCE\xC4\xD6\xD0", 200);
  const NovelFile file = ReadNovelFile(Write("gbk.txt", gbk));
  EXPECT_EQ(file.encoding, TextEncoding::Gbk);
  EXPECT_EQ(file.text, gbk);
}

// The scan of a GBK-family text goes sixteen bytes at a time: a four-byte form or a lone line end
// at any place, block edges and the last bytes included, must still be seen.
TEST_F(ReadNovelFileTest, FourByteFormsAndLoneLineEndsAnywhere) {
  // Chinese text with digits after characters (第1章: a trail byte before a digit) and CR LF.
  const std::string base = Repeat(
      "\xB5\xDA"
      "1\xD5\xC2\xA1\xA1\xC9\xBD"
      "12\r\n",
      6);
  const std::string four = "\x81\x30\x8A\x33";
  for (std::size_t at = 0; at <= base.size(); ++at) {
    if (at > 0 && at < base.size() && !IsCharBoundary(base, at)) continue;
    SCOPED_TRACE(at);
    const std::string withFour = base.substr(0, at) + four + base.substr(at);
    EXPECT_EQ(ReadNovelFile(Write("four.txt", withFour)).encoding, TextEncoding::Gb18030);
    const std::string withLf = base.substr(0, at) + "\n" + base.substr(at);
    const NovelFile lf = ReadNovelFile(Write("lf.txt", withLf));
    EXPECT_EQ(lf.encoding, TextEncoding::Gbk);
    // A LF right after a CR pairs with it and leaves the LF that followed the CR lone.
    const bool afterCr = at > 0 && base[at - 1] == '\r';
    EXPECT_EQ(Hex(lf.text),
              Hex(base.substr(0, at) + (afterCr ? "\n\r" : "\r\n") + base.substr(at)));
  }
  EXPECT_EQ(ReadNovelFile(Write("plain.txt", base)).encoding, TextEncoding::Gbk);
}

// A large text is scanned in two or more pieces (where there are threads for them): a form or a
// line end where two pieces meet is seen too.
TEST_F(ReadNovelFileTest, FourByteFormsAndLoneLineEndsWherePiecesMeet) {
  const std::string line =
      "\xB5\xDA"
      "1\xD5\xC2\xA1\xA1\xC9\xBD\r\n";  // 第1章　山
  const std::string base = Repeat(line, static_cast<int>((9u << 20) / line.size()));
  const std::size_t middle = base.size() / 2;
  for (std::size_t at = middle - 4; at <= middle + 4; ++at) {
    if (!IsCharBoundary(base, at)) continue;
    SCOPED_TRACE(at);
    std::string four = base;
    four.insert(at, "\x81\x30\x8A\x33");
    EXPECT_EQ(ReadNovelFile(Write("four.txt", four)).encoding, TextEncoding::Gb18030);
    std::string lf = base;
    lf.insert(at, "\n");
    const NovelFile file = ReadNovelFile(Write("lf.txt", lf));
    EXPECT_EQ(file.text.size(), lf.size() + 1);
  }
}

TEST_F(ReadNovelFileTest, Failures) {
  const std::string missing = (dir_ / "missing.txt").string();
  const std::string big = (dir_ / "big.txt").string();
  std::filesystem::resize_file(Write("big.txt", ""), std::uintmax_t{1} << 31);  // sparse
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {missing, "cannot open " + missing + ": No such file or directory"},
      {dir_.string(), "cannot open " + dir_.string() + ": Is a directory"},
      {big, "cannot open " + big + ": the file is 2 GiB or larger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const NovelFile file = ReadNovelFile(c.path);
    EXPECT_FALSE(file.readable);
    EXPECT_EQ(file.text, "");
    EXPECT_EQ(file.error, c.error);
  }
}

TEST(ReadNovelFileCorpus, GbkFilesComeBackByteForByte) {
  MZ_REQUIRE_CORPUS();
  const fs::path corpus = testing::CorpusDir();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".gbk.txt")) continue;
    SCOPED_TRACE(name);
    ++files;
    const NovelFile file = ReadNovelFile(entry.path().string());
    ASSERT_TRUE(file.readable) << file.error;
    EXPECT_EQ(file.encoding, TextEncoding::Gbk);
    EXPECT_EQ(file.unreadableBytes, 0u);
    EXPECT_TRUE(file.text == ReadBytes(entry.path()));
  }
  EXPECT_GE(files, 4);
}

// Each Chinese novel of the corpus, made traditional and written in Big5 (the characters Big5
// lacks left out) with a few Big5-HKSCS codes and an undecodable pair in it, as real downloads
// are: it reads as Big5, and as the text it was made from.
TEST(ReadNovelFileCorpus, TraditionalBig5DownloadsReadAsBig5) {
  MZ_REQUIRE_CORPUS("xiyouji.gbk.txt", "sanguo_web.gbk.txt", "yulihun.gbk.txt");
  const fs::path corpus = testing::CorpusDir();
  const std::string dir =
      (fs::temp_directory_path() / ("mz_big5_" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);
  Iconv toBig5("BIG5-HKSCS", "UTF-8");
  for (const char* stem : {"xiyouji", "sanguo_web", "yulihun"}) {
    SCOPED_TRACE(stem);
    const fs::path source = corpus / (std::string(stem) + ".gbk.txt");
    if (!fs::exists(source)) continue;
    std::string gbk = ReadBytes(source).substr(0, 300 * 1024);
    gbk.resize(gbk.rfind('\n') + 1);
    const std::string utf8 = GbkToUtf8(ToTraditional(gbk));
    // Character by character, keeping what Big5 has.
    std::string big5;
    std::string kept;
    std::string code;
    bool inserted = false;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string_view character = std::string_view(utf8).substr(i, len);
      if (toBig5.Convert(character, code)) {
        big5 += code;
        kept += character;
      }
      i += len;
      if (!inserted && i > utf8.size() / 2 && character == "\n") {
        inserted = true;
        big5 += Big5(kCantoneseLine) + "\x8E\x69\n";
        kept += std::string(kCantoneseLine) + "\U000F8E69\n";
      }
    }
    const std::string path = dir + "/" + stem + ".txt";
    std::ofstream(path, std::ios::binary)
        .write(big5.data(), static_cast<std::streamsize>(big5.size()));
    const NovelFile file = ReadNovelFile(path);
    EXPECT_EQ(file.encoding, TextEncoding::Big5);
    EXPECT_EQ(file.unreadableBytes, 2u);
    EXPECT_TRUE(file.text == CrLfLineEnds(Utf8ToGbk(kept)));
  }
  fs::remove_all(dir);
}

// The UTF-8 twins (LF) give the GBK twins (CR LF), up to the characters the GBK twins
// transliterate.
TEST(ReadNovelFileCorpus, Utf8TwinsGiveTheGbkText) {
  MZ_REQUIRE_CORPUS("xiyouji.gbk.txt", "xiyouji.utf8.txt", "yulihun.gbk.txt", "yulihun.utf8.txt",
                    "frankenstein.gbk.txt", "frankenstein.utf8.txt");
  const fs::path corpus = testing::CorpusDir();
  struct Transliteration {
    const char* from;
    const char* to;
  };
  const struct {
    const char* stem;
    std::vector<Transliteration> transliterated;
  } twins[] = {
      {"xiyouji", {}},
      {"yulihun", {}},
      {"frankenstein", {{"æ", "ae"}, {"ô", "o"}}},
  };
  for (const auto& twin : twins) {
    SCOPED_TRACE(twin.stem);
    const fs::path utf8 = corpus / (std::string(twin.stem) + ".utf8.txt");
    const NovelFile file = ReadNovelFile(utf8.string());
    ASSERT_TRUE(file.readable) << file.error;
    EXPECT_EQ(file.encoding, TextEncoding::Utf8);
    Gbk text = file.text;
    for (const auto& t : twin.transliterated) text = ReplaceAll(text, Utf8ToGbk(t.from), t.to);
    EXPECT_TRUE(text == ReadBytes(corpus / (std::string(twin.stem) + ".gbk.txt")));
  }
}

}  // namespace
}  // namespace mz
