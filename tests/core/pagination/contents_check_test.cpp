/*
 * Checks the findings that a finished pagination yields about its own contents: missing or
 * repeated numbers, chapters far too long or too short, and much text before the first heading.
 * Novels are generated as UTF-8, converted to GBK and paginated, and each finding is flattened to
 * one string for comparison. Further tests cover the summary line, the choice to offer another
 * suggestion, and the reading and writing of heading numbers on which the gap and repeat texts
 * rest.
 */
#include "core/pagination/contents_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/program_config.h"
#include "core/pagination/expression.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// About 1 500 characters of text: a chapter of ordinary length.
std::string Paragraphs(int times = 20) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += "　　他走了很远的路，终于到了山下的小村子里。村口有一棵老槐树，树下坐着几个老人。\r\n";
  return out;
}

// "KIND ITEM TEXT" per finding, UTF-8.
std::vector<std::string> Report(const std::string& utf8, const Gbk& pattern = DefaultPageExpr(),
                                const Gbk& mode = ModeDirect()) {
  const Gbk text = Utf8ToGbk(utf8);
  PaginationSettings settings;
  settings.mode = mode;
  settings.pagePattern = pattern;
  settings.volumePattern = DefaultVolumeExpr();
  const PaginationResult r = PaginateNovel(text, settings);
  // EXPECT, because the ASSERT macros return without a value and cannot stand in a function that
  // returns a vector.
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  std::vector<std::string> out;
  for (const ContentsFinding& f : CheckContents(text, r))
    out.push_back(std::string(FindingKindName(f.kind)) + " " + std::to_string(f.item) + " " +
                  GbkToUtf8(f.text));
  return out;
}

// The numerals are written as given, so a caller makes a gap or a repeat by leaving out or
// doubling an entry.
std::string Chapters(const std::vector<std::string>& numbers, const std::string& unit = "章",
                     int paragraphs = 20) {
  std::string out;
  for (const std::string& n : numbers) out += "第" + n + unit + " 题\r\n" + Paragraphs(paragraphs);
  return out;
}

TEST(ContentsCheck, EachKindOfFinding) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> findings;
    // Defaults for the last two members let a row name a pattern or a mode just where it needs
    // another one.
    Gbk pattern = DefaultPageExpr();
    Gbk mode = ModeDirect();
  };
  const Gbk hui = ExpressionToPattern("第X回 *"_gbk, DefaultDigitClass());
  // Item 0 is 正文, so without text in front the first chapter is item 1. A gap is reported at the
  // heading after it: 十八, 十九, 二十一 gives item 3. A repeat is reported at the second use: 305, 306,
  // 307, 307 gives item 4. The lengths agree with half the GBK bytes: 300 paragraphs of 82 bytes
  // and 6 bytes for 书名 with its line end make 24606, hence 12303.
  const Case cases[] = {
      {"numbered without a fault", Chapters({"一", "二", "三", "四", "五", "六"}), {}},
      {"a gap", Chapters({"十八", "十九", "二十一", "二十二", "二十三"}), {"gap 3 第二十章缺失"}},
      {"a gap of several, in digits",
       Chapters({"1", "2", "6", "7", "8"}),
       {"gap 3 第3章至第5章缺失"}},
      {"a number used twice",
       Chapters({"305", "306", "307", "307", "308"}, "回"),
       {"repeat 4 第307回重复"},
       hui},
      // Numbering begins again in every volume: no finding.
      {"volumes count again",
       "第一卷 上\r\n" + Chapters({"一", "二", "三"}) + "第二卷 下\r\n" +
           Chapters({"一", "二", "三"}),
       {},
       DefaultPageExpr(),
       ModeVolumes()},
      // A form that was missed: one chapter holds ten chapters' text.
      {"a chapter far longer than the others",
       Chapters({"一", "二", "三", "四"}) + "第五章 题\r\n" + Paragraphs(300) + Chapters({"六"}),
       {"long 5 第五章 题过长（12305字）"}},
      {"a mention taken for a heading",
       Chapters({"一", "二", "三"}) + "第四章 题\r\n短短一句。\r\n" + Chapters({"五", "六", "七"}),
       {"short 4 第四章 题过短（6字）"}},
      {"a long text before the first heading",
       "书名\r\n" + Paragraphs(300) + Chapters({"一", "二", "三", "四", "五"}),
       {"front 1 第一个标题前有12303字，可能漏了标题"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Report(c.text, c.pattern, c.mode), c.findings);
  }
}

TEST(ContentsCheck, TheSummaryAndTheNextSuggestion) {
  const std::vector<ContentsFinding> findings{
      {FindingKind::Gap, 3, "第20章缺失"_gbk},
      {FindingKind::Repeat, 9, "第307回重复"_gbk},
      {FindingKind::Short, 12, "第九回过短（3字）"_gbk},
      {FindingKind::Long, 40, "第四十回过长（30000字）"_gbk},
  };
  EXPECT_EQ(ContentsCheckSummary({}), "");
  EXPECT_EQ(GbkToUtf8(ContentsCheckSummary({findings.begin(), findings.begin() + 2})),
            "第20章缺失；第307回重复");
  // With a limit of 2, the ending gives the total of 4 findings, not the 2 left out.
  EXPECT_EQ(GbkToUtf8(ContentsCheckSummary(findings, 2)), "第20章缺失；第307回重复等 4 处");
  // The current findings come first, then those of the next suggestion: 4 against 1 is worth an
  // offer, 1 against 1 is not, and neither is a contents list without findings.
  EXPECT_TRUE(OfferNextSuggestion(findings, {findings.front()}));
  EXPECT_FALSE(OfferNextSuggestion({findings.front()}, {findings.front()}));
  EXPECT_FALSE(OfferNextSuggestion({}, findings));

  // A suggestion is checked as the reader would paginate with it.
  const Gbk text = Utf8ToGbk(Chapters({"一", "二", "四", "五", "六"}));
  // One SearchText serves both the detection and the check of its result.
  const SearchText search(text);
  const std::vector<HeadingSuggestion> found = DetectHeadings(search);
  ASSERT_FALSE(found.empty());
  const std::vector<ContentsFinding> checked = CheckSuggestion(search, found.front());
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(GbkToUtf8(checked.front().text), "第三章缺失");
}

TEST(ContentsCheck, HeadingNumbersAreReadAsHeadingsWriteThem) {
  struct Case {
    const char* heading;
    long long value;
    // A second number, to be written in the style of the heading just read.
    long long other;
    const char* label;  // of `other`
  };
  // Label keeps the numeral style and the unit but drops what surrounds them: indentation, a 正文
  // prefix, brackets, the title, spaces inside the numeral and leading zeros. The pairs change the
  // length of the numeral both ways, as from 三十一 to 三, and reach past ten thousand.
  const Case cases[] = {
      {"第十九章 山", 19, 20, "第二十章"},
      {"第二十一章 题", 21, 22, "第二十二章"},
      {"第二章", 2, 3, "第三章"},
      {"第三十一章", 31, 3, "第三章"},
      {"第二百章", 200, 3, "第三章"},
      {"第十二章", 12, 3, "第三章"},
      {"　　第一百零五回　题", 105, 110, "第一百一十回"},
      {"第 十 二 回", 12, 10, "第十回"},
      {"第307回", 307, 10005, "第10005回"},
      {"卷之三", 3, 4, "卷之四"},
      {"卷十一 下", 11, 1001, "卷一千零一"},
      {"Chapter 12", 12, 13, "Chapter 13"},
      {"【第9章】", 9, 30001, "第30001章"},
      {"正文 第一千零一章", 1001, 20010, "第二万零一十章"},
      {"001 标题", 1, 2, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const std::optional<HeadingNumber> n = ParseHeadingNumber(Utf8ToGbk(c.heading));
    // ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE(n);
    EXPECT_EQ(n->value, c.value);
    EXPECT_EQ(GbkToUtf8(n->Label(c.other)), c.label);
  }
  // Neither a special heading without a number nor a plain sentence may yield one.
  EXPECT_FALSE(ParseHeadingNumber(Utf8ToGbk("楔子")));
  EXPECT_FALSE(ParseHeadingNumber(Utf8ToGbk("他走了")));
}

}  // namespace
}  // namespace mz
