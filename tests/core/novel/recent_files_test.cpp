/*
 * Checks the five-slot recent list in memory, with no settings file behind it. Adding and removing
 * edit the list in place and return the numbered slots to rewrite, so the cases compare both the
 * writes and the resulting captions. Loading takes five stored strings and a predicate that says
 * which paths exist. The last test is apart from the list and covers a stored position string.
 */
#include "core/novel/recent_files.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text/encoding.h"

namespace mz {
namespace {

// Takes at most five captions, since n is not checked against the list's size. An empty caption
// gives a hidden entry.
RecentList Shown(std::initializer_list<const char*> captions) {
  RecentList items;
  std::size_t n = 0;
  for (const char* caption : captions) {
    items[n].caption = caption;
    items[n].visible = *caption != '\0';
    ++n;
  }
  return items;
}

std::vector<Gbk> Captions(const RecentList& items) {
  std::vector<Gbk> out;
  for (const RecentItem& item : items) out.push_back(item.caption);
  return out;
}

TEST(RecentFiles, AddOrders) {
  struct Case {
    const char* name;
    RecentList before;
    const char* path;
    std::vector<Gbk> after;
    std::vector<RecentWrite> writes;
  };
  // Slots in the writes count from 1 and come bottom first, so each caption moves down before its
  // slot is overwritten. When c moves up from third place, b goes to 3, a to 2 and c to 1; d and e
  // are not written.
  const Case cases[] = {
      {"already first: only 历史1 rewritten",
       Shown({"a", "b", "c"}),
       "a",
       {"a", "b", "c", "", ""},
       {{1, "a"}}},
      {"third moves to the top",
       Shown({"a", "b", "c", "d", "e"}),
       "c",
       {"c", "a", "b", "d", "e"},
       {{3, "b"}, {2, "a"}, {1, "c"}}},
      {"a sixth novel drops the fifth",
       Shown({"a", "b", "c", "d", "e"}),
       "f",
       {"f", "a", "b", "c", "d"},
       {{5, "d"}, {4, "c"}, {3, "b"}, {2, "a"}, {1, "f"}}},
      {"into an empty list", Shown({}), "a", {"a", "", "", "", ""}, {{1, "a"}}},
      {"case counts",
       Shown({"/n/A.txt"}),
       "/n/a.txt",
       {"/n/a.txt", "/n/A.txt", "", "", ""},
       {{2, "/n/A.txt"}, {1, "/n/a.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecentList items = c.before;
    EXPECT_EQ(AddToRecentList(items, c.path), c.writes);
    EXPECT_EQ(Captions(items), c.after);
  }
}

TEST(RecentFiles, HiddenItemStopsTheShift) {
  // Items 1 and 3 shown, item 2 hidden (its file vanished), 4 and 5 shown.
  RecentList items = Shown({"one", "two", "three", "four", "five"});
  items[1].visible = false;
  // Slot 3 would be filled from hidden slot 2, so it is skipped and keeps "three", which slot 4
  // has also received. Slot 2 takes "one" and becomes visible, and "two" is lost.
  const auto writes = AddToRecentList(items, "new");
  EXPECT_EQ(Captions(items), (std::vector<Gbk>{"new", "one", "three", "three", "four"}));
  EXPECT_TRUE(items[1].visible);
  EXPECT_EQ(writes, (std::vector<RecentWrite>{{5, "four"}, {4, "three"}, {2, "one"}, {1, "new"}}));

  // The case of the issue: items 1 and 3 shown, the rest hidden; item 5 keeps what it had.
  RecentList sparse = Shown({"one", "two", "three", "", "old5"});
  sparse[1].visible = false;
  sparse[4].visible = false;
  (void)AddToRecentList(sparse, "new");
  EXPECT_EQ(Captions(sparse), (std::vector<Gbk>{"new", "one", "three", "three", "old5"}));
  EXPECT_FALSE(sparse[4].visible);
}

TEST(RecentFiles, MovingAnEntryKeepsVisibility) {
  RecentList items = Shown({"a", "b", "c"});
  items[1].visible = false;
  (void)AddToRecentList(items, "c");
  // Moving a listed path shifts captions through a hidden slot, unlike adding a new one. The flags
  // stay with the slots, so "a" is now hidden and "b" visible.
  EXPECT_EQ(Captions(items), (std::vector<Gbk>{"c", "a", "b", "", ""}));
  EXPECT_TRUE(items[0].visible);
  EXPECT_FALSE(items[1].visible);
  EXPECT_TRUE(items[2].visible);
}

TEST(RecentFiles, LoadTrimsAndHidesMissingFiles) {
  // The set holds trimmed paths, so the padded entries are found only if trimming comes before the
  // existence check.
  const std::set<Gbk> existing = {"/a.txt", Utf8ToGbk("/书.txt")};
  const std::array<Gbk, 5> stored = {"/a.txt  ", Utf8ToGbk("/书.txt　"), "/gone.txt", "", " "};
  const RecentList items =
      LoadRecentList(stored, [&](const Gbk& path) { return existing.count(path) > 0; });
  EXPECT_EQ(items[0], (RecentItem{"/a.txt", true}));
  EXPECT_EQ(items[1], (RecentItem{Utf8ToGbk("/书.txt"), true}));
  EXPECT_EQ(items[2], (RecentItem{"/gone.txt", false}));
  EXPECT_EQ(items[3], (RecentItem{"", false}));
  EXPECT_EQ(items[4], (RecentItem{"", false}));
}

TEST(RecentFiles, LoadTrimsOnlyWholeSpaces) {
  // "啊" is B0 A1: in "啊" + a lone A1 the last two bytes read A1 A1 but are no full-width space.
  const std::array<Gbk, 5> stored = {"/x\xB0\xA1\xA1", "/y\xB0\xA1\xA1\xA1", "", "", ""};
  // The end of the string alone cannot decide: /x ends in B0 A1 and a stray A1 and stays whole,
  // while /y ends in B0 A1 and a full A1 A1, which is removed.
  const RecentList items = LoadRecentList(stored, [](const Gbk&) { return true; });
  EXPECT_EQ(items[0].caption, "/x\xB0\xA1\xA1");
  EXPECT_EQ(items[1].caption, "/y\xB0\xA1");
}

TEST(RecentFiles, Clear) {
  RecentList items = Shown({"a", "b"});
  ClearRecentList(items);
  EXPECT_EQ(items, RecentList{});
}

TEST(RecentFiles, RemoveMovesTheLaterEntriesUp) {
  struct Case {
    RecentList before;
    int n;
    std::vector<Gbk> captions;
    std::vector<RecentWrite> writes;
  };
  RecentList hidden = Shown({"a", "b", "c"});
  hidden[2].visible = false;  // its file is gone
  // Here the writes run top down and end by blanking the slot that became free. Positions count
  // from 1, so 0 and 6 are out of range and change nothing.
  const Case cases[] = {
      {Shown({"a", "b", "c"}), 2, {"a", "c", "", "", ""}, {{2, "c"}, {3, ""}}},
      {Shown({"a", "b", "c", "d", "e"}),
       1,
       {"b", "c", "d", "e", ""},
       {{1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, ""}}},
      {Shown({"a", "b"}), 2, {"a", "", "", "", ""}, {{2, ""}}},
      {Shown({"a"}), 0, {"a", "", "", "", ""}, {}},
      {Shown({"a"}), 6, {"a", "", "", "", ""}, {}},
      {hidden, 1, {"b", "c", "", "", ""}, {{1, "b"}, {2, "c"}, {3, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    RecentList items = c.before;
    EXPECT_EQ(RemoveFromRecentList(items, c.n), c.writes);
    EXPECT_EQ(Captions(items), c.captions);
    for (const RecentItem& item : items) {
      // Each entry keeps its visibility; a free one is hidden.
      bool visible = false;
      for (const RecentItem& old : c.before)
        if (!item.caption.empty() && old.caption == item.caption) visible = old.visible;
      EXPECT_EQ(item.visible, visible);
    }
  }
}

TEST(RecentFiles, ReadingPosition) {
  struct Case {
    const char* stored;
    int count;
    int expected;
  };
  // A position is restored only from 1 to count - 1: of 10, 9 passes and 10 gives -1, and with
  // count 1 nothing passes. Leading digits suffice, so "5abc" gives 5.
  const Case cases[] = {
      {"3", 10, 3},   {"9", 10, 9}, {"10", 10, -1},  {"0", 10, -1},
      {"-2", 10, -1}, {"", 10, -1}, {"5abc", 10, 5}, {"1", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ReadingPositionToRestore(c.stored, c.count), c.expected);
  }
}

}  // namespace
}  // namespace mz
