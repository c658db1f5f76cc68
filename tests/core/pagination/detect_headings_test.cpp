/*
 * Checks the detection of chapter and volume headings: which form it suggests for a novel, how
 * many chapters that form gives, and whether paginating with the suggestion yields those same
 * chapters. The novels are partly corpus files and partly generated, from single kinds of headings
 * to families crossed with layouts and a text of more than a megabyte. Other tests cover the
 * preview and question texts, storing a suggestion in a novel's settings file, and searching with
 * the suggested patterns in small pieces. Helpers turn UTF-8 lines into GBK, and most expectations
 * look at the first suggestion, which is the best one.
 */
#include "core/pagination/detect_headings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"
#include "core/support/corpus.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

// A paragraph long enough for a chapter of its own.
const std::string kBody =
    "　　他走了很远的路，终于到了山下的小村子里。村口有一棵老槐树，树下坐着几个说话的老人。"
    "太阳落山的时候，炊烟从各家的屋顶升起来，孩子们跑回家去吃饭。";

// A novel from UTF-8 lines, each ending CR LF, as GBK.
Gbk Novel(const std::vector<std::string>& lines) {
  std::string utf8;
  for (const std::string& line : lines) utf8 += line + "\r\n";
  return Utf8ToGbk(utf8);
}

// Ten entries, so from + count in Chapters must not pass 10.
const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Chapters "第一<unit> 标题一" … with a paragraph each.
std::vector<std::string> Chapters(const std::string& unit, int count, int from = 0) {
  std::vector<std::string> lines;
  for (int i = from; i < from + count; ++i) {
    lines.push_back(std::string("第") + kNumbers[i] + unit + " 标题" + kNumbers[i]);
    lines.push_back(kBody);
  }
  return lines;
}

// Joins line lists in order; most novels below are a contents list joined to a body.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The chapters the settings of a suggestion give, as the reader paginates.
int PaginatedChapters(const Gbk& text, const HeadingSuggestion& s) {
  // Settings() carries the pattern, the mode and the body line, so this takes the path of a reader
  // who accepts the suggestion.
  const PaginationResult r = PaginateNovel(text, s.Settings());
  EXPECT_EQ(r.outcome, PaginationOutcome::Ok);
  int chapters = 0;
  // Volumes and 正文 have no parent, and the text before the first heading has no heading position;
  // both are left out of the count.
  for (const ContentsItem& item : r.table.Items())
    if (item.parent >= 0 && item.headingPosition > 0) ++chapters;
  return chapters;
}

struct Expected {
  const char* name;
  Gbk text;
  int count;                 // chapters of the best suggestion
  std::string firstHeading;  // UTF-8
  const char* form;          // the expression, or "" for a pattern
  int volumes = 0;           // volumes of the best suggestion, 0 for none
};

// Detects headings in the text and compares the first suggestion with the row, then paginates to
// confirm the count. An ASSERT here leaves just this helper, so a caller's loop goes on to its
// next row.
void ExpectBest(const Expected& e) {
  SCOPED_TRACE(e.name);
  const std::vector<HeadingSuggestion> found = DetectHeadings(e.text);
  ASSERT_FALSE(found.empty());
  const HeadingSuggestion& best = found.front();
  EXPECT_EQ(best.chapters, e.count);
  ASSERT_FALSE(best.firstHeadings.empty());
  EXPECT_EQ(GbkToUtf8(best.firstHeadings.front()), e.firstHeading);
  // An expression is the short form with X and *; where a row gives "", the suggestion has to be a
  // regular expression instead.
  if (*e.form != '\0') {
    EXPECT_FALSE(best.page.isPattern);
    EXPECT_EQ(GbkToUtf8(best.page.text), e.form);
  } else {
    EXPECT_TRUE(best.page.isPattern) << GbkToUtf8(best.page.text);
  }
  EXPECT_EQ(best.volume ? best.volume->count : 0, e.volumes);
  // The reader, paginating with the suggestion, gets exactly those chapters.
  EXPECT_EQ(PaginatedChapters(e.text, best), e.count);
  // Without volumes the matches of the page form are the chapters, so the two counts must agree.
  // With volumes this comparison is left out.
  if (!best.volume) {
    EXPECT_EQ(best.page.count, e.count);
  }
}

TEST(DetectHeadings, CorpusNovelsAsTheirManifestCountsThem) {
  MZ_REQUIRE_CORPUS("xiyouji.gbk.txt", "xiyouji.utf8.txt", "sanguo_web.gbk.txt", "yulihun.gbk.txt",
                    "yulihun.utf8.txt", "frankenstein.gbk.txt", "frankenstein.utf8.txt");
  // ReadNovelFile delivers the text in one encoding whatever the file uses, so the gbk and utf8
  // rows can share their expectations.
  const auto read = [](const char* name) {
    return ReadNovelFile(testing::CorpusPath(name).string()).text;
  };
  const Expected cases[] = {
      {"xiyouji", read("xiyouji.gbk.txt"), 100, "第一回　灵根育孕源流出　心性修持大道生",
       "第X回 *"},
      {"xiyouji utf8", read("xiyouji.utf8.txt"), 100, "第一回　灵根育孕源流出　心性修持大道生",
       "第X回 *"},
      // "    正文 第一回 …": the prefix stays before the match.
      {"sanguo_web", read("sanguo_web.gbk.txt"), 120, "第一回 宴桃园豪杰三结义 斩黄巾英雄首立功",
       "第X回 *"},
      {"yulihun", read("yulihun.gbk.txt"), 29, "第一章　葬花", "第X章 *"},
      {"yulihun utf8", read("yulihun.utf8.txt"), 29, "第一章　葬花", "第X章 *"},
      // The contents list repeats every heading indented by a space; the letters are no chapters.
      {"frankenstein", read("frankenstein.gbk.txt"), 24, "Chapter 1", ""},
      {"frankenstein utf8", read("frankenstein.utf8.txt"), 24, "Chapter 1", ""},
  };
  for (const Expected& e : cases) ExpectBest(e);
}

// Gathers forms that a simple 第X章 with a space would miss or misread, each in a novel of four or
// five chapters.
TEST(DetectHeadings, KindsOfHeadingsInRealFiles) {
  std::vector<std::string> ling{"  [书名]"};
  // The numerals run from 98 to 102 written digit by digit, across the change from two to three
  // digits.
  for (const char* n : {"九八", "九九", "一〇〇", "一〇一", "一〇二"}) {
    ling.push_back(std::string("　　正文 第") + n + "回　题目");
    ling.push_back(kBody);
  }
  std::vector<std::string> english{"THE BOOK", ""};
  for (const char* n : {"I", "II", "III", "IV", "V"}) {
    english.insert(english.end(), {std::string("CHAPTER ") + n + ".", "",
                                   "It was a dark night and the wind blew over the moor, and the "
                                   "old house stood silent under the black sky. Nobody came up "
                                   "the road that night, and nobody left the house.",
                                   ""});
  }
  std::vector<std::string> juanZhi;
  for (int i = 0; i < 5; ++i)
    juanZhi.insert(juanZhi.end(), {std::string("卷之") + kNumbers[i], kBody});
  std::vector<std::string> glued;  // no separator, and mentions in sentences
  std::vector<std::string> runIn;  // the heading runs into the first paragraph
  std::vector<std::string> prefixed;
  // In each round the glued novel gets one true heading and two mentions: one inside a sentence,
  // one at the start of a line but followed by a comma. The expected count of 5 leaves no room for
  // either.
  for (int i = 0; i < 5; ++i) {
    glued.insert(glued.end(), {std::string("第") + kNumbers[i] + "回灵根育孕", kBody,
                               std::string("　　他想起第") + kNumbers[i] + "回，方才明白。", kBody,
                               std::string("第") + kNumbers[i] + "回，方才他说的话，谁也没听见。"});
    // Heading and paragraph share one line, so the expected first heading is that whole line.
    runIn.insert(runIn.end(), {std::string("第") + kNumbers[i] + "章 标题" + kBody, kBody});
    // The numbers run 一 to 三 under 上卷, then 一 and 二 under 下卷. They begin again, and still five
    // chapters without volumes are expected.
    prefixed.insert(prefixed.end(), {std::string(i < 3 ? "上卷 " : "下卷 ") + "第" +
                                         kNumbers[i < 3 ? i : i - 3] + "回 题目",
                                     kBody});
  }
  std::vector<std::string> lessons;  // sentences that begin as a heading would
  for (int i = 0; i < 4; ++i) {
    // Per chapter, three sentences begin with 第一节 or 第二节: 12 such lines against 4 real headings.
    // Counting matches alone would pick the wrong form.
    lessons.insert(lessons.end(), {std::string("第") + kNumbers[i] + "章 开学", kBody,
                                   "第一节课是数学，大家都很困。", kBody, "第二节课是语文。", kBody,
                                   "第一节课又是数学！", kBody});
  }
  std::vector<std::string> arabic;
  for (int i = 1; i <= 5; ++i)
    arabic.insert(arabic.end(), {"第" + std::to_string(i) + "章：开端", kBody});
  const Expected cases[] = {
      {"〇 digit by digit, full-width indentation, a prefix", Novel(ling), 5, "第九八回　题目", ""},
      {"Roman numerals in capitals", Novel(english), 5, "CHAPTER I.", ""},
      {"卷之N", Novel(juanZhi), 5, "卷之一", "卷之X*"},
      {"no separator, with mentions in sentences", Novel(glued), 5, "第一回灵根育孕", ""},
      {"run into the first paragraph", Novel(runIn), 5, "第一章 标题" + kBody, "第X章 *"},
      {"上卷 / 下卷 prefixes", Novel(prefixed), 5, "第一回 题目", "第X回 *"},
      {"Arabic numerals and a colon", Novel(arabic), 5, "第1章：开端", "第X章：*"},
      {"sentences beginning like headings", Novel(lessons), 4, "第一章 开学", "第X章 *"},
  };
  for (const Expected& e : cases) ExpectBest(e);
}

// The listed headings look just like the real ones, so a form that simply matched them would
// report too many chapters; six listed and six in the body must give 6, not 12.
TEST(DetectHeadings, ContentsListsAreNoChapters) {
  std::vector<std::string> list{"书名", "目录"};
  for (int i = 0; i < 6; ++i)
    list.push_back(std::string("第") + kNumbers[i] + "章 标题" + kNumbers[i]);
  list.push_back("");
  // A line holds two entries with full-width spaces between them, so an entry does not end at its
  // title as a heading does.
  std::vector<std::string> twoPerLine{"目录"};
  for (int i = 0; i < 6; i += 2)
    twoPerLine.push_back(std::string("第") + kNumbers[i] + "回 标题" + kNumbers[i] + "　　第" +
                         kNumbers[i + 1] + "回 标题" + kNumbers[i + 1]);
  // Six entries in 回 stand against four chapters in 节: the list has more lines that look like
  // headings, yet the chapters must win.
  std::vector<std::string> illustrations{"插图目录"};
  for (int i = 0; i < 6; ++i) illustrations.push_back(std::string("第") + kNumbers[i] + "回插图");
  std::vector<std::string> volumeList{"目录"};
  std::vector<std::string> volumes;
  // Volume v holds chapters 3v to 3v + 2: the first three, then the next three. The list and the
  // body are built side by side so that their headings agree.
  for (int v = 0; v < 2; ++v) {
    volumeList.push_back(std::string("第") + kNumbers[v] + "卷 卷名");
    volumes.push_back(std::string("第") + kNumbers[v] + "卷 卷名");
    for (int i = 3 * v; i < 3 * v + 3; ++i)
      volumeList.push_back(std::string("第") + kNumbers[i] + "章 标题" + kNumbers[i]);
    const std::vector<std::string> chapters = Chapters("章", 3, 3 * v);
    volumes.insert(volumes.end(), chapters.begin(), chapters.end());
  }
  const Expected cases[] = {
      // Heading lines one after another before the text.
      {"contents list", Novel(Join({list, Chapters("章", 6)})), 6, "第一章 标题一", ""},
      {"two per line", Novel(Join({twoPerLine, Chapters("回", 6)})), 6, "第一回 标题一", ""},
      {"a list of illustrations", Novel(Join({illustrations, {kBody}, Chapters("节", 4)})), 4,
       "第一节 标题一", "第X节 *"},
      // Volumes listed with their chapters: volumes stand at their own headings, after the list.
      {"volumes and chapters listed", Novel(Join({volumeList, {""}, volumes})), 6, "第一章 标题一",
       "", 2},
  };
  for (const Expected& e : cases) ExpectBest(e);
}

TEST(DetectHeadings, VolumesHoldTheChapters) {
  // Opens with a 前言, text that belongs to no volume and must not count as a chapter.
  std::vector<std::string> lines{"前言", kBody};
  for (int v = 0; v < 3; ++v) {
    lines.push_back(std::string("第") + kNumbers[v] + "卷 卷名" + kNumbers[v]);
    lines.push_back("");
    const std::vector<std::string> chapters = Chapters("章", 3, 3 * v);
    lines.insert(lines.end(), chapters.begin(), chapters.end());
  }
  const Gbk text = Novel(lines);
  const std::vector<HeadingSuggestion> found = DetectHeadings(text);
  // Exactly two suggestions: the chapters within their volumes, then the volumes on their own.
  ASSERT_EQ(found.size(), 2u);
  ExpectBest({"volumes", text, 9, "第一章 标题一", "第X章 *", 3});
  EXPECT_EQ(GbkToUtf8(found[0].volume->text), "第X卷 *");
  EXPECT_EQ(GbkToUtf8(found[0].Mode()), "支持分卷");
  // The volumes alone are the second way; they carry no volumes of their own.
  EXPECT_EQ(GbkToUtf8(found[1].page.text), "第X卷 *");
  EXPECT_EQ(found[1].page.count, 3);
  EXPECT_FALSE(found[1].volume);
  EXPECT_EQ(GbkToUtf8(found[1].Mode()), "直接分页");
}

TEST(DetectHeadings, HeadingsWithAlmostNoTextRankLow) {
  // Every other line a 第X节 with a few words: more headings than the chapters, but no pages.
  std::vector<std::string> lines;
  // Gives 3 headings in 回 with full paragraphs against 30 in 节 with one short sentence each.
  for (int i = 0; i < 3; ++i) {
    lines.push_back(std::string("第") + kNumbers[i] + "回 标题");
    lines.push_back(kBody);
    for (int k = 0; k < 10; ++k) {
      lines.push_back(std::string("第") + kNumbers[k] + "节 要点");
      lines.push_back("　　一句话而已，没有更多。");
    }
    lines.push_back(kBody);
  }
  const std::vector<HeadingSuggestion> found = DetectHeadings(Novel(lines));
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(GbkToUtf8(found.front().page.text), "第X回 *");
}

TEST(DetectHeadings, NothingToSuggest) {
  // A sentence that begins with 第一回合, a novel with a single chapter, and a list without a body:
  // none gives enough to suggest a form.
  const Gbk plain = Novel({kBody, kBody, "　　第一回合，他输了。", kBody});
  const Gbk single = Novel(Chapters("章", 1));
  const Gbk listOnly = Novel({"目录", "第一章 甲", "第二章 乙", "第三章 丙", kBody, kBody});
  for (const Gbk* text : {&plain, &single, &listOnly}) {
    SCOPED_TRACE(GbkToUtf8(text->substr(0, 12)));
    EXPECT_TRUE(DetectHeadings(*text).empty());
  }
  // Empty text must return an empty list as well.
  EXPECT_TRUE(DetectHeadings(Gbk()).empty());
}

TEST(DetectHeadings, PreviewAndQuestionTexts) {
  const Gbk text = Novel(Join({{"目录", "第一章 甲", "第二章 乙", ""}, Chapters("章", 4)}));
  const SearchText search(text);
  PaginationSettings settings;
  settings.mode = ModeDirect();
  settings.pagePattern = DefaultPageExpr();
  settings.volumePattern = DefaultVolumeExpr();
  HeadingCount count = CountHeadings(search, settings);
  // Two entries of the list and four chapters in the body.
  EXPECT_EQ(count.chapterCount, 6);  // the default pattern finds the list too
  EXPECT_EQ(GbkToUtf8(HeadingPreviewText(count)),
            "找到 6 章：第一章 甲 / 第二章 乙 / 第一章 标题一");
  // The limit counts characters, not bytes: 第一章 and its space are the 4 that stay before the
  // ellipsis.
  EXPECT_EQ(GbkToUtf8(HeadingPreviewText(count, 4)), "找到 6 章：第一章 … / 第二章 … / 第一章 …");

  settings.mode = ModeVolumes();
  count = CountHeadings(search, settings);
  // The text has no volumes, and in this mode chapters count just within volumes, so the six
  // headings found before come to nothing.
  EXPECT_EQ(count.chapterCount, 0);
  EXPECT_EQ(GbkToUtf8(HeadingPreviewText(count)), "找到 0 卷 0 章");
  settings.mode = ModeBySize();
  EXPECT_EQ(CountHeadings(search, settings).chapterCount, 0);

  HeadingSuggestion s;
  // The members are the form's text, whether it is a pattern, and its count.
  s.page = {"第X回 *"_gbk, false, 120};
  s.chapters = 120;
  EXPECT_EQ(GbkToUtf8(SuggestionQuestion(NoPageHeadingPrompt(), s)),
            "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否改用“第X回 *”（找到 120 "
            "章）？");
  s.volume = HeadingForm{"第X卷 *"_gbk, false, 70};
  // The page form still counts 120, so the 5827 in the question shows that the number comes from
  // the suggestion's own chapters.
  s.chapters = 5827;
  EXPECT_EQ(GbkToUtf8(SuggestionQuestion(NoVolumeHeadingPrompt(), s)),
            "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n"
            "是否改用“第X卷 *”和“第X回 *”（找到 70 卷 5827 章）？");
}

TEST(DetectHeadings, StoringASuggestionKeepsTheRestOfTheFile) {
  const TempFolder folder;
  const std::string path =
      folder.Write("a.mzcfg", Utf8ToGbk("; 注释\r\n[设定]\r\n小说名称=山海\r\n分页字数=5000\r\n"));
  HeadingSuggestion s;
  s.page = {"第X回 *"_gbk, false, 3};
  // The comment, the name and the page size stay as they were, and the new keys go after them. The
  // expression is stored as the regular expression it stands for, with X written out as a numeral
  // class. No volume key appears, because this suggestion has no volumes.
  ASSERT_TRUE(StoreHeadingSuggestion(NovelConfig(path), s));
  EXPECT_EQ(GbkToUtf8(folder.Read("a.mzcfg")),
            "; 注释\r\n[设定]\r\n小说名称=山海\r\n分页字数=5000\r\n分页方式=直接分页\r\n"
            "页表达式=第([0-9|零○一二三四五六七八九十百千两]{1,10})回[ |　](.*?)\\n\r\n");
  // This form is a pattern already, so it has to come back from the file exactly as written here.
  s.volume = HeadingForm{"(?m)^卷([一二]{1,2})\\n"_gbk, true, 2};
  ASSERT_TRUE(StoreHeadingSuggestion(NovelConfig(path), s));
  // A new object on the same path, so the values below are read from the file and not from the
  // object that stored them.
  const NovelConfig novel(path);
  EXPECT_EQ(GbkToUtf8(novel.PaginationMode()), "支持分卷");
  EXPECT_EQ(GbkToUtf8(novel.VolumePattern()), "(?m)^卷([一二]{1,2})\\n");
  EXPECT_EQ(GbkToUtf8(novel.NovelName()), "山海");
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

// One family of heading lines (UTF-8), each before a paragraph; the first heading the reader
// should show (the heading without the indentation and prefix a pattern leaves outside).
struct Family {
  const char* name;
  std::vector<std::string> headings;
  std::string first;
};

// Puts the numerals between two fixed strings. The table ends at 十五, so from + count must not pass
// 15; from lets a family go on with another form, as from 卷之十 to 卷十一 下.
std::vector<std::string> Numbered(const std::string& before, const std::string& after, int count,
                                  int from = 0) {
  static const char* const kMore[] = {"一", "二", "三",   "四",   "五",   "六",   "七",  "八",
                                      "九", "十", "十一", "十二", "十三", "十四", "十五"};
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back(before + kMore[i] + after);
  return out;
}

// Counts from 1 and pads with zeros up to width: 1 with width 3 becomes 001. Longer numbers are
// not cut.
std::vector<std::string> Arabic(const std::string& before, const std::string& after, int count,
                                int width = 1) {
  std::vector<std::string> out;
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    while (static_cast<int>(n.size()) < width) n = "0" + n;
    out.push_back(before + n + after);
  }
  return out;
}

const std::vector<Family>& Families() {
  // Built at the first call and shared afterwards, so the reference stays valid for the tests that
  // loop over it.
  static const std::vector<Family> families = [] {
    std::vector<Family> f;
    f.push_back({"卷N without 第", Numbered("卷", "", 12), "卷一"});
    // Fifteen headings in two spellings, which a single suggestion has to cover without losing the
    // last five.
    std::vector<std::string> mixed = Numbered("卷之", "", 10);
    for (const std::string& h : Numbered("卷", " 下", 5, 10)) mixed.push_back(h);
    f.push_back({"卷之N, then 卷N", mixed, "卷之一"});
    f.push_back({"第X則, traditional", Numbered("第", "則 標題", 6), "第一則 標題"});
    f.push_back({"第X话", Numbered("第", "话 标题", 6), "第一话 标题"});
    f.push_back({"第X節, traditional", Numbered("第", "節 說明", 6), "第一節 說明"});
    f.push_back({"financial numerals, traditional",
                 {"第壹回 甲", "第貳回 乙", "第參回 丙", "第肆回 丁", "第伍回 戊", "第陸回 己"},
                 "第壹回 甲"});
    f.push_back(
        {"book title before the heading", Numbered("山海经第", "卷 篇名", 6), "第一卷 篇名"});
    // The gaps differ in width, as in 第  三  回, so a pattern that allows just one space between the
    // signs would miss a chapter.
    f.push_back(
        {"spaces inside the numeral",
         {"第 一 回 甲", "第 二 回 乙", "第  三  回 丙", "第 十 二 回 丁", "第 十 三 回 戊"},
         "第 一 回 甲"});
    std::vector<std::string> wedge{"楔子"};
    for (const std::string& h : Numbered("第", "章 标题", 5)) wedge.push_back(h);
    f.push_back({"楔子 first", wedge, "楔子"});
    // Five numbered chapters and five special headings, so ten chapters are expected although half
    // of them have no 第…章.
    std::vector<std::string> extras = Numbered("第", "章 标题", 5);
    for (const char* h : {"尾声", "番外一 重逢", "番外二", "后记", "完本感言"}) extras.push_back(h);
    f.push_back({"尾声, 番外, 后记, 完本感言 after the chapters", extras, "第一章 标题"});
    f.push_back({"001 标题", Arabic("", " 标题", 6, 3), "001 标题"});
    f.push_back({"1. 标题", Arabic("", ". 标题", 6), "1. 标题"});
    f.push_back({"Chapter.001", Arabic("Chapter.", "", 6, 3), "Chapter.001"});
    // What stands before 第 stays outside the match, while the closing bracket behind 章 is part of
    // the heading that is shown.
    f.push_back({"【第N章】", Arabic("【第", "章】标题", 6), "第1章】标题"});
    f.push_back({"===第N章===", Arabic("===第", "章===", 6), "第1章==="});
    f.push_back({"第N章：标题", Arabic("第", "章：标题", 6), "第1章：标题"});
    return f;
  }();
  return families;
}

// Repeats after the first paragraph of every chapter and begins with 本章, so it is as frequent as
// the headings without being one.
const std::string kNoise = "本章未完，请翻页继续阅读。手机用户请访问 m.example.com";

// The novel of a family in one layout.
Gbk InLayout(const Family& family, const std::string& layout) {
  // Builds the lines in a fixed order: title and author, a list with its preface if the layout
  // asks for one, then the chapters. A layout is chosen by its name, and a name not handled here
  // gives the plain novel.
  std::vector<std::string> lines{"书名", "作者：某人"};
  if (layout == "list, then 凡例" || layout == "list, then a preface") {
    lines.push_back("目录");
    for (const std::string& h : family.headings) lines.push_back(h);
    lines.push_back(layout == "list, then 凡例" ? "凡例" : "序");
    lines.push_back(kBody);
  } else if (layout == "two per line, then a preface") {
    lines.push_back("目录");
    // With an odd number of headings, the last line of the list holds one entry followed by the
    // full-width spaces.
    for (std::size_t i = 0; i < family.headings.size(); i += 2)
      lines.push_back(family.headings[i] + "　　" +
                      (i + 1 < family.headings.size() ? family.headings[i + 1] : ""));
    lines.push_back("前言");
    lines.push_back(kBody);
  }
  const std::string indent = layout == "indented"            ? "　　"
                             : layout == "half-width indent" ? "  "
                                                             : "";
  // The first paragraph directly follows its heading, without a blank line between; the test below
  // finds the body by this pair of lines.
  for (const std::string& h : family.headings) {
    lines.push_back(indent + h);
    lines.push_back(kBody);
    if (layout == "web noise") lines.insert(lines.end(), {kNoise, ""});
    lines.push_back(kBody);
  }
  return Novel(lines);
}

// Crosses 16 families with 7 layouts, 112 novels in all. A form that works plainly must also
// survive indentation, repeated noise and the three kinds of list.
TEST(DetectHeadings, HeadingFamiliesInEveryLayout) {
  const char* const layouts[] = {"plain",
                                 "indented",
                                 "half-width indent",
                                 "web noise",
                                 "list, then 凡例",
                                 "list, then a preface",
                                 "two per line, then a preface"};
  for (const Family& family : Families()) {
    for (const char* layout : layouts) {
      SCOPED_TRACE(std::string(family.name) + " / " + layout);
      const Gbk text = InLayout(family, layout);
      const std::vector<HeadingSuggestion> found = DetectHeadings(text);
      ASSERT_FALSE(found.empty());
      const HeadingSuggestion& best = found.front();
      EXPECT_EQ(best.chapters, static_cast<int>(family.headings.size()))
          << GbkToUtf8(best.page.text);
      ASSERT_FALSE(best.firstHeadings.empty());
      // Trimmed, because indentation may be part of what the pattern matched.
      EXPECT_EQ(GbkToUtf8(Trim(best.firstHeadings.front())), family.first);
      // Paginating with the suggestion (and its body line) gives the same chapters, and the first
      // one's page begins at its heading in the body.
      const PaginationResult r = PaginateNovel(text, best.Settings());
      ASSERT_EQ(r.outcome, PaginationOutcome::Ok);
      std::vector<int> chapters;
      // Collects the indexes rather than a count, since the position of the first chapter is
      // needed below.
      for (int i = 0; i < r.table.Count(); ++i)
        if (r.table.Parent(i) >= 0 && r.table.HeadingPosition(i) > 0) chapters.push_back(i);
      ASSERT_EQ(chapters.size(), family.headings.size());
      const std::string firstLine = family.headings.front();
      // The heading together with the paragraph after it occurs in the body but not in the list,
      // where another entry follows. The offset counts from 0 and heading positions from 1, hence
      // the + 1 below.
      const int bodyHeading = static_cast<int>(text.rfind(Utf8ToGbk(firstLine + "\r\n" + kBody)));
      // Within the heading's own line (a prefix may stay before the match).
      EXPECT_GE(r.table.HeadingPosition(chapters.front()), bodyHeading + 1);
      // In the family with a book title, the line 山海经第一卷 篇名 has 17 bytes and the title takes 6 of
      // them, so a match from 第 on begins at bodyHeading + 7, well within the line.
      EXPECT_LT(r.table.HeadingPosition(chapters.front()),
                bodyHeading + 1 + static_cast<int>(Utf8ToGbk(firstLine).size()));
    }
  }
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

// A Chinese numeral for 1 … 9999, as headings write it (一百零五, 一千二百).
std::string ChineseNumber(int n) {
  static const char* const digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const units[] = {"", "十", "百", "千"};
  std::string out;
  bool zero = false;
  // Goes from thousands down to ones. For 105 it writes 一百, notes the empty tens and puts 零 before
  // 五; a zero at the end, as in 110, is noted but never written.
  for (int p = 3; p >= 0; --p) {
    int scale = 1;
    for (int k = 0; k < p; ++k) scale *= 10;
    const int d = (n / scale) % 10;
    if (d == 0) {
      // Zeros before the first digit are ignored, and several in a row give a single 零: 1001
      // becomes 一千零一.
      zero = !out.empty();
      continue;
    }
    if (zero) out += digits[0];
    zero = false;
    // A leading 一 is dropped before 十, so 12 is 十二, while 112 keeps it as 一百一十二.
    if (!(d == 1 && p == 1 && out.empty())) out += digits[d];
    out += units[p];
  }
  return out;
}

TEST(DetectHeadings, ALongNovelWithAListAPrefaceAndExtras) {
  // Over a megabyte, so that searches run in pieces: a contents list, a 凡例, a 楔子, 400
  // chapters in four volumes and three 番外 after them.
  constexpr int kChapters = 400;
  std::vector<std::string> lines{"某某传", "目录"};
  // Volume v lists chapters 100(v - 1) + 1 to 100v, numbered on through the volumes: the second
  // begins with 101.
  for (int v = 1; v <= 4; ++v) {
    lines.push_back("第" + ChineseNumber(v) + "卷 卷" + std::to_string(v));
    for (int c = (v - 1) * 100 + 1; c <= v * 100; ++c)
      lines.push_back("第" + ChineseNumber(c) + "章 题" + std::to_string(c));
  }
  // Stands between the list and the first volume, so the list is not followed directly by the
  // body.
  lines.insert(lines.end(), {"凡例", kBody, "楔子", kBody});
  for (int v = 1; v <= 4; ++v) {
    lines.push_back("第" + ChineseNumber(v) + "卷 卷" + std::to_string(v));
    for (int c = (v - 1) * 100 + 1; c <= v * 100; ++c) {
      lines.push_back("第" + ChineseNumber(c) + "章 题" + std::to_string(c));
      // A paragraph has 148 bytes with its line end, so 400 chapters of 24 paragraphs come to 1
      // 420 800 bytes, above the minimum asserted below.
      for (int k = 0; k < 24; ++k) lines.push_back(kBody);
    }
  }
  for (const char* extra : {"番外一 旧事", "番外二 新人", "番外三"}) {
    lines.push_back(extra);
    for (int k = 0; k < 24; ++k) lines.push_back(kBody);
  }
  const Gbk text = Novel(lines);
  ASSERT_GT(text.size(), 1'200'000u);
  const std::vector<HeadingSuggestion> found = DetectHeadings(text);
  ASSERT_FALSE(found.empty());
  const HeadingSuggestion& best = found.front();
  ASSERT_TRUE(best.volume);
  EXPECT_EQ(best.volume->count, 4);
  // The three 番外 count as chapters of the last volume. The 楔子 stands before the first volume and
  // is not in this number.
  EXPECT_EQ(best.chapters, kChapters + 3);
  ASSERT_FALSE(best.firstHeadings.empty());
  EXPECT_EQ(GbkToUtf8(best.firstHeadings.front()), "第一章 题1");
  EXPECT_EQ(PaginatedChapters(text, best), kChapters + 3);
}

TEST(DetectHeadings, VolumesListedBeforeAPreface) {
  std::vector<std::string> lines{"目录"};
  std::vector<std::string> body;
  for (int v = 0; v < 2; ++v) {
    lines.push_back(std::string("第") + kNumbers[v] + "卷 卷名" + kNumbers[v]);
    body.push_back(std::string("第") + kNumbers[v] + "卷 卷名" + kNumbers[v]);
    for (int i = 3 * v; i < 3 * v + 3; ++i)
      lines.push_back(std::string("第") + kNumbers[i] + "章 标题" + kNumbers[i]);
    const std::vector<std::string> chapters = Chapters("章", 3, 3 * v);
    body.insert(body.end(), chapters.begin(), chapters.end());
  }
  lines.insert(lines.end(), {"凡例", kBody});
  const Gbk text = Novel(Join({lines, body}));
  ExpectBest({"volumes listed, then 凡例", text, 6, "第一章 标题一", "第X章 *", 2});
  const HeadingSuggestion best = DetectHeadings(text).front();
  EXPECT_EQ(best.bodyLine, static_cast<int>(lines.size()) + 1);
  EXPECT_EQ(GbkToUtf8(best.volume->text), "第X卷 *");
}

}  // namespace
}  // namespace mz

namespace mz {
namespace {

// The patterns detection writes (spaced numerals, 卷之?, special headings, bare numbers,
// Chapter.N, lists skipped) find in pieces and windows exactly what one whole search finds, from
// the top and from a body line.
TEST(DetectHeadings, TheirPatternsSearchTheSameInPieces) {
  std::vector<std::pair<Gbk, Gbk>> cases;  // text, pattern
  for (const Family& family : Families()) {
    for (const char* layout : {"indented", "list, then 凡例", "two per line, then a preface"}) {
      const Gbk text = InLayout(family, layout);
      // Takes the lower suggestions as well as the best, and volume patterns beside page patterns,
      // to cover more of what detection can write.
      for (const HeadingSuggestion& s : DetectHeadings(text)) {
        cases.emplace_back(text, s.page.Pattern());
        if (s.volume) cases.emplace_back(text, s.volume->Pattern());
      }
    }
  }
  // Guards against a loop that proves nothing: 16 families in 3 layouts should give at least 48
  // cases.
  ASSERT_GT(cases.size(), 40u);
  // The pieces of 1 and 7 bytes are shorter than a heading such as 第一话 标题, which takes 11, so
  // matches have to be found across the cuts. The last plan uses larger pieces and more threads.
  const SearchPlan plans[] = {
      {.threads = 1, .pieceBytes = 1, .windowBytes = 1},
      {.threads = 3, .pieceBytes = 7, .windowBytes = 5},
      {.threads = 4, .pieceBytes = 97, .windowBytes = 31},
  };
  // The reference: one thread and one uncut search, against which the plans above are measured.
  SearchPlan whole;
  whole.whole = true;
  whole.threads = 1;
  // Flattens a search into the position and length of every group, so a difference inside a match
  // shows up even if the match as a whole agrees.
  const auto spans = [](const RegexSearch& search) {
    std::vector<std::pair<int, int>> out;
    for (const RegexMatch& m : search.matches)
      for (const GroupSpan& g : m.groups) out.emplace_back(g.position, g.length);
    return out;
  };
  int patternsWithSpecials = 0;
  for (const auto& [text, pattern] : cases) {
    SCOPED_TRACE(GbkToUtf8(pattern));
    if (pattern.find("楔子"_gbk) != Gbk::npos || pattern.find("番外"_gbk) != Gbk::npos)
      ++patternsWithSpecials;
    const Regex regex(pattern);
    ASSERT_TRUE(regex.ok()) << regex.error();
    const SearchText search(text);
    // The parts overlap and are searched in one call. Their starts come from plain division, so
    // they need not fall at the beginning of a line.
    const std::vector<SearchPart> parts = {{0, std::string_view::npos},
                                           {text.size() / 3, std::string_view::npos},
                                           {text.size() / 5, text.size() / 2}};
    const std::vector<RegexSearch> expected = regex.FindAllInParts(search, parts, whole);
    for (const SearchPlan& plan : plans) {
      const std::vector<RegexSearch> cut = regex.FindAllInParts(search, parts, plan);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(cut[i].status, expected[i].status);
        EXPECT_EQ(spans(cut[i]), spans(expected[i]))
            << "part " << i << " pieces " << plan.pieceBytes;
      }
    }
    // Stops after the first pattern that differs; the cases are many and the rest would bury the
    // first report.
    if (::testing::Test::HasFailure()) return;
  }
  // Makes sure that patterns with special headings really were among the cases.
  EXPECT_GT(patternsWithSpecials, 0);
}

}  // namespace
}  // namespace mz
