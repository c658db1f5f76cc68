#include "core/bookmarks/bookmarks.h"

#include <gtest/gtest.h>

#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// Slots from captions: "" is an empty, hidden slot; "-" a hidden slot that keeps no caption either
// but stands for a stale one; anything else a bookmark.
BookmarkSlots Slots(std::initializer_list<const char*> captions) {
  BookmarkSlots slots;
  std::size_t n = 0;
  for (const char* caption : captions) {
    if (*caption != '\0' && *caption != '-') slots[n] = {caption, true, true};
    ++n;
  }
  return slots;
}

std::vector<Gbk> Captions(const BookmarkSlots& slots) {
  std::vector<Gbk> out;
  for (const BookmarkSlot& slot : slots) {
    out.push_back(slot.visible ? slot.caption
                               : (slot.caption.empty() ? "" : "hidden:" + slot.caption));
  }
  return out;
}

TEST(BookmarkText, IndexSeparatorAndParts) {
  EXPECT_EQ(FormatBookmarkIndex(12, 5), "00012");
  EXPECT_EQ(FormatBookmarkIndex(0, 5), "00000");
  EXPECT_EQ(FormatBookmarkIndex(99999, 5), "99999");
  EXPECT_EQ(FormatBookmarkIndex(123456, 5), "IIIII");
  EXPECT_EQ(FormatBookmarkIndex(7, 2), "07");
  EXPECT_EQ(MakeBookmarkText(12, "第三章 归来"_gbk), "00012 \xA1\xF9 " + "第三章 归来"_gbk);

  struct Case {
    const char* name;
    Gbk text;
    std::optional<BookmarkTarget> expected;
  };
  const Case cases[] = {
      {"a bookmark", "00012 ※ 第三章"_gbk, BookmarkTarget{12, "第三章"_gbk}},
      {"five letters I", "IIIII ※ 第三章"_gbk, BookmarkTarget{0, "第三章"_gbk}},
      {"empty item text", "00003 ※ "_gbk, BookmarkTarget{3, ""}},
      {"no separator", "00012 第三章"_gbk, std::nullopt},
      // The first separator ends the index piece; a heading may hold the mark itself.
      {"a separator in the item text", "00012 ※ 第 ※ 三章"_gbk,
       BookmarkTarget{12, "第 ※ 三章"_gbk}},
      {"placeholder", "还没有书签"_gbk, std::nullopt},
      {"empty", "", std::nullopt},
      // 〃 (A1 E5) then F9 20: the reference mark's bytes inside other characters are no separator.
      {"misaligned bytes", "1 \xA1\xE5\xF9 x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseBookmarkText(c.text), c.expected);
  }
}

TEST(Bookmarks, RebuildKeepsGapsAndTrims) {
  using Stored = std::array<Gbk, kBookmarkSlots>;
  EXPECT_EQ(RebuildBookmarkSlots(std::nullopt), PlaceholderSlots());
  EXPECT_EQ(RebuildBookmarkSlots(Stored{}), PlaceholderSlots());
  EXPECT_EQ(RebuildBookmarkSlots(Stored{" ", "　"_gbk}), PlaceholderSlots());
  const BookmarkSlot placeholder = PlaceholderSlots()[0];
  EXPECT_EQ(placeholder, (BookmarkSlot{"还没有书签"_gbk, true, false}));

  // A value under key 3 with key 1 empty: slot 2 shown, slot 0 hidden; spaces of both kinds go.
  const BookmarkSlots slots = RebuildBookmarkSlots(Stored{"", "  b", "　c 　"_gbk, "", "e"});
  EXPECT_EQ(Captions(slots), (std::vector<Gbk>{"", "b", "c", "", "e", "", "", "", "", ""}));
  EXPECT_FALSE(slots[0].visible || slots[0].enabled);
  EXPECT_TRUE(slots[2].visible && slots[2].enabled);
}

TEST(Bookmarks, AddMovesToTopOrInsertsAtTop) {
  struct Case {
    const char* name;
    BookmarkSlots before;
    const char* text;
    std::vector<Gbk> after;
    std::vector<BookmarkWrite> writes;
  };
  const Gbk placeholderText = "还没有书签"_gbk;
  const Case cases[] = {
      {"the first replaces the placeholder",
       PlaceholderSlots(),
       "a",
       {"a", "", "", "", "", "", "", "", "", ""},
       {{1, "a"}}},
      {"new goes on top",
       Slots({"a", "b"}),
       "c",
       {"c", "a", "b", "", "", "", "", "", "", ""},
       {{3, "b"}, {2, "a"}, {1, "c"}}},
      {"the eleventh drops the oldest",
       Slots({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}),
       "new",
       {"new", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       {{10, "9"},
        {9, "8"},
        {8, "7"},
        {7, "6"},
        {6, "5"},
        {5, "4"},
        {4, "3"},
        {3, "2"},
        {2, "1"},
        {1, "new"}}},
      {"already there: newer ones move down, older ones stay",
       Slots({"a", "b", "c", "d"}),
       "c",
       {"c", "a", "b", "d", "", "", "", "", "", ""},
       {{3, "b"}, {2, "a"}, {1, "c"}}},
      {"already on top",
       Slots({"a", "b"}),
       "a",
       {"a", "b", "", "", "", "", "", "", "", ""},
       {{1, "a"}}},
      {"case counts",
       Slots({"a"}),
       "A",
       {"A", "a", "", "", "", "", "", "", "", ""},
       {{2, "a"}, {1, "A"}}},
      // The list moves down whole, the gap with it: nothing is shown twice.
      {"a gap moves down when inserting",
       Slots({"a", "-", "c"}),
       "n",
       {"n", "a", "", "c", "", "", "", "", "", ""},
       {{4, "c"}, {3, ""}, {2, "a"}, {1, "n"}}},
      // Moving to the top carries the gap along instead of showing an empty item.
      {"a gap moves with the list",
       Slots({"a", "-", "t"}),
       "t",
       {"t", "a", "", "", "", "", "", "", "", ""},
       {{3, ""}, {2, "a"}, {1, "t"}}},
      {"first bookmark into an empty slot 0 with a later one",
       Slots({"", "", "c"}),
       "n",
       {"n", "", "c", "", "", "", "", "", "", ""},
       {{1, "n"}}},
      // A free slot 0 takes only a new bookmark: one held further down moves up, never shown twice.
      {"held further down with a free slot 0",
       Slots({"", "b", "t"}),
       "t",
       {"t", "", "b", "", "", "", "", "", "", ""},
       {{3, "b"}, {2, ""}, {1, "t"}}},
      {"a stored value that reads like the placeholder is a bookmark",
       Slots({placeholderText.c_str()}),
       "n",
       {"n", placeholderText, "", "", "", "", "", "", "", ""},
       {{2, placeholderText}, {1, "n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookmarkSlots slots = c.before;
    EXPECT_EQ(AddBookmark(slots, c.text), c.writes);
    EXPECT_EQ(Captions(slots), c.after);
    for (const BookmarkSlot& slot : slots) EXPECT_EQ(slot.visible, slot.enabled);
  }
}

TEST(Bookmarks, OpenSelectsOrReportsStale) {
  PageTable contents;
  contents.Add(-1, "正文"_gbk, kIconSection);
  contents.Add(0, "第一章 山"_gbk, kIconPage);
  contents.Add(0, "第二章 海"_gbk, kIconPage);
  contents.Add(0, "第三章 ※ 林"_gbk, kIconPage);
  struct Case {
    const char* name;
    Gbk caption;
    BookmarkOpening::Kind kind;
    int index;
  };
  using Kind = BookmarkOpening::Kind;
  const Case cases[] = {
      {"the item still has the text", MakeBookmarkText(2, "第二章 海"_gbk), Kind::Select, 2},
      {"item 0", MakeBookmarkText(0, "正文"_gbk), Kind::Select, 0},
      {"a heading that holds the mark", MakeBookmarkText(3, "第三章 ※ 林"_gbk), Kind::Select, 3},
      {"paginated differently", MakeBookmarkText(1, "第二章 海"_gbk), Kind::Stale, -1},
      {"five letters I compare with item 0", "IIIII ※ 第九章"_gbk, Kind::Stale, -1},
      {"beyond the contents, empty text", "00009 ※ "_gbk, Kind::Stale, -1},
      {"no bookmark text", "garbage", Kind::Nothing, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookmarkSlots slots = Slots({"x"});
    slots[1] = {c.caption, true, true};
    const BookmarkOpening opening = OpenBookmark(slots, 1, contents);
    EXPECT_EQ(opening.kind, c.kind);
    EXPECT_EQ(opening.index, c.index);
    if (c.kind == Kind::Stale) {
      EXPECT_EQ(opening.message, "书签“"_gbk + c.caption + "”错误！"_gbk);
      EXPECT_EQ(slots[1], BookmarkSlot{});
    } else {
      EXPECT_EQ(opening.message, "");
      EXPECT_EQ(slots[1].caption, c.caption);
    }
    EXPECT_EQ(slots[0].caption, "x");
  }
  BookmarkSlots slots = PlaceholderSlots();
  EXPECT_EQ(OpenBookmark(slots, 0, contents).kind, Kind::Nothing);
  EXPECT_EQ(OpenBookmark(slots, 10, contents).kind, Kind::Nothing);
}

// A bookmark's place inside its page moves with it through every operation; the text stays as
// it was, so files without places open with every bookmark at the top of its page.
TEST(Bookmarks, PlacesMoveWithTheirBookmarks) {
  using Stored = std::array<Gbk, kBookmarkSlots>;
  BookmarkSlots slots = RebuildBookmarkSlots(Stored{"a", "", "c"}, {40, 9, 300});
  EXPECT_EQ(slots[0].offset, 40);
  EXPECT_EQ(slots[1], BookmarkSlot{});  // an empty key keeps no place
  EXPECT_EQ(slots[2].offset, 300);
  EXPECT_EQ(RebuildBookmarkSlots(Stored{"a"})[0].offset, 0);

  EXPECT_EQ(AddBookmark(slots, "n", 55),
            (std::vector<BookmarkWrite>{{4, "c", 300}, {3, ""}, {2, "a", 40}, {1, "n", 55}}));
  // Held already: it moves up and takes the new place.
  EXPECT_EQ(AddBookmark(slots, "c", 12),
            (std::vector<BookmarkWrite>{{4, "", 0}, {3, "a", 40}, {2, "n", 55}, {1, "c", 12}}));
  EXPECT_EQ(AddBookmark(slots, "c", -3), (std::vector<BookmarkWrite>{{1, "c", 0}}));

  PageTable contents;
  contents.Add(-1, "正文"_gbk, kIconSection);
  contents.Add(0, "第一章 山"_gbk, kIconPage);
  BookmarkSlots opened = Slots({""});
  (void)AddBookmark(opened, MakeBookmarkText(1, "第一章 山"_gbk), 640);
  const BookmarkOpening opening = OpenBookmark(opened, 0, contents);
  EXPECT_EQ(opening.kind, BookmarkOpening::Kind::Select);
  EXPECT_EQ(opening.offset, 640);

  // The list of the settings window keeps each bookmark's place by its text.
  BookmarkSlots listed = RebuildBookmarkSlots(Stored{"a", "b", "c"}, {1, 2, 3});
  const BookmarkList list{true, {"c", "a", "new"}};
  const std::vector<BookmarkWrite> writes = SaveBookmarkList(list, listed);
  EXPECT_EQ(std::vector<BookmarkWrite>(writes.end() - 3, writes.end()),
            (std::vector<BookmarkWrite>{{1, "c", 3}, {2, "a", 1}, {3, "new", 0}}));
  EXPECT_EQ(listed[1].offset, 1);
}

TEST(BookmarkTab, FillDetailsEditAndSave) {
  PageTable contents;
  contents.Add(-1, "第一卷 山"_gbk, kIconSection);
  contents.Add(0, "第一章 石"_gbk, kIconPage);
  const Gbk inVolume = MakeBookmarkText(1, "第一章 石"_gbk);
  const Gbk topLevel = MakeBookmarkText(0, "第一卷 山"_gbk);

  // No novel open: empty and disabled; the placeholder is never listed.
  EXPECT_EQ(FillBookmarkList(Slots({"a"}), false).items, std::vector<Gbk>{});
  EXPECT_FALSE(FillBookmarkList(Slots({"a"}), false).enabled);
  EXPECT_EQ(FillBookmarkList(PlaceholderSlots(), true).items, std::vector<Gbk>{});
  BookmarkList list = FillBookmarkList(Slots({inVolume.c_str(), "-", topLevel.c_str(), "x"}), true);
  EXPECT_TRUE(list.enabled);
  EXPECT_EQ(list.items, (std::vector<Gbk>{inVolume, topLevel, "x"}));

  struct DetailCase {
    const char* name;
    Gbk item;
    bool ok;
    Gbk volume;
    Gbk section;
  };
  const DetailCase details[] = {
      {"the volume of a chapter", inVolume, true, "第一卷 山"_gbk, "第一章 石"_gbk},
      {"a top-level item shows its own text", topLevel, true, "第一卷 山"_gbk, "第一卷 山"_gbk},
      {"no bookmark text", "x", false, "", ""},
  };
  for (const DetailCase& c : details) {
    SCOPED_TRACE(c.name);
    const BookmarkDetails shown = ShowBookmarkDetails(c.item, contents);
    EXPECT_EQ(shown.ok, c.ok);
    EXPECT_EQ(shown.volumeName, c.volume);
    EXPECT_EQ(shown.sectionName, c.section);
    EXPECT_EQ(shown.message, c.ok ? Gbk() : "错误的书签内容！"_gbk);
  }

  DeleteSelectedBookmark(list, -1);
  DeleteSelectedBookmark(list, 3);
  EXPECT_EQ(list.items.size(), 3u);
  DeleteSelectedBookmark(list, 1);
  EXPECT_EQ(list.items, (std::vector<Gbk>{inVolume, "x"}));

  // Saving rewrites the section: keys 1..10 deleted, then the list in order.
  BookmarkSlots slots = Slots({"old1", "old2", "old3"});
  std::vector<BookmarkWrite> expected;
  for (int n = 1; n <= 10; ++n) expected.push_back({n, std::nullopt});
  expected.push_back({1, inVolume});
  expected.push_back({2, "x"});
  EXPECT_EQ(SaveBookmarkList(list, slots), expected);
  EXPECT_EQ(Captions(slots), (std::vector<Gbk>{inVolume, "x", "", "", "", "", "", "", "", ""}));

  // Deleting every entry and saving deletes all keys and restores the placeholder.
  ClearBookmarkList(list);
  EXPECT_EQ(SaveBookmarkList(list, slots).size(), 10u);
  EXPECT_EQ(slots, PlaceholderSlots());
}

// The bookmarks in a settings file that another reader changes between the operations of this one:
// each operation applies to what the file holds at that moment and returns it.
TEST(BookmarksInTheFile, OperationsApplyToWhatTheFileHoldsNow) {
  testing::TempFolder folder;
  const NovelConfig novel(folder.File("a.mzcfg"));
  EXPECT_EQ(ReadBookmarkSlots(novel), PlaceholderSlots());

  StoredBookmarks stored = AddBookmarkToFile(novel, "mine1");
  ASSERT_TRUE(stored.result) << stored.result.error;
  EXPECT_EQ(stored.result.path, novel.path());
  EXPECT_EQ(Captions(stored.held), Captions(Slots({"mine1"})));
  // The other reader adds one: this reader's next bookmark goes on top of it, not over it.
  ASSERT_TRUE(AddBookmarkToFile(novel, "theirs").result);
  stored = AddBookmarkToFile(novel, "mine2");
  EXPECT_EQ(Captions(stored.held), Captions(Slots({"mine2", "theirs", "mine1"})));
  EXPECT_EQ(stored.held, ReadBookmarkSlots(novel));

  // The tab showed the three; the user deletes "mine1"; meanwhile the other reader adds one.
  const BookmarkSlots shown = stored.held;
  BookmarkList list = FillBookmarkList(shown, true);
  DeleteSelectedBookmark(list, 2);
  ASSERT_TRUE(AddBookmarkToFile(novel, "theirs2").result);
  stored = SaveBookmarkListToFile(novel, list, shown);
  ASSERT_TRUE(stored.result);
  EXPECT_EQ(Captions(stored.held), Captions(Slots({"theirs2", "mine2", "theirs"})));
  EXPECT_EQ(novel.Bookmarks()[2], "theirs");
  EXPECT_EQ(novel.Bookmarks()[3], "");

  // Without changes elsewhere, the tab's OK is SaveBookmarkList of the list.
  list = FillBookmarkList(stored.held, true);
  DeleteSelectedBookmark(list, 0);
  BookmarkSlots expected = stored.held;
  (void)SaveBookmarkList(list, expected);
  EXPECT_EQ(SaveBookmarkListToFile(novel, list, stored.held).held, expected);
  ClearBookmarkList(list);
  EXPECT_EQ(SaveBookmarkListToFile(novel, list, expected).held, PlaceholderSlots());

  // A bookmark found stale is hidden in the window and stays in the file; the tab does not list
  // it, so its OK drops it, as SaveBookmarkList does.
  ASSERT_TRUE(AddBookmarkToFile(novel, MakeBookmarkText(0, "gone")).result);
  stored = AddBookmarkToFile(novel, "kept");
  PageTable contents;
  contents.Add(-1, "第一章"_gbk, kIconPage);
  ASSERT_EQ(OpenBookmark(stored.held, 1, contents).kind, BookmarkOpening::Kind::Stale);
  list = FillBookmarkList(stored.held, true);
  EXPECT_EQ(Captions(SaveBookmarkListToFile(novel, list, stored.held).held),
            Captions(Slots({"kept"})));
  EXPECT_EQ(novel.Bookmarks()[1], "");
}

// A write that fails shows nothing that the file does not hold, and says where and why.
// Under the file's lock the places come with the bookmarks: a bookmark moved down by another one
// keeps its place, and the list of the settings window keeps each bookmark's.
TEST(BookmarksInTheFile, PlacesMoveWithTheirBookmarks) {
  testing::TempFolder folder;
  const NovelConfig novel(folder.File("a.mzcfg"));
  ASSERT_TRUE(AddBookmarkToFile(novel, "a", 40).result);
  // The other reader's bookmark, at the top of its page.
  const StoredBookmarks stored = AddBookmarkToFile(novel, "b");
  ASSERT_TRUE(stored.result);
  EXPECT_EQ(folder.Read("a.mzcfg"), "[书签]\r\n书签1=b\r\n书签2=a\r\n书签2页内位置=40\r\n"_gbk);
  EXPECT_EQ(stored.held[1].offset, 40);
  EXPECT_EQ(ReadBookmarkSlots(novel), stored.held);

  const BookmarkList list{true, {"a"}};
  ASSERT_TRUE(SaveBookmarkListToFile(novel, list, stored.held).result);
  EXPECT_EQ(folder.Read("a.mzcfg"), "[书签]\r\n书签1=a\r\n书签1页内位置=40\r\n"_gbk);
}

TEST(BookmarksInTheFile, AFailedWriteReturnsTheFileAsItIs) {
  testing::TempFolder folder;
  const NovelConfig novel(folder.File("a.mzcfg"));
  ASSERT_TRUE(AddBookmarkToFile(novel, "kept").result);
  SetWriteFaultForTesting(3);  // the disk is full
  const StoredBookmarks full = AddBookmarkToFile(novel, "lost");
  SetWriteFaultForTesting(std::nullopt);
  EXPECT_FALSE(full.result);
  EXPECT_EQ(full.result.path, novel.path());
  EXPECT_EQ(FailureReason(full.result), "磁盘空间不足");
  EXPECT_EQ(Captions(full.held), Captions(Slots({"kept"})));

  const StoredBookmarks lineBreak = AddBookmarkToFile(novel, "a\r\n[设定]"_gbk);
  EXPECT_EQ(lineBreak.result.code, kLineBreakRefused);
  EXPECT_EQ(Captions(lineBreak.held), Captions(Slots({"kept"})));
  EXPECT_EQ(folder.Read("a.mzcfg"), "[书签]\r\n书签1=kept\r\n"_gbk);
}

}  // namespace
}  // namespace mz
