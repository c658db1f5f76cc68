#pragma once
// The whole-novel find: the next (or previous) occurrence of a text or a regular expression in the
// novel, the contents item that shows the page holding it, and the continued search of
// "查找下一个" (F3).
//
// Positions are 1-based GBK byte positions in the novel text, -1 for none. A text is found
// character-aligned (core/text/gbk.h), ignoring case folding ASCII letters only; a regular
// expression as core/find/find_search.h says.
//
// The search starts where the chosen contents item begins (FindStartPosition). A search down
// finds the first occurrence at or after the start; a search up the last one that begins at or
// before it. The page holding a hit is the page of the contents item that holds the hit's first
// byte, as the reader shows the items' pages (PageFinder): found from the places of the pages,
// never by their titles, so a hit inside a chapter heading shows that chapter, and of several
// chapters with the same title the one that holds the hit is chosen.

#include <string_view>
#include <vector>

#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

// The hand-over record between the find dialog and the search (AppState.find), zero-filled at
// start.
struct FindState {
  int wholeNovel = 0;      // 1 when "全文查找" was chosen, 0 for the current page
  Gbk text;                // the text to find; emptied each time the find dialog opens
  int hitPosition = 0;     // the last hit in the novel text, -1 when the last search found none
  bool matchCase = false;  // "区分大小写"
  bool searchUp = false;   // "向上"
  bool regex = false;      // "正则表达式": `text` is a regular expression
};

// The start of a search from contents item `selected` of `count` items: the item before it when
// searching down from an item past the second (so that a hit on the previous page is found), the
// item after it when searching up from an item before the last, else the item itself. Its position
// is its heading position when pagination recorded one; otherwise the first case-sensitive
// occurrence of its text in the novel. -1 when the text does not occur (or there is no such item):
// the search then starts at the beginning (down) or at the end (up).
[[nodiscard]] int FindStartPosition(std::string_view novelText, const PageTable& contents,
                                    int selected, bool searchUp);

// The outcome of a whole-novel search.
struct NovelFind {
  int hitPosition = -1;  // the hit, -1 when there is none
  int hitLength = 0;     // its GBK bytes (for a regular expression, those of the match)
  // The items to select in turn: the item whose page holds the hit. Empty: the selection does not
  // change (no page holds the hit).
  std::vector<int> selections;
  int selected = -1;  // the item selected afterwards
  // What the window shows (flags 64, title "提示") when there is no hit: "查找结束！", or, for a
  // regular expression that cannot be searched with or stopped at its limits, the reason
  // (FindQueryError, "正则表达式过于复杂，查找已停止"); "" when there is a hit.
  Gbk message;
};

// FindInNovel: searches `state.text` from the start of item `selected` (FindStartPosition), in
// the direction and case rule of `state`, and finds the page of the hit among the pages of
// `contents` as paginated in `mode` with the page store `store`. `state.text` must not be empty.
[[nodiscard]] NovelFind FindInNovel(std::string_view novelText, const PageTable& contents,
                                    const PageStore& store, std::string_view mode, int selected,
                                    const FindState& state);

// "查找下一个": the same search continued from the last hit `state.hitPosition`: down from the
// character after it, up from the one before it. Without a last hit (-1 or 0) nothing is found.
[[nodiscard]] NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents,
                                        const PageStore& store, std::string_view mode, int selected,
                                        const FindState& state);

// The same for a caller without the page store: the pages are those of the items' headings (a
// page of a size split, which only the store knows, holds no hit). `pagePattern` is not used any
// more: pages are found by their places.
[[nodiscard]] NovelFind FindInNovel(std::string_view novelText, const PageTable& contents,
                                    int selected, const FindState& state,
                                    std::string_view pagePattern);
[[nodiscard]] NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents,
                                        int selected, const FindState& state,
                                        std::string_view pagePattern);

// The number of occurrences of `text` that begin in the part of the novel from `begin` up to but
// not including `end` (1-based), by the case rule of `matchCase`: which mark of a page a hit is.
[[nodiscard]] int CountOccurrences(std::string_view novelText, std::string_view text, int begin,
                                   int end, bool matchCase);

}  // namespace mz
