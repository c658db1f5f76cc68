/*
 * Exercises the page store, whose records hold a title, a slice of the novel and an item index.
 * Slices are only offset and length, so lookups that return text need the novel passed in again.
 * Long pages are split into sub-pages, found by item and a number from 1.
 */
#include "core/pagination/page_store.h"

#include <gtest/gtest.h>

#include <string>

namespace mz {
namespace {

TEST(PageStore, RecordsAreNumberedFromOne) {
  PageStore store;
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.Record(1), nullptr);
  EXPECT_EQ(store.Append({"a", {0, 1}, 0}), 1);
  EXPECT_EQ(store.Append({"b", {1, 2}, 0}), 2);
  ASSERT_NE(store.Record(2), nullptr);
  EXPECT_EQ(store.Record(2)->title, "b");
  EXPECT_EQ(store.Record(0), nullptr);
  EXPECT_EQ(store.Record(3), nullptr);
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
}

TEST(PageStore, SubPagesAreStoredOncePerItemAsSlicesOfTheNovel) {
  const std::string novel = "head\r\nAAAA\r\nBBBB\r\nCC";
  // The slice is 16 bytes and splits into 6, 6 and 4: with size 4, the line break leading each
  // piece does not count towards the size.
  const TextSlice page{4, novel.size() - 4};  // "\r\nAAAA\r\nBBBB\r\nCC"
  PageStore store;
  store.Append({"first", {0, 4}, 0});
  EXPECT_EQ(store.SplitLongPage(novel, page, 4, 7), 3);
  // One appended record plus three sub-pages.
  EXPECT_EQ(store.Count(), 4);
  EXPECT_EQ(store.SubPageCount(7), 3);
  EXPECT_EQ(store.SubPageCount(8), 0);
  // Displaying the page again reuses the stored sub-pages.
  EXPECT_EQ(store.SplitLongPage(novel, page, 4, 7), 3);
  EXPECT_EQ(store.Count(), 4);

  const PageRecord* second = store.FindSubPage(7, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->title, "2");
  EXPECT_EQ(second->index, 7);
  EXPECT_EQ(second->content.In(novel), "\r\nBBBB");
  EXPECT_EQ(store.SubPageText(novel, 7, 1), "\r\nAAAA");
  EXPECT_EQ(store.SubPageText(novel, 7, 3), "\r\nCC");
  EXPECT_EQ(store.SubPageText(novel, 7, 4), std::nullopt);
  EXPECT_EQ(store.SubPageText(novel, 7, 0), std::nullopt);
  EXPECT_EQ(store.FindSubPage(6, 1), nullptr);

  // Another page for the same item replaces its sub-pages in lookups.
  EXPECT_EQ(store.SplitLongPage(novel, {0, 10}, 4, 7), 2);
  // Bytes 0 to 9 are "head\r\nAAAA", which gives two pieces; the old third sub-page must no longer
  // be found.
  EXPECT_EQ(store.SubPageText(novel, 7, 1), "head");
  EXPECT_EQ(store.SubPageText(novel, 7, 3), std::nullopt);
}

TEST(TextSlice, IsClampedToTheText) {
  // Only 2 bytes remain after offset 2, so length 10 shrinks to 2; an offset past the end gives
  // empty text.
  EXPECT_EQ((TextSlice{2, 10}).In("abcd"), "cd");
  EXPECT_EQ((TextSlice{9, 1}).In("abcd"), "");
}

}  // namespace
}  // namespace mz
