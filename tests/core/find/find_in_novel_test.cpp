#include "core/find/find_in_novel.h"

#include <gtest/gtest.h>

#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// A novel with a preface, four chapters (the second and the fourth with the same heading) and
// "的" next to 牡钠 (C4 B5 C4 C6), inside which a byte search finds 的 (B5 C4).
struct Novel {
  Gbk text =
      "引子牡钠\r\n第一章 山\r\n甲abc牡钠\r\n第二章 海\r\n乙的ABC\r\n第三章 林\r\n丙abc\r\n"
      "第二章 海\r\n丁的\r\n"_gbk;
  Gbk pattern = "第([一二三四五六七八九十]{1,10})章[ |　](.*?)\\n"_gbk;
  PaginationResult paginated;
  Novel() {
    PaginationSettings settings;
    settings.mode = ModeDirect();
    settings.pagePattern = pattern;
    paginated = PaginateNovel(text, settings);
  }
  int At(const char* utf8, int nth = 1) const {
    int at = 0;
    for (int k = 0; k < nth; ++k) at = Find(text, Utf8ToGbk(utf8), at + 1);
    return at;
  }
};

FindState Search(const char* utf8, bool matchCase, bool up) {
  FindState state;
  state.wholeNovel = 1;
  state.text = Utf8ToGbk(utf8);
  state.matchCase = matchCase;
  state.searchUp = up;
  return state;
}

TEST(FindInNovel, ContentsAsPaginated) {
  const Novel novel;
  std::vector<Gbk> texts;
  for (const ContentsItem& item : novel.paginated.table.Items()) texts.push_back(item.text);
  ASSERT_EQ(texts, (std::vector<Gbk>{"正文"_gbk, "序"_gbk, "第一章 山"_gbk, "第二章 海"_gbk,
                                     "第三章 林"_gbk, "第二章 海"_gbk}));
  // The byte search that the aligned find must not be: 的 inside 牡钠 of the preface.
  EXPECT_EQ(novel.text.find("的"_gbk), 5u);
}

TEST(FindInNovel, StartPosition) {
  const Novel novel;
  const PageTable& contents = novel.paginated.table;
  struct Case {
    const char* name;
    int selected;
    bool up;
    int expected;
  };
  const Case cases[] = {
      {"down from item 0: its own text, which is not in the novel", 0, false, kNone},
      {"down from item 1: its own text", 1, false, kNone},
      {"down from item 2: the item before it", 2, false, kNone},
      {"down from item 4: the heading of item 3", 4, false, novel.At("第二章 海")},
      {"up from the last item: its own heading", 5, true, novel.At("第二章 海", 2)},
      {"up from item 2: the heading of item 3", 2, true, novel.At("第二章 海")},
      {"up from item 0: item 1, not in the novel", 0, true, kNone},
      {"nothing selected", -1, false, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindStartPosition(novel.text, contents, c.selected, c.up), c.expected);
  }
  // An item without a heading position is searched for by its text.
  PageTable bySize;
  bySize.Add(-1, "正文"_gbk, kIconSection);
  bySize.Add(0, "甲abc"_gbk, kIconPage);
  EXPECT_EQ(FindStartPosition(novel.text, bySize, 1, false), novel.At("甲abc"));
}

FindState Pattern(const char* utf8, bool matchCase, bool up) {
  FindState state = Search(utf8, matchCase, up);
  state.regex = true;
  return state;
}

// The page of a hit is the one that holds it: a hit inside a heading shows that heading's
// chapter, and of the two chapters "第二章 海" the one that holds the hit is chosen.
TEST(FindInNovel, HitAndPage) {
  const Novel novel;
  const PageTable& contents = novel.paginated.table;
  struct Case {
    const char* name;
    int selected;
    FindState state;
    int hit;
    int length;
    std::vector<int> selections;
  };
  const Case cases[] = {
      {"的 is found where it stands, not inside 牡钠",
       1,
       Search("的", true, false),
       novel.At("的"),
       2,
       {3}},
      {"ignoring case folds ASCII letters",
       2,
       Search("ABC", false, false),
       novel.At("abc"),
       3,
       {2}},
      {"matching case", 2, Search("ABC", true, false), novel.At("ABC"), 3, {3}},
      {"a hit on the page before the selected one",
       4,
       Search("abc", false, false),
       novel.At("ABC"),
       3,
       {3}},
      {"up from the last item: not after its heading",
       5,
       Search("的", true, true),
       novel.At("乙的") + 2,
       2,
       {3}},
      {"up from the last item, ignoring case",
       5,
       Search("ABC", false, true),
       novel.At("丙abc") + 2,
       3,
       {4}},
      {"up from item 2 starts at item 3",
       2,
       Search("abc", false, true),
       novel.At("甲abc") + 2,
       3,
       {2}},
      {"up without a start, from the end: the second 第二章 海 holds it",
       0,
       Search("的", true, true),
       novel.At("丁的") + 2,
       2,
       {5}},
      {"before the first heading: the preface", 1, Search("引子", true, false), 1, 4, {1}},
      {"inside a heading: that heading's chapter",
       1,
       Search("三章", true, false),
       novel.At("三章"),
       4,
       {4}},
      {"inside the second equal heading",
       5,
       Search("二章 海", true, false),
       novel.At("二章 海", 2),
       7,
       {5}},
      {"a regular expression", 1, Pattern("[甲乙丙丁]的", true, false), novel.At("乙的"), 4, {3}},
      {"a regular expression ignoring case",
       2,
       Pattern("a[B]c", false, false),
       novel.At("abc"),
       3,
       {2}},
      {"a regular expression up, anchored at line starts",
       0,
       Pattern("(?m)^[乙丁]", true, true),
       novel.At("丁的"),
       2,
       {5}},
      {"a regular expression's match of several characters",
       4,
       Pattern("ab+c", false, false),
       novel.At("ABC"),
       3,
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NovelFind found = FindInNovel(novel.text, contents, novel.paginated.store,
                                        novel.paginated.mode, c.selected, c.state);
    EXPECT_EQ(found.hitPosition, c.hit);
    EXPECT_EQ(found.hitLength, c.length);
    EXPECT_EQ(found.selections, c.selections);
    EXPECT_EQ(found.selected, c.selections.back());
    EXPECT_EQ(found.message, "");
    // Without the page store the pages of headings are the same.
    const NovelFind old = FindInNovel(novel.text, contents, c.selected, c.state, novel.pattern);
    EXPECT_EQ(old.hitPosition, c.hit);
    EXPECT_EQ(old.selections, c.selections);
  }

  struct Miss {
    const char* name;
    FindState state;
    Gbk message;
  };
  const Miss misses[] = {
      {"no hit", Search("无此", false, false), "查找结束！"_gbk},
      {"no match", Pattern("无.此", false, false), "查找结束！"_gbk},
      {"a pattern that does not compile", Pattern("第(", false, false),
       "正则表达式有误：缺少“)”（在表达式末尾）"_gbk},
      {"a pattern that matches nothing but the empty text", Pattern("x*", false, false),
       "正则表达式能匹配空内容，无法查找"_gbk},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.name);
    const NovelFind none =
        FindInNovel(novel.text, contents, novel.paginated.store, novel.paginated.mode, 2, m.state);
    EXPECT_EQ(none.hitPosition, kNone);
    EXPECT_EQ(none.message, m.message);
    EXPECT_TRUE(none.selections.empty());
    EXPECT_EQ(none.selected, 2);
  }
}

// In a size split the page store holds the pages: the hit's page is the record that holds it.
TEST(FindInNovel, PagesOfASizeSplit) {
  const Novel novel;
  PaginationSettings settings;
  settings.mode = ModeBySize();
  settings.pageSize = 12;
  const PaginationResult bySize = PaginateNovel(novel.text, settings);
  ASSERT_GT(bySize.table.Count(), 4);
  for (const char* what : {"引子", "甲abc", "乙的", "丁的"}) {
    SCOPED_TRACE(what);
    const NovelFind found = FindInNovel(novel.text, bySize.table, bySize.store, bySize.mode, 0,
                                        Search(what, true, false));
    ASSERT_EQ(found.selections.size(), 1u);
    const PageLocation page =
        LocatePageText(novel.text, bySize.table, bySize.store, bySize.mode, found.selected);
    EXPECT_GE(found.hitPosition, static_cast<int>(page.slice.offset) + 1);
    EXPECT_LT(found.hitPosition, static_cast<int>(page.slice.offset + page.slice.length) + 1);
  }
}

// "查找下一个" goes on from the last hit, each occurrence once, until "查找结束！".
TEST(FindInNovel, FindNextWalksEveryHit) {
  const Novel novel;
  const PageTable& contents = novel.paginated.table;
  for (const bool up : {false, true}) {
    SCOPED_TRACE(up ? "up" : "down");
    FindState state = Search("abc", false, up);
    std::vector<int> hits;
    NovelFind found = FindInNovel(novel.text, contents, up ? 5 : 0, state, novel.pattern);
    while (found.hitPosition != kNone) {
      hits.push_back(found.hitPosition);
      state.hitPosition = found.hitPosition;
      found = FindNextInNovel(novel.text, contents, found.selected, state, novel.pattern);
    }
    EXPECT_EQ(found.message, "查找结束！"_gbk);
    const int a = novel.At("甲abc") + 2, b = novel.At("ABC"), c = novel.At("丙abc") + 2;
    // Up from the last item starts at its heading: every earlier hit, last first.
    const std::vector<int> expected = up ? std::vector<int>{c, b, a} : std::vector<int>{a, b, c};
    EXPECT_EQ(hits, expected);
  }
  FindState fresh = Search("abc", false, false);
  fresh.hitPosition = kNone;
  EXPECT_EQ(FindNextInNovel(novel.text, contents, 0, fresh, novel.pattern).hitPosition, kNone);
}

TEST(FindInNovel, CountOccurrencesBeforeAHit) {
  const Gbk text = "aAa牡钠的a"_gbk;
  EXPECT_EQ(CountOccurrences(text, "a", 1, 100, false), 4);
  EXPECT_EQ(CountOccurrences(text, "a", 1, 100, true), 3);
  EXPECT_EQ(CountOccurrences(text, "a", 2, 3, false), 1);
  EXPECT_EQ(CountOccurrences(text, "的"_gbk, 1, 100, true), 1);
  EXPECT_EQ(CountOccurrences(text, "的"_gbk, 1, 8, true), 0);
  // A four-byte character (81 30 81 30) that `end` cuts: its "0" bytes are no occurrences.
  const Gbk fourByte =
      "\x81\x30\x81\x30"
      "0";
  EXPECT_EQ(CountOccurrences(fourByte, "0", 1, 3, true), 0);
  EXPECT_EQ(CountOccurrences(fourByte, "0", 1, 6, true), 1);
  // A part that ends before the text begins holds nothing; a begin below 1 counts from 1.
  EXPECT_EQ(CountOccurrences("abcabc", "a", -2, 0, true), 0);
  EXPECT_EQ(CountOccurrences("abcabc", "a", -2, 2, true), 1);
}

}  // namespace
}  // namespace mz
