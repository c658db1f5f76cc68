#pragma once
// The scripts of reading aloud in the page on display (run in the application's own script world
// by PageView::RunPageScript). They work on the text of "BookName" and "BookContent" as the page
// holds it: the text nodes in document order, each no-break space read as a space, places counted
// in UTF-16 code units (core/listening/shown_text.h gives the same places for the page's text).
//
// The mark of the sentence being read wraps its text in <span data-mz-reading> elements with a
// translucent amber background and underline, which reads on the day colours and on the night
// palette alike and keeps the text's own colour; only one sentence is marked at a time. The texts
// reach the scripts as JSON and never become markup.

#include <QString>

namespace mz::listening_script {

// What to mark: the page title ("BookName" whole), or `length` units of "BookContent" from
// `start`, expected to read `text`. Where the page does not read `text` there (it was composed
// with other options than the reading), the occurrence of `text` nearest to `start` is marked.
struct Mark {
  bool title = false;
  int start = 0;
  int length = 0;
  QString text;
};

// Marks `mark` (the mark before it goes) and scrolls it into view when it is not in view. Result:
// null when nothing was marked; {"title": true} for the title; else {"start": UNIT, "at": AT,
// "characters": N}: the unit where it was marked, and its place as the page names places
// (core/display/reading_position.h): the data-at of its shown line (-1 when it lies in none) and
// the characters (code points) of that line's text before it.
[[nodiscard]] QString MarkScript(const Mark& mark);
// Removes the mark. Result: null.
[[nodiscard]] QString UnmarkScript();
// Where reading starts in the page: the start of the selection when there is one in "BookName" or
// "BookContent", else the first character in view. Result: null when the page has no
// "BookContent"; -1 for the title; else {"unit": UNIT, "text": the 16 units from there}, UNIT the
// length of the text for a page scrolled past its end.
[[nodiscard]] QString StartPlaceScript();

}  // namespace mz::listening_script
