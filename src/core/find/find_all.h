#pragma once
// "查找全部": every hit of a whole-novel find, each with the contents item whose page holds it, for
// the list beside the page, and the text around a hit that a row of the list shows.
//
// The list is built as the search goes: FindAllInNovel hands the hits over in batches, in novel
// order, and never keeps them; the window stores them (12 bytes a hit: a million hits take
// 12 MB) and asks for the text of a row only when it shows it (MakeHitContext), so the list is
// fast with any number of hits. The count is exact: every hit is handed over once, and the hits
// of a list do not overlap. Positions decide everything: a hit belongs to the page that holds its
// first byte (PageFinder), whatever the titles of the pages.

#include <cstddef>
#include <functional>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/display/conversion.h"
#include "core/find/find_search.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

struct FoundHit {
  int position = 0;  // 1-based GBK position of the hit in the novel text
  int length = 0;    // GBK bytes, at least 1
  int item = -1;     // the contents item whose page holds the hit; -1 for none (PageFinder)
  friend bool operator==(const FoundHit&, const FoundHit&) = default;
};

struct FindAllResult {
  FindAllStatus status = FindAllStatus::Done;
  std::size_t count = 0;  // the hits handed over: with Done, every hit of the novel
  // What the window says: the reason for Refused and Stopped (FindSearch::error()), "查找结束！"
  // (flags 64, title "提示") for Done without a hit, "" otherwise.
  Gbk message;
};

using TakeFoundHits = std::function<void(std::span<const FoundHit> hits)>;

// Searches the whole novel for `query` and hands every hit to `take`, in novel order, in batches
// as the search goes (the first within a few milliseconds), on the calling thread: the window
// runs it on a thread of its own and passes the batches on. `stop` is looked at between batches;
// a stopped search hands over nothing more. The pages are those of `contents` as paginated in
// `mode` with the page store `store` (see PageFinder).
[[nodiscard]] FindAllResult FindAllInNovel(std::string_view novelText, const PageTable& contents,
                                           const PageStore& store, std::string_view mode,
                                           const FindQuery& query, const TakeFoundHits& take,
                                           std::stop_token stop = {});

// A run of hits of the list that one contents item holds: hits [first, first + count). Hits come
// in novel order and the pages of the items follow each other in the novel, so the hits of an
// item stand together: one group each.
struct FoundGroup {
  int item = -1;
  std::size_t first = 0;
  std::size_t count = 0;
  friend bool operator==(const FoundGroup&, const FoundGroup&) = default;
};

// Adds the hits of a batch to the groups: `firstIndex` is the index in the list of the batch's
// first hit. A batch that goes on with the last group's item adds to that group.
void AddToGroups(std::vector<FoundGroup>& groups, std::span<const FoundHit> hits,
                 std::size_t firstIndex);

// The text a row of the list shows for a hit: up to kContextCharacters characters before and after
// it within its line, and the hit itself (at most kHitCharacters characters; a longer one ends in
// "…"). Each part is GBK text, converted as the page is (`conversion`), with every control
// character (a tab, the line end inside a hit of a regular expression) as a space; plain text:
// the window escapes it, or takes HitContextHtml.
struct HitContext {
  Gbk before;
  Gbk match;
  Gbk after;
  friend bool operator==(const HitContext&, const HitContext&) = default;
};
inline constexpr int kContextCharacters = 20;
inline constexpr int kHitCharacters = 100;

// `position`, `length`: the hit in `novelText` (as FoundHit has them).
[[nodiscard]] HitContext MakeHitContext(std::string_view novelText, int position, int length,
                                        ConversionMode conversion = ConversionMode::None);

// The row as HTML: the three parts escaped (EscapeHtmlText), the hit in bold:
// "before<b>hit</b>after".
[[nodiscard]] Gbk HitContextHtml(const HitContext& context);

}  // namespace mz
