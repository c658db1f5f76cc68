#include "core/pagination/paginate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/config/program_config.h"
#include "core/pagination/expression.h"
#include "core/regex/regex.h"
#include "core/support/corpus.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

PaginationSettings Settings(const Gbk& mode, int size = 10000) {
  PaginationSettings settings;
  settings.mode = mode;
  settings.modeSource = ModeSource::NovelConfig;
  settings.volumePattern = DefaultVolumeExpr();
  settings.pagePattern = DefaultPageExpr();
  settings.pageSize = size;
  return settings;
}

// "PARENT ICON TEXT" per item, UTF-8.
std::vector<std::string> Items(const PageTable& table) {
  std::vector<std::string> items;
  for (const ContentsItem& item : table.Items()) {
    items.push_back(std::to_string(item.parent) + " " + std::to_string(item.icon) + " " +
                    GbkToUtf8(item.text));
  }
  return items;
}

const std::string kTable = "<table border=1 width=100%>";
std::string Section(int index, const std::string& title) {
  return "<tr><td colspan='2' align='center' bgcolor='#F8FCFE'><a href='?Goto=" +
         std::to_string(index) + "'>" + title + "</a></td></tr>";
}
std::string Cell(int index, const std::string& title) {
  return "<td>　<a href=\"?Goto=" + std::to_string(index) + "\">" + title + "</a></td>";
}
const std::string kPad = "<td>　</td></tr>";

TEST(PaginateNovel, BySizeCutsTheWholeNovelUnderMainText) {
  const Gbk text = "AAAA\r\nBBBB\r\nCC";
  const PaginationResult r = PaginateNovel(text, Settings(ModeBySize(), 4));
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(Items(r.table),
            (std::vector<std::string>{"-1 3 正文", "0 2 第1节", "0 2 第2节", "0 2 第3节"}));
  EXPECT_EQ(GbkToUtf8(r.contentsHtml),
            kTable +
                "<tr><td colspan='2' align='center' bgcolor='#F8FCFE'><a href='?Goto=0'>正文</a >"
                "</td></tr><tr>" +
                Cell(1, "第1节") + Cell(2, "第2节") + "</tr>\r\n<tr>" + Cell(3, "第3节") + kPad +
                "</table>");
  // Page K is record K.
  ASSERT_EQ(r.store.Count(), 3);
  EXPECT_EQ(GbkToUtf8(r.store.Record(2)->title), "第2节");
  EXPECT_EQ(r.store.Record(2)->content.In(text), "\r\nBBBB");
  EXPECT_EQ(r.store.Record(2)->index, 0);
}

TEST(PaginateNovel, BySizeOfAnEmptyNovelHasOnlyMainText) {
  const PaginationResult r = PaginateNovel("", Settings(ModeBySize()));
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 正文"}));
  EXPECT_EQ(r.store.Count(), 0);
  EXPECT_EQ(GbkToUtf8(r.contentsHtml), kTable +
                                           "<tr><td colspan='2' align='center' "
                                           "bgcolor='#F8FCFE'><a href='?Goto=0'>正文</a ></td>"
                                           "</tr></table>");
}

TEST(PaginateNovel, DirectGivesAPrefaceItemOnlyForTextBeforeTheFirstHeading) {
  const Gbk withPreface = "前言\r\n第一章 甲\r\n文一\r\n第二章　乙 \r\n文二"_gbk;
  PaginationResult r = PaginateNovel(withPreface, Settings(ModeDirect()));
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  // A chapter's item loses its line end; its link keeps it. Spaces before the line end stay.
  EXPECT_EQ(Items(r.table),
            (std::vector<std::string>{"-1 3 正文", "0 2 序", "0 2 第一章 甲", "0 2 第二章　乙 "}));
  EXPECT_EQ(GbkToUtf8(r.contentsHtml), kTable + Section(0, "正文") + "<tr>" + Cell(1, "序") +
                                           Cell(2, "第一章 甲\r\n") + "</tr>\r\n<tr>" +
                                           Cell(3, "第二章　乙 \r\n") + kPad + "</table>");
  EXPECT_EQ(r.store.Count(), 0);

  r = PaginateNovel("第一章 甲\r\n文一\r\n"_gbk, Settings(ModeDirect()));
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 正文", "0 2 第一章 甲"}));
}

TEST(PaginateNovel, DirectPlacesThePrefaceByTheFirstOccurrenceOfTheFirstHeading) {
  // The pattern only finds a heading after a line end, so it skips the first line; but the text
  // of that heading stands at byte 1, so there is no preface.
  PaginationSettings settings = Settings(ModeDirect());
  settings.pagePattern = "(?<=\\n)第([一二]{1,2})章(.*?)\\n"_gbk;
  const PaginationResult r = PaginateNovel("第一章 a\r\n第一章 a\r\n"_gbk, settings);
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 正文", "0 2 第一章 a"}));
}

TEST(PaginateNovel, DirectWithoutHeadingsKeepsMainTextAndAsks) {
  PaginationSettings settings = Settings(ModeDirect());
  const Gbk mainOnly = kTable + Section(0, "正文"_gbk) + "</table>";
  PaginationResult r = PaginateNovel("没有标题\r\n"_gbk, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::NoPageHeading);
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 正文"}));
  EXPECT_EQ(r.contentsHtml, mainOnly);
  EXPECT_TRUE(r.patternError.empty());
  EXPECT_EQ(GbkToUtf8(OutcomeMessage(r.outcome)),
            "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？");

  // A pattern that does not compile finds nothing; its error is kept.
  settings.pagePattern = "第([0-9]{1,3}章"_gbk;
  r = PaginateNovel("第1章 a\r\n"_gbk, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::NoPageHeading);
  EXPECT_EQ(r.contentsHtml, mainOnly);
  EXPECT_FALSE(r.patternError.empty());
}

TEST(PaginateNovel, VolumesWithAPrefaceCutThePrefaceBySize) {
  const Gbk text =
      "引子一\r\n引子二\r\n第一卷 山\r\n第一章 a\r\n甲\r\n第二卷 海\r\n第一章 a\r\n乙\r\n第二章 b\r\n丙"_gbk;
  const PaginationResult r = PaginateNovel(text, Settings(ModeVolumes(), 9));
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{
                                "-1 3 序", "0 2 第1节", "0 2 第2节", "-1 3 第一卷 山",
                                "3 2 第一章 a", "-1 3 第二卷 海", "5 2 第一章 a", "5 2 第二章 b"}));
  EXPECT_EQ(GbkToUtf8(r.contentsHtml),
            kTable + Section(0, "序") + "<tr>" + Cell(1, "第1节") + Cell(2, "第2节") + "</tr>\r\n" +
                Section(3, "第一卷 山") + "<tr>" + Cell(4, "第一章 a\r\n") + kPad +
                Section(5, "第二卷 海") + "<tr>" + Cell(6, "第一章 a\r\n") +
                Cell(7, "第二章 b\r\n") + "</tr>\r\n</table>");
  // The preface pages are records 1 and 2, and items 1 and 2.
  ASSERT_EQ(r.store.Count(), 2);
  EXPECT_EQ(GbkToUtf8(r.store.Record(1)->content.In(text)), "引子一\r\n引子二");
  EXPECT_EQ(GbkToUtf8(r.store.Record(2)->content.In(text)), "\r\n");
}

TEST(PaginateNovel, EveryHeadingItemKnowsWhereItsOwnMatchStands) {
  // A contents list at the top repeats the headings; the items stand at the headings themselves.
  const Gbk text = "第一章 a\r\n第二章 b\r\n第一章 a\r\n甲\r\n第二章 b\r\n乙"_gbk;
  PaginationResult r = PaginateNovel(text, Settings(ModeDirect()));
  ASSERT_EQ(r.table.Count(), 5);
  const std::vector<int> direct = {0, 1, 11, 21, 35};  // "正文" has none
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.table.HeadingPosition(i), direct[i]) << i;

  r = PaginateNovel("序言\r\n第一卷 山\r\n第一章 a\r\n甲"_gbk, Settings(ModeVolumes(), 100));
  EXPECT_EQ(Items(r.table),
            (std::vector<std::string>{"-1 3 序", "0 2 第1节", "-1 3 第一卷 山", "2 2 第一章 a"}));
  const std::vector<int> volumes = {0, 0, 7, 18};  // "序" and its size pages have none
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.table.HeadingPosition(i), volumes[i]) << i;
}

TEST(PaginateNovel, AVolumeWithoutChaptersEndsTheVolumes) {
  const Gbk text =
      "第一卷 山\r\n第一章 a\r\n甲\r\n第二卷 海\r\n无章\r\n第三卷 河\r\n第一章 b\r\n"_gbk;
  const PaginationResult r = PaginateNovel(text, Settings(ModeVolumes()));
  EXPECT_EQ(r.outcome, PaginationOutcome::NoPageHeading);
  // The volume's item stays; the contents page ends before it.
  EXPECT_EQ(Items(r.table),
            (std::vector<std::string>{"-1 3 第一卷 山", "0 2 第一章 a", "-1 3 第二卷 海"}));
  EXPECT_EQ(GbkToUtf8(r.contentsHtml), kTable + Section(0, "第一卷 山") + "<tr>" +
                                           Cell(1, "第一章 a\r\n") + kPad + "</table>");
}

// A pattern stopped by the match limit or the search's work limit says so, in both heading modes
// and for either pattern; a set cancel flag ends the pagination with nothing built.
TEST(PaginateNovel, AStoppedSearchSaysSoAndACancelledOneBuildsNothing) {
  const Gbk runaway = "(a|aa)+b|ok"_gbk;  // no required letter lets the engine give up early
  const Gbk text = "第一卷 甲\r\n第一章 a\r\n"_gbk + Gbk(5000, 'a') + "\r\n"_gbk;
  struct Case {
    Gbk mode;
    bool volumePatternRuns;  // the runaway pattern is the volume pattern, else the page pattern
    PaginationOutcome outcome;
  };
  const Case cases[] = {
      {ModeDirect(), false, PaginationOutcome::NoPageHeading},
      {ModeVolumes(), false, PaginationOutcome::NoPageHeading},
      {ModeVolumes(), true, PaginationOutcome::NoVolumeHeading},
  };
  const SearchText search(text);
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.mode) + (c.volumePatternRuns ? " volume" : " page"));
    PaginationSettings settings = Settings(c.mode);
    (c.volumePatternRuns ? settings.volumePattern : settings.pagePattern) = runaway;
    PaginationResult r = PaginateNovel(search, settings, {});
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_TRUE(r.patternStopped);
    EXPECT_EQ(FailedPaginationMessage(r),
              "表达式的计算量超出了上限，查找已中止。\r\n"_gbk + OutcomeMessage(c.outcome));

    const std::atomic<bool> cancel{true};
    r = PaginateNovel(search, Settings(c.mode), {0, &cancel});
    EXPECT_EQ(r.outcome, PaginationOutcome::Cancelled);
    EXPECT_EQ(r.table.Count(), 0);
    EXPECT_TRUE(r.contentsHtml.empty());
    EXPECT_TRUE(FailedPaginationMessage(r).empty());
  }
  // Found nothing without a limit: the plain prompt. A size split is never cancelled.
  const PaginationResult plain = PaginateNovel("没有标题\r\n"_gbk, Settings(ModeDirect()));
  EXPECT_FALSE(plain.patternStopped);
  EXPECT_EQ(FailedPaginationMessage(plain), NoPageHeadingPrompt());
  const std::atomic<bool> cancel{true};
  EXPECT_EQ(PaginateNovel(search, Settings(ModeBySize()), {0, &cancel}).outcome,
            PaginationOutcome::Ok);
}

TEST(PaginateNovel, VolumesArePlacedAtTheirOwnHeadings) {
  struct Case {
    const char* name;
    Gbk text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      // The second volume's title first stands inside the first heading.
      {"a title named in an earlier heading",
       "第一卷 山 第二卷 海\r\n第一章 a\r\n第二卷 海\r\n第一章 b\r\n"_gbk,
       {"-1 3 第一卷 山 第二卷 海", "0 2 第一章 a", "-1 3 第二卷 海", "2 2 第一章 b"}},
      // A contents list at the top names every volume: it becomes the preface.
      {"a contents list naming the volumes",
       "目录\r\n·第一卷 山\r\n·第二卷 海\r\n\r\n第一卷 山\r\n第一章 a\r\n甲\r\n"
       "　第二卷 海\r\n第一章 b\r\n乙\r\n"_gbk,
       {"-1 3 序", "0 2 第1节", "-1 3 第一卷 山", "2 2 第一章 a", "-1 3 第二卷 海",
        "4 2 第一章 b"}},
  };
  PaginationSettings settings = Settings(ModeVolumes());
  settings.volumePattern = "(?m)^[ 　]*第([一二])卷 (.*?)\\n"_gbk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaginationResult r = PaginateNovel(c.text, settings);
    EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
    EXPECT_EQ(Items(r.table), c.items);
  }
  // Each volume runs from its title to the next one's; the indentation before a heading belongs
  // to the volume before it.
  const Gbk& text = cases[1].text;
  const RegexSearch found = Regex(settings.volumePattern).FindAll(text);
  ASSERT_EQ(found.matches.size(), 2u);
  const VolumePlacement placed = PlaceVolumes(text, found.matches);
  const int indented = found.matches[1].Position();
  EXPECT_EQ(placed.starts, (std::vector<int>{found.matches[0].Position(), indented + 2}));
  EXPECT_EQ(placed.ends, (std::vector<int>{indented + 2, static_cast<int>(text.size()) + 1}));
  EXPECT_EQ(GbkToUtf8(placed.titles[1]), "第二卷 海");
}

TEST(PaginateNovel, ABodyLineLeavesTheHeadingsBeforeItToThePreface) {
  // A contents list, then a preface that names a chapter, then the body on line 6.
  const Gbk text =
      "第一章 甲\r\n第二章 乙\r\n凡例\r\n第二章 乙写在前面。\r\n\r\n第一章 甲\r\n一\r\n第二章 乙\r\n二\r\n"_gbk;
  PaginationSettings settings = Settings(ModeDirect());
  settings.bodyLine = 6;
  PaginationResult r = PaginateNovel(text, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(Items(r.table),
            (std::vector<std::string>{"-1 3 正文", "0 2 序", "0 2 第一章 甲", "0 2 第二章 乙"}));
  EXPECT_EQ(r.table.HeadingPosition(2), static_cast<int>(LineOffset(text, 6)) + 1);
  EXPECT_EQ(r.bodyPosition, r.table.HeadingPosition(2));

  settings.mode = ModeVolumes();
  settings.volumePattern = "(?m)^第([一二])章 (.*?)\\n"_gbk;
  settings.pagePattern = "(?m)^([一二])\\r\\n"_gbk;
  r = PaginateNovel(text, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 序", "0 2 第1节", "-1 3 第一章 甲",
                                                      "2 2 一", "-1 3 第二章 乙", "4 2 二"}));
  // A body line past the end finds nothing.
  settings.mode = ModeDirect();
  settings.pagePattern = DefaultPageExpr();
  settings.bodyLine = 99;
  EXPECT_EQ(PaginateNovel(text, settings).outcome, PaginationOutcome::NoPageHeading);

  EXPECT_EQ(LineOffset(text, 0), 0u);
  EXPECT_EQ(LineOffset(text, 1), 0u);
  EXPECT_EQ(LineOffset(text, 2), 11u);
  EXPECT_EQ(LineAt(text, 0), 1);
  EXPECT_EQ(LineAt(text, 11), 2);
  EXPECT_EQ(LineAt(text, LineOffset(text, 6)), 6);
}

TEST(PaginateNovel, PastTheItemLimitNothingIsBuilt) {
  Gbk text;
  for (int i = 0; i < 30; ++i) text += "第一章 a\r\n"_gbk;
  const SearchText search(text);
  for (const Gbk& mode : {ModeDirect(), ModeVolumes()}) {
    SCOPED_TRACE(GbkToUtf8(mode));
    PaginationSettings settings = Settings(mode);
    settings.volumePattern = "(?m)^第一章 a\\r\\n(?=第)"_gbk;  // every line but the last
    PaginationResult r = PaginateNovel(search, settings, {20});
    EXPECT_EQ(r.outcome, PaginationOutcome::TooManyHeadings);
    EXPECT_EQ(r.table.Count(), 0);
    EXPECT_EQ(r.headingCount, mode == ModeDirect() ? 30u : 59u);
    r = PaginateNovel(search, settings, {r.headingCount});
    EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  }
  EXPECT_EQ(SaneItemLimit(0), kMinItemLimit);
  EXPECT_EQ(SaneItemLimit(4'000'000), 10'000u);
  EXPECT_EQ(GbkToUtf8(TooManyHeadingsQuestion(726212, 10000)),
            "找到 726212 个标题，超过了合理的数目（每 200 字一个，本书最多 10000 个），"
            "可能是表达式有误。\r\n是否仍然建立目录？");
}

TEST(PaginateNovel, PatternsThatMatchAnEmptyLineAreRefused) {
  struct Case {
    const char* pattern;  // UTF-8
    bool empty;
  };
  const Case cases[] = {
      {"", true},
      {"\\n", true},
      {"(.*?)\\n", true},
      {"(?m)^[ 　]*(.*?)\\n", true},
      {"第?", true},
      {"(?m)^", true},
      {"(?m)^第?([0-9]{0,3})章?(.*?)\\n", true},
      {"第([0-9]{0,3})章?(.*?)\\n", false},  // 第 stands in every line it takes
      {"第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n", false},
      {"(?m)^.+\\n", true},                  // a line of spaces
      {"(?m)^[^ \\t　\\r\\n].*\\n", false},  // every line with something on it: the item limit's
      {"(", false},                          // does not compile: finds nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(PatternMatchesEmptyLine(Utf8ToGbk(c.pattern)), c.empty);
  }
  PaginationSettings settings = Settings(ModeDirect());
  EXPECT_EQ(EmptyHeadingRefusal(settings), "");
  settings.volumePattern = "\\n"_gbk;
  EXPECT_EQ(EmptyHeadingRefusal(settings), "");  // no volumes in this mode
  settings.mode = ModeVolumes();
  EXPECT_EQ(GbkToUtf8(EmptyHeadingRefusal(settings)),
            "分卷表达式能匹配空行，会把空行当作分卷标题，请修改分卷表达式！");
  settings.pagePattern = ""_gbk;
  EXPECT_EQ(GbkToUtf8(EmptyHeadingRefusal(settings)),
            "分页表达式能匹配空行，会把空行当作章节标题，请修改分页表达式！");
  settings.mode = ModeBySize();
  EXPECT_EQ(EmptyHeadingRefusal(settings), "");
}

TEST(PaginateNovel, ATitleIsNotFoundInsideOtherCharacters) {
  // B0B5 DAD2 BBBE ED 20 C9BD holds the bytes of 第一卷 山 (B5DA D2BB BEED 20 C9BD) from its second
  // byte on: not an occurrence, so the volume stands at its heading.
  const Gbk text = "\xB0\xB5\xDA\xD2\xBB\xBE\xED \xC9\xBD\r\n" + "第一卷 山\r\n第一章 a\r\n"_gbk;
  const PaginationResult r = PaginateNovel(text, Settings(ModeVolumes()));
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(Items(r.table).size(), 4u);  // 序, 第1节, the volume, its chapter
  EXPECT_EQ(r.table.FirstPosition(2), 13);
}

TEST(PaginateNovel, VolumesWithoutAVolumeHeadingGiveNothing) {
  PaginationSettings settings = Settings(ModeVolumes());
  for (const Gbk& pattern : {DefaultVolumeExpr(), "第(卷"_gbk}) {
    settings.volumePattern = pattern;
    const PaginationResult r = PaginateNovel("第一章 a\r\n"_gbk, settings);
    EXPECT_EQ(r.outcome, PaginationOutcome::NoVolumeHeading);
    EXPECT_EQ(r.table.Count(), 0);
    EXPECT_EQ(r.contentsHtml, "");
    EXPECT_EQ(GbkToUtf8(OutcomeMessage(r.outcome)),
              "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n是否重新设定分卷类型？");
  }
}

TEST(PaginateNovel, AnInvalidModeGivesNothingAndSaysWhereItCameFrom) {
  PaginationSettings settings = Settings("随便"_gbk);
  settings.modeSource = ModeSource::ProgramConfig;
  const PaginationResult r = PaginateNovel("第一章 a\r\n"_gbk, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::InvalidMode);
  EXPECT_EQ(r.modeSource, ModeSource::ProgramConfig);
  EXPECT_EQ(r.table.Count(), 0);
  EXPECT_EQ(r.contentsHtml, "");
  EXPECT_EQ(OutcomeMessage(r.outcome), InvalidModeMessage());
}

TEST(PaginateNovel, TitlesAreTextOnTheContentsPage) {
  const Gbk text = "第一卷 <i>&\r\n第一章 <b>\r\n"_gbk;
  const PaginationResult r = PaginateNovel(text, Settings(ModeVolumes()));
  EXPECT_EQ(Items(r.table), (std::vector<std::string>{"-1 3 第一卷 <i>&", "0 2 第一章 <b>"}));
  EXPECT_EQ(GbkToUtf8(r.contentsHtml), kTable + Section(0, "第一卷 &lt;i&gt;&amp;") + "<tr>" +
                                           Cell(1, "第一章 &lt;b&gt;\r\n") + kPad + "</table>");
}

Gbk ReadCorpus(const std::string& name) {
  const NovelFile file = ReadNovelFile(testing::CorpusPath(name).string());
  EXPECT_TRUE(file.readable) << file.error;
  return file.text;
}

TEST(PaginateNovel, FindsTheChaptersOfRealNovels) {
  MZ_REQUIRE_CORPUS("xiyouji.gbk.txt", "yulihun.gbk.txt");
  PaginationSettings settings = Settings(ModeDirect());
  settings.pagePattern = ExpressionToPattern("第X回 *"_gbk, DefaultDigitClass());
  const Gbk xiyouji = ReadCorpus("xiyouji.gbk.txt");
  PaginationResult r = PaginateNovel(xiyouji, settings);
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  ASSERT_EQ(r.table.Count(), 101);  // "正文" and 100 chapters, no preface
  EXPECT_EQ(GbkToUtf8(r.table.Text(1)), "第一回　灵根育孕源流出　心性修持大道生");
  EXPECT_EQ(GbkToUtf8(r.table.Text(100)).rfind("第一百回　径回东土", 0), 0u);

  // yulihun starts with an empty line: a preface before its 29 chapters.
  r = PaginateNovel(ReadCorpus("yulihun.gbk.txt"), Settings(ModeDirect()));
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  ASSERT_EQ(r.table.Count(), 31);
  EXPECT_EQ(GbkToUtf8(r.table.Text(1)), "序");
  EXPECT_EQ(GbkToUtf8(r.table.Text(2)), "第一章　葬花");
}

}  // namespace
}  // namespace mz
