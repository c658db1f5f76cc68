#pragma once
// The marks of a search in the page on display: a hit is wrapped in
// <B style='COLOR: #ffff66; BACKGROUND-COLOR: #ff0000'> (yellow on red), with DOM calls around the
// page's own text nodes; nothing searched for or found ever becomes markup, so a search for "<b>"
// or "&amp;" marks those characters. Scripts, styles and hidden elements are not marked.
//
// Two ways to find what to mark:
//   - by text (PageMarksScript): every occurrence of the searched text in the text of the page's
//     body, letters compared without regard to case (each character lowered on its own); the
//     marked text keeps its own case. An occurrence may run across elements of the page (each of
//     its pieces gets a mark of its own), never across a line or block break. The page keeps the
//     marks of its last searches, so marking the same text again marks nothing twice.
//   - by place (PageHitMarksScript): the hits of a whole-novel find or of a regular expression,
//     at the places core/find/hit_marks.h gives them (a shown line <span data-at> and characters
//     of its text, or the title "BookName"). A place whose text is not the hit's (a word of the
//     filter removed before it) gives way to the occurrence of the hit's text in that line nearest
//     to it.
// Marks by place go when the page is marked anew (by place or by text); marks by text stay until
// the page is shown again.
// Both keep what they marked in the page, so that "查找下一个" steps through the marks (Step).

#include <QString>
#include <span>
#include <string_view>

#include "core/find/hit_marks.h"

namespace mz {

enum class MarkAction {
  Mark,    // mark (result: the number of marks; -1 when the page has no body)
  Scroll,  // mark, then scroll the mark of the hit at novel position `at` into view (by place)
  Step,    // scroll to the mark after the last one scrolled to (marking first when the page
           // has no marks of this search); result 1, or 0 when there is no further mark
};

// The script for the reading view (run in the application's own script world): marks by text.
[[nodiscard]] QString PageMarksScript(const QString& text, MarkAction action);

// The same by place: `key` names the search (the same key on a page that still holds its marks
// marks nothing again), `marks` the places; `at` is a HitMark::position for Scroll.
[[nodiscard]] QString PageHitMarksScript(const QString& key, std::span<const HitMark> marks,
                                         MarkAction action, int at = -1);

}  // namespace mz
