#include "core/text/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <random>

#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// Each case has a hit that a plain byte search would report inside a character.
TEST(GbkFind, HitsStartOnlyOnCharacterBoundaries) {
  struct Case {
    const char* name;
    Gbk text;
    Gbk needle;
    int from;
    int expected;
    int byteSearch;  // what std::string::find would say (1-based)
  };
  const Case cases[] = {
      // 牡钠 = C4 B5 C4 C6: 的 (B5 C4) sits across the two characters.
      {"的 inside 牡钠", "牡钠"_gbk, "的"_gbk, 1, kNone, 2},
      {"的 after 牡钠", "牡钠的"_gbk, "的"_gbk, 1, 5, 2},
      // 丂 = 81 40: the trail byte is "@".
      {"@ as trail byte", "\x81\x40", "@", 1, kNone, 2},
      {"@ after trail", "\x81\x40@", "@", 1, 3, 2},
      // 啊 = B0 A1; "\xA1\xA1" (full-width space) across 啊 and a following A1 byte pair.
      {"space across characters", "\xB0\xA1\xA1\xB0", "\xA1\xA1", 1, kNone, 2},
      {"from inside a character", "\xB0\xA1x\xB0\xA1", "\xB0\xA1", 2, 4, 4},
      {"from beyond the end", "abc", "c", 9, kNone, -1},
      {"empty needle", "abc", "", 1, kNone, 1},
      // A four-byte form 81 30 81 30: 0x30 is "0", and "\x81\x30" must not be found at byte 3.
      {"inside a four-byte form", "\x81\x30\x81\x30", "\x81\x30", 2, kNone, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find(c.text, c.needle, c.from), c.expected);
    const auto byteHit = c.text.find(c.needle, static_cast<std::size_t>(std::max(c.from, 1) - 1));
    EXPECT_EQ(byteHit == std::string::npos ? -1 : static_cast<int>(byteHit) + 1, c.byteSearch);
  }
}

// Long texts take the fast path that restarts the character walk after a line end; every hit must
// still be the one a walk from the start finds.
TEST(GbkFind, LongTextsAgreeWithAWalkFromTheStart) {
  std::mt19937 random(7);
  const char* pieces[] = {"\xC4\xB5", "\xC4\xC6",         "\xB5\xC4", "\x81\x40", "@",
                          "\r\n",     "\x81\x30\x81\x30", "0",        "\xB0",     "a"};
  Gbk text;
  while (text.size() < 200000) text += pieces[random() % std::size(pieces)];
  for (const Gbk& needle : {Gbk("\xB5\xC4"), Gbk("@"), Gbk("\x30\x81"), Gbk("\xC4\xC4")}) {
    std::vector<int> expected;
    for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSize(text, i))) {
      if (text.compare(i, needle.size(), needle) == 0) expected.push_back(static_cast<int>(i) + 1);
    }
    std::vector<int> found;
    for (int at = Find(text, needle); at != kNone; at = Find(text, needle, at + 1)) {
      found.push_back(at);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(FindLast(text, needle), expected.empty() ? kNone : expected.back());
  }
}

// The plain walk every search of the kit must agree with: each character boundary from the start
// of the text, compared in place (single-byte characters without regard to ASCII case when asked).
bool WalkMatches(const Gbk& text, std::size_t at, const Gbk& needle, bool noCase) {
  if (at + needle.size() > text.size()) return false;
  for (std::size_t i = 0; i < needle.size();) {
    const auto size = static_cast<std::size_t>(CharSize(text, at + i));
    for (std::size_t k = 0; k < size && i + k < needle.size(); ++k) {
      char a = text[at + i + k];
      char b = needle[i + k];
      if (noCase && size == 1) {
        a = static_cast<char>(std::tolower(static_cast<unsigned char>(a)));
        b = static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
      }
      if (a != b) return false;
    }
    i += size;
  }
  return true;
}

std::vector<int> WalkHits(const Gbk& text, const Gbk& needle, bool noCase) {
  std::vector<int> hits;
  if (needle.empty()) return hits;
  for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSize(text, i))) {
    if (WalkMatches(text, i, needle, noCase)) hits.push_back(static_cast<int>(i) + 1);
  }
  return hits;
}

// Random texts of characters that trip byte searches (trail bytes that are ASCII letters or "@",
// four-byte forms with digits, lone lead bytes) and of letters in both cases, short and long, with
// line ends and without (a long line has no byte that resynchronises the character walk).
TEST(GbkFind, EveryFindAgreesWithThePlainWalk) {
  std::mt19937 random(11);
  const char* pieces[] = {
      "\xC4\xB5", "\xC4\xC6", "\xB5\xC4", "\x81\x40", "\x81\x41", "\x81\x61",         "@",
      "A",        "a",        "b",        "B",        "\r\n",     "\x81\x30\x81\x30", "0",
      "\xB0",     "\xA1\xF9", " "};
  auto makeText = [&](std::size_t size, bool lineEnds) {
    Gbk text;
    while (text.size() < size) {
      const char* piece = pieces[random() % std::size(pieces)];
      if (!lineEnds && (piece[0] == '\r' || piece[0] == ' ')) continue;
      text += piece;
    }
    return text;
  };
  auto flipCase = [&](Gbk s) {
    for (char& c : s) {
      if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2 == 0)
        c = static_cast<char>(c ^ 0x20);
    }
    return s;
  };
  struct Sample {
    Gbk text;
    int needles;
  };
  std::vector<Sample> samples;
  for (int k = 0; k < 300; ++k) samples.push_back({makeText(random() % 40, true), 4});
  samples.push_back({makeText(300000, true), 12});
  samples.push_back({makeText(20000, false), 6});
  for (const Sample& sample : samples) {
    const Gbk& text = sample.text;
    for (int k = 0; k < sample.needles; ++k) {
      Gbk needle = text.empty() ? Gbk("a") : text.substr(random() % text.size(), 1 + random() % 6);
      if (k % 2 == 1) needle = flipCase(needle);
      for (const bool noCase : {false, true}) {
        SCOPED_TRACE(testing::Message() << "size " << text.size() << " needle " << k
                                        << (noCase ? " no case" : " exact"));
        const std::vector<int> hits = WalkHits(text, needle, noCase);
        const int size = static_cast<int>(text.size());
        // Every hit in order, each search going on after the last.
        std::vector<int> found;
        for (int at = noCase ? FindNoCase(text, needle) : Find(text, needle); at != kNone;
             at = noCase ? FindNoCase(text, needle, at + 1) : Find(text, needle, at + 1))
          found.push_back(at);
        ASSERT_EQ(found, hits);
        // Starting and ending anywhere, inside characters too.
        const int probes = size < 60 ? size + 2 : 40;
        for (int p = 0; p < probes; ++p) {
          const int from = size < 60 ? p : 1 + static_cast<int>(random() % (size + 1));
          const auto next = std::lower_bound(hits.begin(), hits.end(), std::max(from, 1));
          ASSERT_EQ(noCase ? FindNoCase(text, needle, from) : Find(text, needle, from),
                    next == hits.end() ? kNone : *next)
              << "from " << from;
          const auto last = std::upper_bound(hits.begin(), hits.end(), from);
          ASSERT_EQ(noCase ? FindLastNoCase(text, needle, from) : FindLast(text, needle, from),
                    last == hits.begin() ? kNone : *(last - 1))
              << "until " << from;
        }
        ASSERT_EQ(noCase ? FindLastNoCase(text, needle) : FindLast(text, needle),
                  hits.empty() ? kNone : hits.back());
      }
    }
  }
}

TEST(GbkFind, LastAndNoCase) {
  EXPECT_EQ(FindLast("abcabc", "bc"), 5);
  EXPECT_EQ(FindLast("牡钠的牡钠"_gbk, "的"_gbk), 5);
  EXPECT_EQ(FindLast("\x81\x40", "@"), kNone);
  EXPECT_EQ(FindNoCase("ab.TXT", ".txt"), 3);
  // 侣 = C2 C0 ... take 丄 = 81 41 ("A" as trail byte): "a" must not match it.
  EXPECT_EQ(FindNoCase("\x81\x41", "a"), kNone);
  EXPECT_EQ(FindNoCase("\x81\x41"
                       "A",
                       "a"),
            3);
  // A double-byte character compares exactly: its trail byte "A" is not folded.
  EXPECT_EQ(FindNoCase("\x81\x41", "\x81\x61"), kNone);
  EXPECT_EQ(FindLastNoCase("xAbxaB", "ab"), 5);
  EXPECT_EQ(FindLastNoCase("xAbxaB", "ab", 4), 2);
  EXPECT_EQ(FindLast("abcabc", "bc", 0), kNone);
}

TEST(GbkReplace, ReplacesAlignedOccurrencesOnly) {
  EXPECT_EQ(ReplaceAll("牡钠的"_gbk, "的"_gbk, "X"), "牡钠X"_gbk);
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(RemoveAll("\x81\x40@@", "@"), "\x81\x40");
  EXPECT_EQ(ReplaceAllNoCase("A.Txt.TXT", ".txt", ".mzcfg"), "A.mzcfg.mzcfg");
  EXPECT_EQ(RemoveAllNoCase("xAbCx", "abc"), "xx");
}

TEST(GbkSplit, KeepsEmptyPieces) {
  struct Case {
    Gbk text;
    Gbk sep;
    std::vector<Gbk> expected;
  };
  const Case cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {"", ",", {}},
      {"重复,固定"_gbk, ",", {"重复"_gbk, "固定"_gbk}},
      {"横向重复"_gbk, ",", {"横向重复"_gbk}},
      {"\x81\x40@x", "@", {"\x81\x40", "x"}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.text));
    EXPECT_EQ(Split(c.text, c.sep), c.expected);
  }
}

TEST(GbkSpaces, TrimAndRemoveBothKinds) {
  EXPECT_EQ(Trim("  　山海　 "_gbk), "山海"_gbk);
  EXPECT_EQ(Trim("　 　"_gbk), "");
  EXPECT_EQ(RemoveSpaces(" 启 用　"_gbk), "启用"_gbk);
  // 啊 = B0 A1 followed by A1 A1: the trail A1 and the next A1 are not a full-width space.
  EXPECT_EQ(Trim("\xB0\xA1\xA1\xA1"), "\xB0\xA1");
  EXPECT_EQ(TrimEnd("　a 　 "_gbk), "　a"_gbk);
  EXPECT_EQ(TrimEnd("\xB0\xA1\xA1"), "\xB0\xA1\xA1");  // the last A1 is no whole space
  EXPECT_EQ(RemoveSpaces("\xB0\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
}

TEST(GbkCase, LowersAsciiLettersOnly) {
  EXPECT_EQ(AsciiLower("Blue模板"_gbk), "blue模板"_gbk);
  EXPECT_EQ(AsciiLower("\x81\x41"), "\x81\x41");  // trail byte "A" stays
  EXPECT_TRUE(EqualsNoCase("设定", "设定"));
  EXPECT_TRUE(EqualsNoCase("ABC", "abc"));
  EXPECT_FALSE(EqualsNoCase("\x81\x41", "\x81\x61"));
  EXPECT_TRUE(EndsWithNoCase("abc.TXT", ".txt"));
  EXPECT_FALSE(EndsWithNoCase("txt", ".txt"));
}

TEST(GbkNumbers, PlatformIntegerRule) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"10000", 10000},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-7", -7},
      {"+5", 5},
      {"  42", 42},
      {"1.5", 1},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToInt(c.text), c.expected);
  }
  EXPECT_DOUBLE_EQ(ToNumber("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(ToNumber("2x"), 2.0);
  EXPECT_DOUBLE_EQ(ToNumber("abc"), 0.0);
  EXPECT_EQ(DecimalText(-7), "-7");
  EXPECT_EQ(ShortestText(1.5F), "1.5");
  EXPECT_EQ(ShortestText(2.0F), "2");
  EXPECT_EQ(ShortestText(0.1F), "0.1");
}

// The pair scan goes 16 or 32 bytes at a time: a pair at any place, block edges and the last two
// bytes included, is found, and only from where the search starts.
TEST(FindBytePair, FindsAPairAnywhere) {
  for (std::size_t size = 2; size <= 70; ++size) {
    for (std::size_t at = 0; at + 2 <= size; ++at) {
      std::string text(size, 'a');
      text[at] = '\xB5';
      text[at + 1] = '\xDA';
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(at));
      EXPECT_EQ(FindBytePair(text, 0, 0xB5, 0xDA), at);
      EXPECT_EQ(FindBytePair(text, at, 0xB5, 0xDA), at);
      EXPECT_EQ(FindBytePair(text, at + 1, 0xB5, 0xDA), std::string_view::npos);
      EXPECT_EQ(FindBytePair(text, 0, 0xDA, 0xB5), std::string_view::npos);
    }
  }
}

}  // namespace
}  // namespace mz
