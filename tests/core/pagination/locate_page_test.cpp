#include "core/pagination/locate_page.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/program_config.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

struct Expected {
  int index;
  const char* title;  // UTF-8
  const char* page;   // UTF-8
  int position;
};

// Paginates `text` in `mode` (with `pagePattern`, the default one when empty) and checks the page
// of each listed item.
void ExpectPages(const Gbk& text, const Gbk& mode, int size, const std::vector<Expected>& pages,
                 const Gbk& pagePattern = {}) {
  PaginationSettings settings;
  settings.mode = mode;
  settings.volumePattern = DefaultVolumeExpr();
  settings.pagePattern = pagePattern.empty() ? DefaultPageExpr() : pagePattern;
  settings.pageSize = size;
  const PaginationResult r = PaginateNovel(text, settings);
  ASSERT_EQ(r.outcome, PaginationOutcome::Ok);
  for (const Expected& e : pages) {
    SCOPED_TRACE(e.index);
    const PageLocation page = LocatePageText(text, r.table, r.store, mode, e.index);
    EXPECT_TRUE(page.found);
    EXPECT_EQ(GbkToUtf8(page.title), e.title);
    EXPECT_EQ(GbkToUtf8(page.pageText), e.page);
    EXPECT_EQ(page.position, e.position);
    EXPECT_EQ(page.slice.In(text), page.pageText);
  }
}

TEST(LocatePageText, BySizeReadsTheStoredPage) {
  ExpectPages("AAAA\r\nBBBB\r\nCC", ModeBySize(), 4,
              {{1, "第1节", "AAAA", 0}, {2, "第2节", "\r\nBBBB", 0}, {3, "第3节", "\r\nCC", 0}});
}

TEST(LocatePageText, DirectWithAPreface) {
  const Gbk text = "前言\r\n第一章 甲\r\n文一\r\n第二章　乙 \r\n文二"_gbk;
  ExpectPages(text, ModeDirect(), 10000,
              {{1, "序", "前言\r\n", 7},
               {2, "第一章 甲", "第一章 甲\r\n文一\r\n", 7},
               {3, "第二章　乙 ", "第二章　乙 \r\n文二", 24}});
}

TEST(LocatePageText, DirectSearchesFromTheStart) {
  // "正文" stands in the novel, but in this mode searches still start at byte 1. Item 1's page
  // ends where item 2 begins, and that is its position.
  const Gbk text = "第一章 a\r\n甲\r\n第二章 b\r\n正文\r\n第三章 c\r\n尾"_gbk;
  ExpectPages(text, ModeDirect(), 10000,
              {{1, "第一章 a", "第一章 a\r\n甲\r\n", 15},
               {2, "第二章 b", "第二章 b\r\n正文\r\n", 15},
               {3, "第三章 c", "第三章 c\r\n尾", 31}});
}

TEST(LocatePageText, SameHeadingTwice) {
  // The first 第二章 b is a mention in the text; the last item starts at the last occurrence, and
  // the item before it ends at the next occurrence after its own start.
  const Gbk text = "第一章 a\r\n提到第二章 b\r\n第二章 b\r\n尾"_gbk;
  ExpectPages(text, ModeDirect(), 10000,
              {{1, "第一章 a", "第一章 a\r\n提到", 15},
               {2, "第二章 b", "第二章 b\r\n", 15},
               {3, "第二章 b", "第二章 b\r\n尾", 25}});
}

TEST(LocatePageText, VolumesSearchWithinTheirVolume) {
  const Gbk text =
      "引子一\r\n引子二\r\n第一卷 山\r\n第一章 a\r\n甲\r\n第二卷 海\r\n第一章 a\r\n乙\r\n第二章 b\r\n丙"_gbk;
  ExpectPages(text, ModeVolumes(), 9,
              {{1, "第1节", "引子一\r\n引子二", 0},
               {2, "第2节", "\r\n", 0},
               {3, "第一卷 山", "第一卷 山\r\n", 17},
               {4, "第一章 a", "第一章 a\r\n甲\r\n", 28},
               {5, "第二卷 海", "第二卷 海\r\n", 42},
               {6, "第一章 a", "第一章 a\r\n乙\r\n", 53},
               {7, "第二章 b", "第二章 b\r\n丙", 67}});
}

TEST(LocatePageText, AContentsListAtTheTopCatchesNoPage) {
  // The list repeats the chapter titles before the text. Each item's page is that of its own
  // heading: the list's items hold the list, the chapters their text.
  const Gbk text =
      "目录\r\n第一章 甲\r\n第二章 乙\r\n\r\n第一章 甲\r\n文一\r\n第二章 乙\r\n文二"_gbk;
  ExpectPages(text, ModeDirect(), 10000,
              {{1, "序", "目录\r\n", 7},
               {2, "第一章 甲", "第一章 甲\r\n", 7},
               {3, "第二章 乙", "第二章 乙\r\n\r\n", 18},
               {4, "第一章 甲", "第一章 甲\r\n文一\r\n", 31},
               {5, "第二章 乙", "第二章 乙\r\n文二", 48}});
  // A pattern that skips the list (a heading followed by another): the chapters' pages no longer
  // start at their titles' first occurrence in the list, and the preface holds the list.
  const Gbk skipping = "(?m)^第([一二]{1,2})章 (.*?)\\n(?![\\s　]*第[一二]{1,2}章)"_gbk;
  ExpectPages(text, ModeDirect(), 10000,
              {{1, "序", "目录\r\n第一章 甲\r\n第二章 乙\r\n\r\n", 31},
               {2, "第一章 甲", "第一章 甲\r\n文一\r\n", 31},
               {3, "第二章 乙", "第二章 乙\r\n文二", 48}},
              skipping);
  // With volumes the chapters are looked for from their volume's heading, after the list.
  const Gbk volumes =
      "目录\r\n第一章 甲\r\n第二章 乙\r\n第一卷 山\r\n第一章 甲\r\n文一\r\n第二章 乙\r\n文二"_gbk;
  ExpectPages(volumes, ModeVolumes(), 10000,
              {{1, "第1节", "目录\r\n第一章 甲\r\n第二章 乙\r\n", 0},
               {2, "第一卷 山", "第一卷 山\r\n", 29},
               {3, "第一章 甲", "第一章 甲\r\n文一\r\n", 40},
               {4, "第二章 乙", "第二章 乙\r\n文二", 57}});
}

TEST(LocatePageText, HandBuiltContents) {
  const Gbk text = "全文\r\n内容"_gbk;
  PageTable table;
  const int main = table.Add(-1, "正文"_gbk, kIconSection);
  table.Add(main, "序"_gbk, kIconPage);
  const PageStore store;
  // Only "正文" and "序": the preface is the whole novel.
  PageLocation page = LocatePageText(text, table, store, ModeDirect(), 1);
  EXPECT_TRUE(page.found);
  EXPECT_EQ(GbkToUtf8(page.title), "序");
  EXPECT_EQ(page.pageText, text);
  EXPECT_EQ(page.position, 0);

  // Titles that are not in the novel give empty pages, never a wrong slice.
  table.Add(main, "第一章 x"_gbk, kIconPage);
  table.Add(main, "第二章 y"_gbk, kIconPage);
  for (int index : {1, 2, 3}) {
    SCOPED_TRACE(index);
    page = LocatePageText(text, table, store, ModeDirect(), index);
    EXPECT_TRUE(page.found);
    EXPECT_EQ(page.pageText, "");
    EXPECT_EQ(page.position, 0);
  }
  // A stored page that is not in the store is empty too.
  page = LocatePageText(text, table, store, ModeBySize(), 2);
  EXPECT_TRUE(page.found);
  EXPECT_EQ(page.pageText, "");

  // Item 0 and items that do not exist have no page.
  for (int index : {0, -1, 4}) {
    EXPECT_FALSE(LocatePageText(text, table, store, ModeDirect(), index).found) << index;
  }
}

}  // namespace
}  // namespace mz
