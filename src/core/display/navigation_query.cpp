/*
 * Turns navigation addresses, the end of a scroll and download progress into plain values, without
 * touching any window or stored state. ParseNavigationQuery yields the commands; for
 * ContinueScroll, NextAfterScroll works out which sub-page or item follows from the counts it is
 * given. ProgressBarValue stands apart and only scales a pair of numbers.
 */
#include "core/display/navigation_query.h"

#include <cmath>

namespace mz {
namespace {

// Writing the number back and comparing rejects empty text, leading zeros, a plus sign and values
// too large for an int, whose digits can't come back unchanged.
std::optional<int> CanonicalNumber(std::string_view text) {
  const int value = ToInt(text);
  if (DecimalText(value) != text) return std::nullopt;
  return value;
}

}  // namespace

std::vector<NavigationCommand> ParseNavigationQuery(std::string_view address) {
  using Kind = NavigationCommand::Kind;
  std::vector<NavigationCommand> commands;
  const std::vector<Gbk> parts = Split(address, "?");
  if (parts.size() != 2) return commands;
  for (const Gbk& piece : Split(parts[1], "&")) {
    const std::vector<Gbk> pair = Split(AsciiLower(piece), "=");
    if (pair.size() != 2) continue;
    const Gbk& key = pair[0];
    const Gbk& value = pair[1];
    if (key == "goto") {
      if (value == "prior") {
        commands.push_back({Kind::PriorPage, 0});
      } else if (value == "next") {
        commands.push_back({Kind::NextPage, 0});
      } else if (value == "list") {
        commands.push_back({Kind::Contents, 0});
      } else if (const std::optional<int> item = CanonicalNumber(value)) {
        commands.push_back({Kind::GotoItem, *item});
      }
    } else if (key == "scroll") {
      if (value == "next") commands.push_back({Kind::ContinueScroll, 0});
    } else if (key == "page") {
      if (const std::optional<int> sub = CanonicalNumber(value); sub && *sub >= 1) {
        commands.push_back({Kind::SubPage, *sub});
      }
    }
  }
  return commands;
}

ScrollContinuation NextAfterScroll(int selected, int itemCount, int subPage, int subPagesOfItem) {
  using Kind = ScrollContinuation::Kind;
  // State 0 counts as sub-page 1, so with 3 sub-pages scrolling goes on to 2 and doesn't show 1
  // again.
  const int shown = subPage < 1 ? 1 : subPage;
  if (subPagesOfItem > 1 && shown < subPagesOfItem) return {Kind::SubPage, shown + 1};
  if (selected >= 0 && selected + 1 < itemCount) return {Kind::Item, selected + 1};
  return {Kind::End, 0};
}

std::optional<int> ProgressBarValue(long long current, long long maximum) {
  constexpr double kEpsilon = 1e-7;
  // 0 / 0 would be NaN, which fails both comparisons below and would end as nullopt instead of 0.
  if (current == 0 && maximum == 0) return 0;
  const double percent = static_cast<double>(current) * 100.0 / static_cast<double>(maximum);
  if (std::fabs(percent) <= kEpsilon) return 0;
  if (percent > kEpsilon && percent <= 100.0 + kEpsilon) return static_cast<int>(percent);
  return std::nullopt;
}

}  // namespace mz
