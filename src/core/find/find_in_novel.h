#pragma once
// The whole-novel find: the next (or previous) occurrence of a text in the novel, the contents
// items that show the page holding it, and the continued search of "查找下一个" (F3).
//
// Positions are 1-based GBK byte positions in the novel text, -1 for none. Every search is
// character-aligned (core/text/gbk.h); ignoring case folds ASCII letters only.
//
// The search starts where the chosen contents item begins (FindStartPosition). A search down
// finds the first occurrence at or after the start; a search up the last one that begins at or
// before it. The page holding a hit is found with the page pattern: its last match in the novel up
// to and including the first byte of the hit is the heading of that page, and every contents item
// whose text equals that heading (in the form of a chapter item, ChapterItemText) is selected in
// turn; the last one stays selected. A pattern that finds no heading there leaves the selection as
// it is.

#include <string_view>
#include <vector>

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
  // The items to select in turn (each equal to the heading of the hit's page, in index order); the
  // last one stays selected. Empty: the selection does not change.
  std::vector<int> selections;
  int selected = -1;  // the item selected afterwards
  Gbk message;  // "查找结束！" (flags 64, title "提示") when there is no hit; "" otherwise
};

// FindInNovel: searches `state.text` from the start of item `selected` (FindStartPosition), in
// the direction and case rule of `state`, and finds the page of the hit with `pagePattern` (a
// stored page pattern; one that does not compile finds no heading). `state.text` must not be empty.
[[nodiscard]] NovelFind FindInNovel(std::string_view novelText, const PageTable& contents,
                                    int selected, const FindState& state,
                                    std::string_view pagePattern);

// "查找下一个": the same search continued from the last hit `state.hitPosition`: down from the
// character after it, up from the one before it. Without a last hit (-1 or 0) nothing is found.
[[nodiscard]] NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents,
                                        int selected, const FindState& state,
                                        std::string_view pagePattern);

// The number of occurrences of `text` that begin in the part of the novel from `begin` up to but
// not including `end` (1-based), by the case rule of `matchCase`: which mark of a page a hit is.
[[nodiscard]] int CountOccurrences(std::string_view novelText, std::string_view text, int begin,
                                   int end, bool matchCase);

}  // namespace mz
