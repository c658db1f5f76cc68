#pragma once
// The navigation queries of the reading view ("?Goto=Next", "?Goto=12", "?Page=2", ...) and the
// progress bar of a download, as values for the reader window to act on.

#include <optional>
#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

struct NavigationCommand {
  enum class Kind {
    PriorPage,       // goto=prior: as the tool bar's "上页(←)"
    NextPage,        // goto=next: as "下页(→)"
    Contents,        // goto=list: the contents page into "BookContent"
    GotoItem,        // goto=N: select contents item `number` and show it
    SubPage,         // page=N: show sub-page `number` of the page on display
    ContinueScroll,  // scroll=next: auto-scrolling reached the end of the page; go on into the
                     // next one (ScrollContinuation) and scroll on there
  };
  Kind kind = Kind::PriorPage;
  int number = 0;  // GotoItem, SubPage

  bool operator==(const NavigationCommand&) const = default;
};

// The commands of an address's query, in order. The address must split at "?" into exactly two
// parts (else: none); the query splits at "&" into pieces, each lower-cased (ASCII) and split at
// "=" into exactly a key and a value (else the piece is skipped). A goto value other than prior,
// next and list, and every page value, must be a number in canonical decimal form (the text of
// its own value: "7" qualifies, "07", "+7" and "7a" do not); a page number is also at least 1
// (sub-pages are counted from 1). "scroll" takes only the value next. Other keys and values are
// skipped.
// ".../View.htm?Goto=Next&GOTO=next" -> {NextPage, NextPage}.
[[nodiscard]] std::vector<NavigationCommand> ParseNavigationQuery(std::string_view address);

// Where auto-scrolling goes on from the end of the page on display: the next sub-page of an
// over-long page, else the next contents item, else nowhere (the novel's last page: it stops
// without a message). `selected` is the item on display of `itemCount`; `subPage` is the sub-page
// state (AppState.novel.subPage: 0 right after the first display, which shows sub-page 1) and
// `subPagesOfItem` the sub-pages stored for the item (PageStore::SubPageCount(selected): 0 for a
// page shown whole, whatever a page shown before left in the sub-page state).
struct ScrollContinuation {
  enum class Kind { SubPage, Item, End };
  Kind kind = Kind::End;
  int number = 0;  // the sub-page or the item to show
  bool operator==(const ScrollContinuation&) const = default;
};
[[nodiscard]] ScrollContinuation NextAfterScroll(int selected, int itemCount, int subPage,
                                                 int subPagesOfItem);

// The progress bar's position for a progress event: current * 100 / maximum in floating point;
// 0 when that is 0 within 1e-7 (0 / 0 included); its integer part when it is above 1e-7 and at
// most 100 + 1e-7; otherwise nullopt, the bar staying as it is (negative, above 100, or a
// positive current with maximum 0).
[[nodiscard]] std::optional<int> ProgressBarValue(long long current, long long maximum);

}  // namespace mz
