#pragma once
// Finding the text of a contents item: the page the reader shows when the item is selected.
//
// Apart from the pages kept in the page store, an item's page is found again in the novel text by
// searching for the item's title (character-aligned, case-sensitive, first occurrence):
//   - a page of a size split (mode "按字数分", or a child of a first item "序"): record `index` of
//     the page store; position 0;
//   - "序" under "正文" (mode "直接分页"): the text before the next item's title (the whole
//     novel when the contents hold only "正文" and "序"); position: where the next item's title
//     starts;
//   - item 1 (not the last): the text before item 2's title; position: where that title starts;
//   - any other item but the last: from its own title up to the next item's title; position: where
//     its own title starts;
//   - the last item: from the last occurrence of its title to the end; position as above.
// Searches for a page start from the position of its section's title (the item's own text for a
// top-level item, its parent's text otherwise), so that equal chapter titles in different volumes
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
