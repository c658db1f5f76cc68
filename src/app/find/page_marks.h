#pragma once
// The marks of a search in the page on display: every occurrence of the searched text in the
// text of the page's body is wrapped in <B style='COLOR: #ffff66; BACKGROUND-COLOR: #ff0000'>
// (yellow on red). Letters compare without regard to case (each character lowered on its own);
// the marked text keeps its own case. An occurrence may run across elements of the page (each of
// its pieces gets a mark of its own), never across a line or block break. The marks are made with
// DOM calls around the page's own text nodes; the searched text reaches the script as a JSON
// string and never becomes markup, so a search for "<b>" or "&amp;" marks those characters.
// Scripts, styles and hidden elements are not searched. The page keeps the marks of its last
// search, so marking the same text again marks nothing twice.

#include <QString>

namespace mz {

enum class MarkAction {
  Mark,           // mark (result: the number of occurrences; -1 when the page has no body)
  MarkAndScroll,  // mark, then scroll occurrence `index` of the page text ("BookContent") into view
  Step,           // scroll to the mark after the last one scrolled to (marking first when the page
                  // has no marks of this text); result 1, or 0 when there is no further mark
};

// The script for the reading view (run in the application's own script world).
[[nodiscard]] QString PageMarksScript(const QString& text, MarkAction action, int index = -1);

}  // namespace mz
