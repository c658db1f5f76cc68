/*
 * Checks three calculations behind moving through a novel: which commands a link's address asks
 * for, where auto scroll goes at the end of a page, and what the progress bar shows. An address
 * can yield several commands, kept in the order of its query, and parts that are not understood
 * yield none.
 */
#include "core/display/navigation_query.h"

#include <gtest/gtest.h>

namespace mz {
namespace {

using Kind = NavigationCommand::Kind;
using Commands = std::vector<NavigationCommand>;

TEST(NavigationQuery, CommandsOfAddresses) {
  // Words match in either case, but a number must be plain: no sign, leading zero, trailing letter
  // or value too big for an int. Item 0 is valid, sub-page 0 is not. In
  // "Goto=Next=1&Goto&x=1&Goto=Next" only the last part is well formed, so one command is left.
  const struct {
    const char* address;
    Commands commands;
  } cases[] = {
      {"mzbook://local/View.htm?Goto=Prior", {{Kind::PriorPage, 0}}},
      {"View.htm?Goto=Next&Goto=Next", {{Kind::NextPage, 0}, {Kind::NextPage, 0}}},
      {"View.htm?GOTO=LIST", {{Kind::Contents, 0}}},
      {"View.htm?Goto=7", {{Kind::GotoItem, 7}}},
      {"View.htm?Goto=0", {{Kind::GotoItem, 0}}},
      {"View.htm?Goto=007", {}},
      {"View.htm?Goto=7a", {}},
      {"View.htm?Goto=+7", {}},
      {"View.htm?Goto=99999999999", {}},
      {"View.htm?Page=2", {{Kind::SubPage, 2}}},
      {"View.htm?page=0", {}},
      {"View.htm?Page=02", {}},
      {"View.htm", {}},
      {"View.htm?Goto=Next?x", {}},
      {"View.htm?Goto=Next=1&Goto&x=1&Goto=Next", {{Kind::NextPage, 0}}},
      {"View.htm?", {}},
      {"View.htm?Scroll=Next", {{Kind::ContinueScroll, 0}}},
      {"View.htm?scroll=NEXT&Page=3", {{Kind::ContinueScroll, 0}, {Kind::SubPage, 3}}},
      {"View.htm?Scroll=1", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ParseNavigationQuery(c.address), c.commands);
  }
}

TEST(NavigationQuery, AutoScrollGoesOnIntoTheNextPage) {
  using Next = ScrollContinuation::Kind;
  // subPage 0 stands for the first piece, so a page in three pieces goes on to 2. With a count of
  // 0 or 1, subPage is ignored. Items count from 0, so 9 of 10 is the last.
  const struct {
    const char* name;
    int selected, itemCount, subPage, subPagesOfItem;
    ScrollContinuation next;
  } cases[] = {
      {"a plain page", 3, 10, 0, 0, {Next::Item, 4}},
      {"sub-page state left by an earlier page", 3, 10, 2, 0, {Next::Item, 4}},
      {"a long page cut into one piece", 3, 10, 0, 1, {Next::Item, 4}},
      {"first display of a long page", 3, 10, 0, 3, {Next::SubPage, 2}},
      {"its sub-page 2", 3, 10, 2, 3, {Next::SubPage, 3}},
      {"its last sub-page", 3, 10, 3, 3, {Next::Item, 4}},
      {"the last page", 9, 10, 0, 0, {Next::End, 0}},
      {"the last sub-page of the last page", 9, 10, 3, 3, {Next::End, 0}},
      {"nothing selected", -1, 10, 0, 0, {Next::End, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextAfterScroll(c.selected, c.itemCount, c.subPage, c.subPagesOfItem), c.next);
  }
}

TEST(NavigationQuery, ProgressBar) {
  // The percentage is rounded down: 1 of 3 gives 33. 0 of 0 is a valid 0, while a current value
  // outside 0 to maximum gives no value.
  const struct {
    long long current;
    long long maximum;
    std::optional<int> value;
  } cases[] = {
      {0, 0, 0},
      {0, 100, 0},
      {5, 0, std::nullopt},
      {50, 100, 50},
      {1, 3, 33},
      {100, 100, 100},
      {101, 100, std::nullopt},
      {-1, 100, std::nullopt},
      {1, 1000000000000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.maximum));
    EXPECT_EQ(ProgressBarValue(c.current, c.maximum), c.value);
  }
}

}  // namespace
}  // namespace mz
