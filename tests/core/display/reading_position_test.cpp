#include "core/display/reading_position.h"

#include <gtest/gtest.h>

#include "core/display/page_status.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

ComposedPage Compose(std::string_view text, bool reflow = false) {
  PageRequest request;
  request.title = "第一章"_gbk;
  request.pageText = text;
  request.reflow = reflow;
  return ComposePage(request);
}

// A page offset goes to a place on the shown page and back to the start of the character there,
// with and without reflow; places inside a line count "　" as the two spaces it shows as.
TEST(ReadingPosition, OffsetsAndShownPlacesRoundTrip) {
  // Bytes: 第一章 0, 　　 8, 他说：“你好， 12..26, 我很好。” 28..38, blank line, 　　 42, 甲 46,
  // 　 48, 乙丙 50..54.
  const Gbk text = "第一章\r\n　　他说：“你好，\r\n我很好。”\r\n\r\n　　甲　乙丙\r\n"_gbk;
  ASSERT_EQ(text.size(), 56U);
  const struct {
    const char* name;
    std::size_t offset;
    ShownPlace place;
    std::size_t back;  // the offset the place gives back
  } cases[] = {
      {"the title line, before every shown line", 0, {12, 0}, 12},
      {"start of the first shown line", 12, {12, 0}, 12},
      {"into the line", 20, {12, 4}, 20},
      {"inside a character", 21, {12, 5}, 22},
      {"a line that reflow joins keeps its own place", 30, {28, 1}, 30},
      {"after an ideographic space", 50, {46, 3}, 50},
      {"beyond the last line", 56, {46, 5}, 54},
  };
  for (const bool reflow : {false, true}) {
    const ComposedPage page = Compose(text, reflow);
    EXPECT_EQ(page.pieces, (std::vector<ShownPiece>{{12, 14}, {28, 10}, {46, 8}}));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reflow ? ", reflowed" : ""));
      const std::optional<ShownPlace> place = ShownPlaceOf(text, page.pieces, c.offset);
      ASSERT_TRUE(place);
      EXPECT_EQ(*place, c.place);
      EXPECT_EQ(PageOffsetOf(text, page.pieces, *place), c.back);
    }
  }
  // A place with more characters than its line stops at the line's end; an anchor that names no
  // line counts as the line before it.
  const ComposedPage page = Compose(text);
  EXPECT_EQ(PageOffsetOf(text, page.pieces, {12, 1000}), 26U);
  EXPECT_EQ(PageOffsetOf(text, page.pieces, {31, 1}), 30U);
  EXPECT_FALSE(ShownPlaceOf("", {}, 0));
  EXPECT_EQ(PageOffsetOf("", {}, {7, 3}), 7U);
}

TEST(ReadingPosition, PieceOfAFindHit) {
  const Gbk text = "甲乙\r\n丙丁\r\n"_gbk;
  const ComposedPage page = Compose(text);
  ASSERT_EQ(page.pieces.size(), 2U);
  const struct {
    std::size_t offset;
    std::size_t anchor;
  } cases[] = {{0, 0}, {2, 0}, {4, 0}, {6, 6}, {9, 6}, {100, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(PieceAt(page.pieces, c.offset)->at, c.anchor);
  }
  EXPECT_EQ(PieceAt({}, 3), nullptr);
}

TEST(ReadingPosition, SubPagesOfALongPage) {
  // A novel whose item 1 is a page of 301 lines at offset 5.
  Gbk novel = "head\n";
  for (int i = 0; i < 300; ++i) novel += std::string(98, 'a') + "\r\n";
  novel += "b";
  const TextSlice page{5, novel.size() - 5};
  PageStore store;
  const int count = store.SplitLongPage(novel, page, kSubPageSize, 1);
  ASSERT_EQ(count, 3);
  const std::size_t second = SubPageOffset(store, 1, page, 2);
  const std::size_t third = SubPageOffset(store, 1, page, 3);
  EXPECT_EQ(SubPageOffset(store, 1, page, 1), 0U);
  EXPECT_EQ(second, store.FindSubPage(1, 2)->content.offset - 5);
  EXPECT_GT(third, second);
  EXPECT_EQ(SubPageOffset(store, 1, page, 4), 0U);
  const struct {
    std::size_t offset;
    int subPage;
  } cases[] = {{0, 1}, {second - 1, 1}, {second, 2}, {third - 1, 2}, {third, 3}, {page.length, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(SubPageOf(store, 1, page, c.offset), c.subPage);
  }
  EXPECT_EQ(SubPageOf(store, 2, page, 9999), 1);  // an item without sub-pages

  // A sub-page composed with its offset names its lines by page offsets.
  PageRequest request;
  request.pageText = *store.SubPageText(novel, 1, 2);
  request.subPage = 2;
  request.subPageCount = 3;
  request.pageOffset = second;
  const ComposedPage shown = ComposePage(request);
  ASSERT_FALSE(shown.pieces.empty());
  EXPECT_EQ(novel.substr(page.offset + shown.pieces[0].at, 98), std::string(98, 'a'));
  EXPECT_GE(shown.pieces[0].at, second);
}

TEST(ReadingPosition, ProgressIsTheShareBeforeTheFirstVisibleLine) {
  const struct {
    TextSlice page;
    std::size_t offset;
    std::size_t novel;
    const char* progress;
  } cases[] = {
      {{0, 100}, 0, 1000, "0"},        // the top of the first page
      {{100, 100}, 25, 1000, "12.5"},  // a quarter into the second page
      {{100, 100}, 999, 1000, "20"},   // at most the page's end
      {{900, 100}, 100, 1000, "100"}, {{0, 0}, 0, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(ReadingProgressText(c.page, c.offset, c.novel), c.progress);
  }
  const PageStatus status = MakeReadingStatus("书"_gbk, 1000, {100, 100}, 25);
  EXPECT_EQ(status.novelName, "小说名：书"_gbk);
  EXPECT_EQ(status.novelSize, "字数：500"_gbk);
  EXPECT_EQ(status.progress, "进度：12.5%"_gbk);
}

// A place kept as a novel offset is found again after the novel is paginated anew, in another
// mode: the item whose page holds it, and the offset in that page.
TEST(ReadingPosition, ThePlaceOfANovelOffsetAfterPaginatingAnew) {
  // Bytes: 前言 0..5, 第一卷 甲 6..16, 第一章 乙 17..27, 文一 28..31, 第二章 丙 34..44,
  // 文二 45..48.
  const Gbk text = "前言\r\n第一卷 甲\r\n第一章 乙\r\n文一\r\n第二章 丙\r\n文二"_gbk;
  ASSERT_EQ(text.size(), 49U);
  PaginationSettings settings;
  settings.volumePattern = DefaultVolumeExpr();
  settings.pagePattern = DefaultPageExpr();
  const struct {
    const char* name;
    Gbk mode;
    std::size_t novelOffset;
    std::optional<NovelPlace> place;
  } cases[] = {
      {"the preface", ModeDirect(), 2, NovelPlace{1, 2}},
      {"a chapter, the volume heading inside the preface", ModeDirect(), 30, NovelPlace{2, 13}},
      {"the last chapter", ModeDirect(), 46, NovelPlace{3, 12}},
      {"the end of the text", ModeDirect(), 49, NovelPlace{3, 15}},
      {"beyond the text", ModeDirect(), 50, std::nullopt},
      {"the same chapter among volumes", ModeVolumes(), 30, NovelPlace{3, 30 - 17}},
      {"a volume's own page", ModeVolumes(), 8, NovelPlace{2, 2}},
      {"by size", ModeBySize(), 30, NovelPlace{1, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.mode = c.mode;
    const PaginationResult r = PaginateNovel(text, settings);
    EXPECT_EQ(PlaceOfNovelOffset(text, r.table, r.store, c.mode, c.novelOffset), c.place);
  }
}

}  // namespace
}  // namespace mz
