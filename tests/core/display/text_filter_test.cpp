/*
 * Checks the phrase filter, from the bytes of its file to the text with the entries removed.
 * Entries are split at CRLF and applied in turn, each to what the previous one left. The text is
 * GBK, so expected strings are converted from UTF-8 or written with _gbk. The tests that touch the
 * disk use a temporary home folder.
 */
#include "core/display/text_filter.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"
#include "temp_home.h"

namespace mz {
namespace {

using namespace mz::literals;

// Order matters: with X before 广告, 广X告 first closes up to 广告, which the second entry then removes.
// Matching goes by whole characters: the bytes of 的 (B5 C4) also occur across the two characters
// of 牡钠, and that place must stay.
TEST(TextFilter, RemovesEntriesInOrder) {
  const struct {
    const char* name;
    const char* fileText;  // the filter file, UTF-8
    const char* text;
    const char* expected;
  } cases[] = {
      {"each entry removed", "广\r\n告", "广X告", "X"},
      {"removal closes up for a later entry", "X\r\n广告", "广X告", ""},
      {"ASCII case ignored", "ABC", "abc Abc ABC ＡＢＣ", "   ＡＢＣ"},
      {"spaces-only entries skipped", "  \r\n　\r\n\r\nB", "A  B  C", "A    C"},
      {"spaces of an entry kept", " ad ", "ad bad ad x", "ad badx"},
      {"every occurrence", "会员手打", "会员手打一会员手打二", "一二"},
      {"character-aligned", "的", "牡钠的", "牡钠"},
      {"no entries", "", "text", "text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Gbk> entries = FilterEntries(Utf8ToGbk(c.fileText));
    EXPECT_EQ(GbkToUtf8(ApplyTextFilter(Utf8ToGbk(c.text), entries)), c.expected);
  }
}

TEST(TextFilter, EntriesComeFromTheFileReadAnew) {
  testing::TempHome home;
  const std::string path = home.paths().filterPath();
  EXPECT_TRUE(ReadFilterEntries(path).empty());                      // no file: no entries
  constexpr char kFile[] = "\xB9\xE3\xB8\xE6\r\n \r\nab\0cd\r\nef";  // 广告, a NUL inside
  // The explicit size keeps the NUL inside and drops only the literal's terminator.
  ASSERT_TRUE(WriteFileAtomic(path, std::string(kFile, sizeof kFile - 1)));
  // Reading ends at the NUL, so cd and ef are lost; the line holding one space gives no entry,
  // though the raw text below keeps it.
  EXPECT_EQ(ReadFilterEntries(path), (std::vector<Gbk>{"广告"_gbk, "ab"}));
  EXPECT_EQ(ReadFilterText(path), "广告\r\n \r\nab"_gbk);
}

TEST(TextFilter, SwitchOfTheSetting) {
  EXPECT_TRUE(FilterIsOn("启用"_gbk));
  // Spaces are ignored inside the word too, both ASCII and full-width.
  EXPECT_TRUE(FilterIsOn(" 启 用　"_gbk));
  EXPECT_FALSE(FilterIsOn("关闭"_gbk));
  EXPECT_FALSE(FilterIsOn(""));
}

// Counts lines, not usable entries: a final CRLF adds an empty third one, a lone LF separates
// nothing, and empty text is 0.
TEST(TextFilter, EntryCount) {
  const struct {
    const char* text;
    int count;
  } cases[] = {{"", 0}, {"a", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 3}, {"a\nb", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountFilterEntries(c.text), c.count);
  }
  EXPECT_EQ(FilterEntryCountText(""), "条目：0"_gbk);
  EXPECT_EQ(FilterEntryCountText("a\r\nb"), "条目：2"_gbk);
}

TEST(TextFilter, SelectionIsProposedAsOneLineAndAppended) {
  EXPECT_EQ(ProposeFilterEntry(" 本站\r\n网址 "_gbk), "本站网址"_gbk);
  testing::TempHome home;
  const std::string path = home.paths().filterPath();
  ASSERT_TRUE(AppendFilterEntry(path, "本站"_gbk));
  EXPECT_EQ(ReadFileBytes(path), "\r\n本站"_gbk);  // a new file starts with an empty line
  ASSERT_TRUE(AppendFilterEntry(path, "网址"_gbk));
  EXPECT_EQ(ReadFileBytes(path), "\r\n本站\r\n网址"_gbk);
}

}  // namespace
}  // namespace mz
