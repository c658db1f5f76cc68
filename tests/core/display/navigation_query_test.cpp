#include "core/display/navigation_query.h"

#include <gtest/gtest.h>

namespace mz {
namespace {

using Kind = NavigationCommand::Kind;
using Commands = std::vector<NavigationCommand>;

TEST(NavigationQuery, CommandsOfAddresses) {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(ParseNavigationQuery(c.address), c.commands);
  }
}

TEST(NavigationQuery, ProgressBar) {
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
