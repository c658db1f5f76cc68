#pragma once
// Finding the text of a contents item: the page the reader shows when the item is selected.
//
// Apart from the pages kept in the page store, an item's page runs between heading positions in
// the novel text. An item's heading position is where its own heading match stands, when pagination
// recorded one (every chapter and volume item); for an item without one it is where the item's
// title is found (character-aligned, case-sensitive, first occurrence). So a contents list at the
// top of a novel, which repeats the chapter titles, never catches the chapters' pages.
//   - a page of a size split (mode "按字数分", or a child of a first item "序"): record `index` of
//     the page store; position 0;
//   - "序" under "正文" (mode "直接分页"): the text before the next item's heading (the whole
//     novel when the contents hold only "正文" and "序"); position: where that heading starts;
//   - item 1 (not the last): the text before item 2's heading; position: where that heading starts;
//   - any other item but the last: from its own heading up to the next item's heading; position:
//     where its own heading starts. A next item recorded before this one (a volume placed at an
//     earlier occurrence of its title) is found by its title after this heading instead;
//   - the last item: from its own heading to the end (for an item without a recorded position,
//     from the last occurrence of its title); position as above.
// Title searches for a page start from the position of its section's title (the item's own text for
// a top-level item, its parent's text otherwise), so that equal chapter titles in different volumes
// stay apart; in mode "直接分页" they start at the beginning of the novel.
//
// A title that is not found gives an empty page (the reader shows "无内容！" for it) with position
// 0; it is still `found`.

#include <string_view>

#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

struct PageLocation {
  bool found = false;         // false: `index` is not an item that has a page (below 1 or beyond)
  Gbk title;                  // the page title: the record's title, "序", or the item's text
  std::string_view pageText;  // the page within the novel text (or empty); valid while it lives
  TextSlice slice;            // where pageText lies in the novel text
  int position = 0;           // for the progress figure: a 1-based position in the novel, or 0
};

// The page of contents item `index` of `table`, paginated from `novelText` in pagination `mode`
// (the mode in force, "按字数分", "直接分页" or "支持分卷"), with the stored pages of `store`.
[[nodiscard]] PageLocation LocatePageText(std::string_view novelText, const PageTable& table,
                                          const PageStore& store, std::string_view mode, int index);

}  // namespace mz
