/*
 * Checks that pagination recognises a contents list at the top of a novel and leaves its entries
 * to the preface, so that the chapters come from the headings in the body. Small helpers build
 * novels line by line; each layout is then paginated and compared by its tree of items, by the
 * number of headings left to the list and by the place where the first chapter's page begins. The
 * last two tests make sure that the contents check stays silent about such a list, and that the
 * search for it can be cancelled.
 */
#include "core/pagination/contents_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/config/program_config.h"
#include "core/pagination/contents_check.h"
#include "core/pagination/expression.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// Text under a heading is what tells a body chapter from a bare list entry in these novels.
const std::string kParagraph =
    "　　他走了很远的路，终于到了山下的小村子里。村口有一棵老槐树，树下坐着几个说话的老人。";

// Ten numerals, so the helpers below take indexes 0 to 9.
const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// "第三章 标题三" for i = 2.
std::string Chapter(int i) { return std::string("第") + kNumbers[i] + "章 标题" + kNumbers[i]; }
std::string Volume(int i) { return std::string("第") + kNumbers[i] + "卷 卷名" + kNumbers[i]; }

// Chapters from..to-1, each with a paragraph.
std::vector<std::string> Body(int from, int to) {
  // Two lines per chapter: the rows below rely on this when they count up to firstChapterLine.
  std::vector<std::string> lines;
  for (int i = from; i < to; ++i) lines.insert(lines.end(), {Chapter(i), kParagraph});
  return lines;
}
// The bare entries of chapters from..to-1.
std::vector<std::string> Entries(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i < to; ++i) lines.push_back(Chapter(i));
  return lines;
}

// Lays the parts end to end, so a row spells out its novel in reading order; an empty string in a
// part becomes a blank line.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// "PARENT TEXT" per contents item, UTF-8.
std::vector<std::string> Items(const PageTable& table) {
  // The parent is an index into this same list, or -1 at the top level. "2 第一章 标题一" therefore
  // hangs under the third item.
  std::vector<std::string> items;
  for (const ContentsItem& item : table.Items())
    items.push_back(std::to_string(item.parent) + " " + GbkToUtf8(item.text));
  return items;
}
// The items of mode "直接分页": "正文", then each text under it.
std::vector<std::string> Direct(const std::vector<std::string>& texts) {
  std::vector<std::string> items{"-1 正文"};
  for (const std::string& t : texts) items.push_back("0 " + t);
  return items;
}

// One novel and what its pagination must give. The members from listHeadings on have defaults, so
// a row without a list can stop at firstChapterLine.
struct Layout {
  const char* name;
  std::vector<std::string> lines;  // UTF-8, each ending in CR LF in the novel
  std::vector<std::string> items;
  std::size_t firstChapterLine;  // the line (0-based) where the first chapter's page begins
  std::size_t listHeadings = 0;  // the headings left to the preface as a contents list
  Gbk mode = ModeDirect();
  Gbk pagePattern = DefaultPageExpr();
  int bodyLine = 0;
};

TEST(ContentsList, PaginationLeavesAListAtTheTopToThePreface) {
  const std::vector<std::string> head{"书名", "目录"};
  const std::vector<std::string> chapters{"第一章 标题一", "第二章 标题二", "第三章 标题三",
                                          "第四章 标题四", "第五章 标题五"};
  // The list itself adds no items: it becomes part of 序, the page for the text before the first
  // chapter.
  std::vector<std::string> withPreface = chapters;
  withPreface.insert(withPreface.begin(), "序");
  // Six headings for the mode with volumes, but four when just chapters are paginated, which is
  // why the two rows that use it expect different counts.
  const std::vector<std::string> volumeList{"目录",    Volume(0),  Chapter(0), Chapter(1),
                                            Volume(1), Chapter(2), Chapter(3)};
  const std::vector<std::string> volumeBody =
      Join({{Volume(0)}, Body(0, 2), {Volume(1)}, Body(2, 4)});
  // Six chapters on three lines. The expected count is 3, as one match takes up a whole line.
  std::vector<std::string> twoColumns{"目录"};
  for (int i = 0; i < 6; i += 2) twoColumns.push_back(Chapter(i) + "　　" + Chapter(i + 1));
  std::vector<std::string> sixChapters = Entries(0, 6);
  sixChapters.insert(sixChapters.begin(), "序");
  // The second volume repeats the first one's headings word for word, much as a body repeats its
  // list. Here text stands under the headings, so nothing may be taken for a list.
  const std::vector<std::string> restarting =
      Join({{"书名", Volume(0)}, Body(0, 3), {Volume(1)}, Body(0, 3)});
  // The numbers agree with the body but the titles do not, so these entries have to stay chapters.
  const std::vector<std::string> differing{"目录",      "第一章 甲", "第二章 乙",
                                           "第三章 丙", "凡例",      kParagraph};
  // Matches a line that is exactly 楔子, or 第…章 followed by a space and a title. The list in these
  // rows does not name the 楔子, so the first body heading is one without a counterpart in the list.
  const Gbk wedgePattern = "(?m)^(?:楔子|第[一二三四五六七八九十]+章 [^\\r\\n]*)\\r?\\n"_gbk;
  std::vector<std::string> wedgeItems = chapters;
  wedgeItems.insert(wedgeItems.begin(), {"序", "楔子"});

  // The line numbers follow from the parts: 书名 and 目录, five entries, then a blank line, 序言 and a
  // paragraph make 10 lines, so the first chapter is at index 10. With volumes, 序 is item 0 and
  // its 第1节 item 1; the first volume is item 2 with two chapters, which makes the second volume
  // item 5, and those are the parents in the expected strings.
  const Layout layouts[] = {
      {"list, then a preface", Join({head, Entries(0, 5), {"", "序言", kParagraph}, Body(0, 5)}),
       Direct(withPreface), 10, 5},
      {"list, then 凡例", Join({head, Entries(0, 5), {"凡例", kParagraph}, Body(0, 5)}),
       Direct(withPreface), 9, 5},
      {"list, then the body", Join({head, Entries(0, 5), Body(0, 5)}), Direct(withPreface), 7, 5},
      {"list naming volumes and chapters, in volumes",
       Join({volumeList, {"凡例", kParagraph}, volumeBody}),
       {"-1 序", "0 第1节", "-1 " + Volume(0), "2 " + Chapter(0), "2 " + Chapter(1),
        "-1 " + Volume(1), "5 " + Chapter(2), "5 " + Chapter(3)},
       10,
       6,
       ModeVolumes()},
      {"list naming only the volumes",
       Join({{"目录", Volume(0), Volume(1), Volume(2)},
             {"凡例", kParagraph},
             {Volume(0)},
             Body(0, 2),
             {Volume(1)},
             Body(2, 3),
             {Volume(2)},
             Body(3, 4)}),
       {"-1 序", "0 第1节", "-1 " + Volume(0), "2 " + Chapter(0), "2 " + Chapter(1),
        "-1 " + Volume(1), "5 " + Chapter(2), "-1 " + Volume(2), "7 " + Chapter(3)},
       7,
       3,
       ModeVolumes()},
      {"list naming volumes and chapters, chapters only",
       Join({volumeList, {"凡例", kParagraph}, volumeBody}),
       Direct({"序", Chapter(0), Chapter(1), Chapter(2), Chapter(3)}), 10, 4},
      {"a list of the first chapters only",
       Join({head, Entries(0, 3), {"前言", kParagraph}, Body(0, 6)}), Direct(sixChapters), 7, 3},
      {"two chapters on each line of the list",
       Join({twoColumns, {"前言", kParagraph}, Body(0, 6)}), Direct(sixChapters), 6, 3},
      {"list, then a 楔子 with text it does not name",
       Join({head, Entries(0, 5), {"楔子", kParagraph}, Body(0, 5)}), Direct(wedgeItems), 7, 5,
       ModeDirect(), wedgePattern},
      {"list, 凡例, then a 楔子 it does not name",
       Join({head, Entries(0, 5), {"凡例", kParagraph, "楔子", kParagraph}, Body(0, 5)}),
       Direct(wedgeItems), 9, 5, ModeDirect(), wedgePattern},
      {"list, then the body's first heading written twice",
       Join({head, Entries(0, 4), {"", Chapter(0)}, Body(0, 4)}),
       Direct({"序", Chapter(0), Chapter(0), Chapter(1), Chapter(2), Chapter(3)}), 7, 4},
      // No lists: every heading stays a chapter.
      {"volumes numbering their chapters from one again", restarting,
       Direct({"序", Chapter(0), Chapter(1), Chapter(2), Chapter(0), Chapter(1), Chapter(2)}), 2},
      {"the same in volumes",
       restarting,
       {"-1 序", "0 第1节", "-1 " + Volume(0), "2 " + Chapter(0), "2 " + Chapter(1),
        "2 " + Chapter(2), "-1 " + Volume(1), "6 " + Chapter(0), "6 " + Chapter(1),
        "6 " + Chapter(2)},
       2,
       0,
       ModeVolumes()},
      {"the first heading written twice", Join({{"书名", Chapter(0)}, Body(0, 3)}),
       Direct({"序", Chapter(0), Chapter(0), Chapter(1), Chapter(2)}), 1},
      {"no list", Join({{"书名"}, Body(0, 3)}), Direct({"序", Chapter(0), Chapter(1), Chapter(2)}),
       1},
      {"a list whose entries the body does not repeat", Join({differing, Body(0, 3)}),
       Direct({"序", "第一章 甲", "第二章 乙", "第三章 丙", Chapter(0), Chapter(1), Chapter(2)}),
       1},
      {"a list and nothing after it", Join({{"目录"}, Entries(0, 3), {kParagraph}}),
       Direct({"序", Chapter(0), Chapter(1), Chapter(2)}), 1},
      // A body line says where the body begins, even after the body's restart.
      {"a body line given", Join({head, Entries(0, 5), {"凡例", kParagraph}, Body(0, 5)}),
       Direct({"序", Chapter(2), Chapter(3), Chapter(4)}), 13, 0, ModeDirect(), DefaultPageExpr(),
       14},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Gbk text;
    // A byte offset in the GBK text, taken just before the chosen line is appended, because the
    // page location below is given in bytes as well.
    std::size_t firstChapter = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
      if (i == layout.firstChapterLine) firstChapter = text.size();
      text += Utf8ToGbk(layout.lines[i] + "\r\n");
    }
    PaginationSettings settings;
    settings.mode = layout.mode;
    settings.pagePattern = layout.pagePattern;
    settings.volumePattern = DefaultVolumeExpr();
    settings.bodyLine = layout.bodyLine;
    const PaginationResult r = PaginateNovel(text, settings);
    // Without a good result the table below means nothing, so a failure ends the test, layouts
    // still to come included.
    ASSERT_EQ(r.outcome, PaginationOutcome::Ok);
    EXPECT_EQ(Items(r.table), layout.items);
    EXPECT_EQ(r.listHeadings, layout.listHeadings);
    // The first chapter's page begins at its heading in the body, not at a list entry.
    int first = 0;
    // Passes over the top-level items and over 序 or 第1节, which have a parent but no heading of
    // their own. It stops at the first item with both, which is the first chapter.
    while (first < r.table.Count() &&
           (r.table.Parent(first) < 0 || r.table.HeadingPosition(first) <= 0))
      ++first;
    // Guards the lookup below when no chapter was found and the loop ran to the end.
    ASSERT_LT(first, r.table.Count());
    // Goes through the lookup by page, so the test covers the text that a page is cut from and not
    // just the table.
    const PageLocation page = LocatePageText(text, r.table, r.store, r.mode, first);
    EXPECT_EQ(page.slice.offset, firstChapter);
  }
}

TEST(ContentsList, TheContentsCheckSaysNothingOfIt) {
  // A list of 400 long entries (over 10 000 characters), a preface and chapters of 600 characters:
  // as chapters, the entries would be far too short, and as text before the first heading far too
  // long.
  const std::string title = "　山重水复疑无路柳暗花明又一村山外青山楼外楼西湖歌舞几时休";
  // Both get the same headings, but in the body 14 paragraphs of 43 characters follow each one,
  // 602 characters in all. The title alone has 29 characters, so 400 entries pass 11 000.
  std::vector<std::string> list{"书名", "目录"}, body;
  for (int i = 1; i <= 400; ++i) {
    // Arabic numerals, since the Chinese ones above end at ten.
    const std::string heading = "第" + std::to_string(i) + "章" + title;
    list.push_back(heading);
    body.push_back(heading);
    for (int k = 0; k < 14; ++k) body.push_back(kParagraph);
  }
  Gbk text;
  for (const std::string& line : Join({list, {"序言", kParagraph}, body}))
    text += Utf8ToGbk(line + "\r\n");
  PaginationSettings settings;
  settings.mode = ModeDirect();
  settings.pagePattern = DefaultPageExpr();
  const PaginationResult r = PaginateNovel(text, settings);
  ASSERT_EQ(r.outcome, PaginationOutcome::Ok);
  EXPECT_EQ(r.listHeadings, 400u);
  EXPECT_EQ(r.table.Count(), 402);  // 正文, 序 and the chapters
  std::vector<std::string> findings;
  for (const ContentsFinding& f : CheckContents(text, r))
    findings.push_back(std::string(FindingKindName(f.kind)) + " " + GbkToUtf8(f.text));
  // Comparing with an empty vector, rather than asking for emptiness, prints the unwanted findings
  // on failure.
  EXPECT_EQ(findings, std::vector<std::string>{});
}

// Calls the search directly, first with the flag down to prove that there is a list to find, then
// with the flag up.
TEST(ContentsList, ACancelEndsTheSearchForIt) {
  Gbk text;
  for (const std::string& line : Join({{"目录"}, Entries(0, 4), {"凡例", kParagraph}, Body(0, 4)}))
    text += Utf8ToGbk(line + "\r\n");
  const SearchText search(text);
  PaginationSettings settings;
  settings.mode = ModeDirect();
  settings.pagePattern = DefaultPageExpr();
  std::atomic<bool> cancel = false;
  const std::optional<ContentsList> list = FindContentsList(search, settings, &cancel);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->headings, 4u);
  // The body begins right behind the preface's paragraph, at the first chapter's heading. The
  // sizes are taken after the conversion, as offsets count GBK bytes.
  EXPECT_EQ(list->body, text.find(Utf8ToGbk("凡例\r\n" + kParagraph + "\r\n")) +
                            Utf8ToGbk("凡例\r\n" + kParagraph + "\r\n").size());
  // Text and settings are unchanged, so the empty result can come from the flag alone.
  cancel = true;
  EXPECT_FALSE(FindContentsList(search, settings, &cancel));
}

}  // namespace
}  // namespace mz
