/*
 * Checks the order in which a novel is read aloud and the moment a sleep timer ends it. A
 * ReadingPlan takes its pages from a ListeningPages and steps through their sentences with Next,
 * across sub-pages and items. Fake pages pin that walk down on short texts, then a paginated novel
 * goes through the same plan by way of NovelListeningPages. Start has to succeed before Current is
 * read, and a false Next leaves Current null.
 */
#include "core/listening/reading_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/listening/fake_pages.h"
#include "core/listening/sleep_timer.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using testing::Describe;
using testing::FakeListeningPages;
using testing::FakePage;
using Lines = std::vector<std::string>;

// Everything the plan reads from (item, subPage, position) to the end.
Lines ReadAll(const ListeningPages& pages, int item, int subPage, int position) {
  // Start is false when no sentence is left from that place on, and the list stays empty. After a
  // true Start there already is a current sentence, so the loop records first and calls Next
  // afterwards.
  ReadingPlan plan(pages);
  Lines out;
  if (!plan.Start(item, subPage, position)) return out;
  do {
    out.push_back(Describe(*plan.Current()));
  } while (plan.Next());
  EXPECT_EQ(plan.Current(), nullptr);
  return out;
}

// Contents: 0 the root (no page), 1 a chapter, 2 a volume page with nothing to say, 3 a chapter
// in two sub-pages, 4 the last chapter.
const FakeListeningPages& Novel() {
  // Static because the function returns a reference to it. The tests share this one object, so its
  // asked counter runs on between them.
  static const FakeListeningPages pages({
      std::nullopt,
      FakePage{"第一回", {"    天亮了。他走了。\r\n\r\n"}},
      FakePage{"", {"\r\n"}},
      FakePage{"第二回", {"    一。\r\n\r\n", "    二。\r\n\r\n"}},
      FakePage{"第三回", {"    完。\r\n\r\n"}},
  });
  return pages;
}

// Printed positions count bytes from 1: after four spaces 天 stands at 5, and the eight bytes of
// 天亮了。 put 他走了。 at 13. A title is printed at 0. Sub-page 0 is the first piece with its title, so
// 3/0 is followed by 3/2, and a start at sub-page 1 is reported as 3/0.
TEST(ReadingPlan, WalksSentencesPagesAndChaptersToTheEnd) {
  // The start position is an offset from 0, one less than the printed position: 12 already selects
  // the sentence printed at 13, and 14, inside that sentence, goes back to its beginning.
  const struct {
    const char* name;
    int item, subPage, position;
    Lines read;
  } cases[] = {
      {"from the top of a chapter: its title first",
       1,
       0,
       0,
       {"1/0@0 第一回", "1/0@5 天亮了。", "1/0@13 他走了。", "3/0@0 第二回", "3/0@5 一。",
        "3/2@5 二。", "4/0@0 第三回", "4/0@5 完。"}},
      {"from a position: the sentence around it",
       1,
       0,
       14,
       {"1/0@13 他走了。", "3/0@0 第二回", "3/0@5 一。", "3/2@5 二。", "4/0@0 第三回",
        "4/0@5 完。"}},
      {"from the first byte of a sentence",
       1,
       0,
       12,
       {"1/0@13 他走了。", "3/0@0 第二回", "3/0@5 一。", "3/2@5 二。", "4/0@0 第三回",
        "4/0@5 完。"}},
      {"from a sub-page: no title", 3, 2, 0, {"3/2@5 二。", "4/0@0 第三回", "4/0@5 完。"}},
      {"sub-page 1 is the page as first shown",
       3,
       1,
       1,
       {"3/0@5 一。", "3/2@5 二。", "4/0@0 第三回", "4/0@5 完。"}},
      {"past the end of a page: the next one", 4, 0, 100, {}},
      {"an item without a page and one with nothing to say are passed over",
       0,
       0,
       0,
       {"1/0@0 第一回", "1/0@5 天亮了。", "1/0@13 他走了。", "3/0@0 第二回", "3/0@5 一。",
        "3/2@5 二。", "4/0@0 第三回", "4/0@5 完。"}},
      {"beyond the contents", 5, 0, 0, {}},
      {"before the contents", -1, 0, 0, {}},
  };
  // An empty expected list means that Start failed: offset 100 is past the text of item 4 and no
  // item follows it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAll(Novel(), c.item, c.subPage, c.position), c.read);
  }
}

// The question must not move the plan: had it advanced, the Next below would land on 第二回 and the
// second answer would be false.
TEST(ReadingPlan, KnowsWhenTheNextSentenceIsInAnotherChapter) {
  ReadingPlan plan(Novel());
  ASSERT_TRUE(plan.Start(1, 0, 5));
  EXPECT_FALSE(plan.NextIsInOtherItem());  // 天亮了。 -> 他走了。
  ASSERT_TRUE(plan.Next());
  EXPECT_TRUE(plan.NextIsInOtherItem());  // 他走了。 -> 第二回
  // Position 1 is past the title, so the plan starts at 一。
  ASSERT_TRUE(plan.Start(3, 0, 1));
  EXPECT_FALSE(plan.NextIsInOtherItem());  // 一。 -> sub-page 2 of the same chapter
}

TEST(ReadingPlan, NovelPagesAreThePagesAsShown) {
  // A novel of two chapters, the second one longer than a page (sub-pages), with the filter and
  // the traditional conversion on.
  std::string body;
  // Five two-byte characters and CR LF make 12 bytes a line. The novel holds body twice, so its
  // second chapter has 3000 such lines, about 36000 bytes.
  for (int i = 0; i < 1500; ++i) body += "山高水长。\r\n";  // 18000 bytes
  const Gbk novel =
      Utf8ToGbk("第一章 开始\r\n广告词天下大事，分久必合。\r\n第二章 长篇\r\n" + body + body);
  PaginationSettings settings;
  settings.mode = ModeDirect();
  settings.pagePattern = DefaultPageExpr();
  const PaginationResult result = PaginateNovel(novel, settings);
  ASSERT_EQ(result.outcome, PaginationOutcome::Ok);
  // The table and the store are handed over as pointers into result, so result has to outlive
  // pages.
  NovelListeningPages pages({.novelText = novel,
                             .table = &result.table,
                             .store = &result.store,
                             .mode = result.mode,
                             .filterOn = true,
                             .filterEntries = {Utf8ToGbk("广告词")},
                             .conversion = ConversionMode::Traditional});
  ASSERT_EQ(pages.ItemCount(), 3);
  EXPECT_FALSE(pages.Page(0, 0));  // the contents root

  const std::optional<ListeningPage> first = pages.Page(1, 0);
  ASSERT_TRUE(first);
  // The title keeps its simplified 开 although the conversion is on. The text below reads the same
  // in both scripts, so the conversion first shows in the 長 of the long page.
  EXPECT_EQ(GbkToUtf8(first->title), "第一章 开始");
  EXPECT_EQ(GbkToUtf8(first->text), "    天下大事，分久必合。\r\n\r\n");  // filtered and converted
  EXPECT_EQ(first->subPageCount, 0);

  const std::optional<ListeningPage> longPage = pages.Page(2, 0);
  ASSERT_TRUE(longPage);
  EXPECT_GE(longPage->subPageCount, 3);
  // The sub-page bar is not read.
  EXPECT_EQ(longPage->text.find('<'), Gbk::npos);
  // 14 bytes are one sentence of 10 and the two line ends after it.
  EXPECT_EQ(GbkToUtf8(longPage->text.substr(longPage->text.size() - 14)), "山高水長。\r\n\r\n");
  // A title on a later sub-page would be read out again in the middle of the chapter.
  const std::optional<ListeningPage> second = pages.Page(2, 2);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->title.empty());
  EXPECT_EQ(second->text.find('<'), Gbk::npos);
  EXPECT_FALSE(pages.Page(2, longPage->subPageCount + 1));

  // Read to the end, the plan covers every sub-page, then stops.
  ReadingPlan plan(pages);
  ASSERT_TRUE(plan.Start(2, 0, 0));
  int sentences = 0;
  int lastSubPage = 0;
  do {
    ++sentences;
    lastSubPage = plan.Current()->subPage;
  } while (plan.Next());
  EXPECT_EQ(sentences, 1 + 3000);  // the title and every 山高水長。
  EXPECT_EQ(lastSubPage, longPage->subPageCount);

  // With the novel's reflow choice, hard-wrapped lines are read as the paragraph they make.
  const Gbk wrapped = Utf8ToGbk("第一章 开始\r\n天下大事，\r\n分久必合。\r\n");
  const PaginationResult wrappedResult = PaginateNovel(wrapped, settings);
  ASSERT_EQ(wrappedResult.outcome, PaginationOutcome::Ok);
  const NovelListeningPages reflowed({.novelText = wrapped,
                                      .table = &wrappedResult.table,
                                      .store = &wrappedResult.store,
                                      .mode = wrappedResult.mode,
                                      .filterOn = false,
                                      .filterEntries = {},
                                      .conversion = ConversionMode::None,
                                      .reflow = true});
  const std::optional<ListeningPage> joined = reflowed.Page(1, 0);
  ASSERT_TRUE(joined);
  EXPECT_EQ(GbkToUtf8(joined->text), "    天下大事，分久必合。\r\n\r\n");
}

// The time is passed in, so nothing waits. A choice in minutes stops exactly at its limit, at
// 15:00 but not at 14:59, whatever the chapter does. EndOfChapter ignores the time: it goes on
// after 600 minutes and stops after one second if the next sentence is in another item.
TEST(SleepTimer, MinutesOrTheEndOfTheChapter) {
  const ListeningClock::time_point t0{};
  using std::chrono::minutes;
  using std::chrono::seconds;
  const struct {
    SleepChoice choice;
    ListeningClock::duration after;
    bool nextInOtherItem;
    bool stops;
  } cases[] = {
      {SleepChoice::Off, minutes(600), true, false},
      {SleepChoice::Minutes15, minutes(15) - seconds(1), true, false},
      {SleepChoice::Minutes15, minutes(15), false, true},
      {SleepChoice::Minutes30, minutes(29), false, false},
      {SleepChoice::Minutes60, minutes(60), false, true},
      {SleepChoice::Minutes90, minutes(89), true, false},
      {SleepChoice::Minutes90, minutes(90), false, true},
      {SleepChoice::EndOfChapter, minutes(600), false, false},
      {SleepChoice::EndOfChapter, seconds(1), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    SleepTimer timer;
    timer.Set(c.choice, t0);
    EXPECT_EQ(timer.StopsBeforeNext(c.nextInOtherItem, t0 + c.after), c.stops);
  }
  SleepTimer timer;
  timer.Set(SleepChoice::Minutes30, t0);
  EXPECT_EQ(timer.Remaining(t0 + minutes(10)), minutes(20));
  // Ten minutes past the limit the rest is zero, not negative.
  EXPECT_EQ(timer.Remaining(t0 + minutes(40)), ListeningClock::duration::zero());
  timer.Set(SleepChoice::EndOfChapter, t0);
  // The end of a chapter has no known time, so there is no value, which differs from zero.
  EXPECT_EQ(timer.Remaining(t0), std::nullopt);
}

}  // namespace
}  // namespace mz
