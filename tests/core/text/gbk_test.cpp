#include "core/text/gbk.h"

#include <gtest/gtest.h>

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
