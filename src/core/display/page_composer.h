#pragma once
// Composing one page of a novel for the reading view: paragraphs, filter, conversion, the
// sub-page bar of an over-long page and the HTML written into the skeleton's "BookName" and
// "BookContent". Pure: the caller passes every value and applies the result.
//
// Novel text and titles are text: "&", "<" and ">" reach the HTML as "&amp;", "&lt;", "&gt;".
// Only the markup the program builds is markup: the sub-page bar, the line breaks and the
// <span data-at="N"> around each shown line (see ShownPiece).
//
// A page offset is a 0-based byte offset into the text of a contents item's whole page (the
// pageText of LocatePageText), also when a sub-page of it is shown. Composition changes only what
// is shown: offsets, find, bookmarks and pagination all work on the novel's own text.
//
// Cost: one pass over the page, linear in its size.

#include <string_view>
#include <vector>

#include "core/display/conversion.h"
#include "core/pagination/page_store.h"
#include "core/text/gbk.h"

namespace mz {

// A page longer than this many bytes is shown in sub-pages of kSubPageSize bytes or more.
inline constexpr std::size_t kLongPageBytes = 20000;
inline constexpr int kSubPageSize = 10000;

struct PageRequest {
  Gbk title;  // the selected item's text: removed from the page, shown as "BookName"
  std::string_view pageText;  // the page, or for subPage N the text of sub-page N
  int subPage = 0;            // 0: the page itself; N >= 1: pageText is sub-page N
  int subPageCount = 0;  // sub-pages of the page on display (the bar of sub-page N has as many)
  bool filterOn = false;
  std::vector<Gbk> filterEntries;  // applied when filterOn (see ApplyTextFilter)
  ConversionMode conversion = ConversionMode::None;
  // Where pageText starts in the item's page (a page offset): 0 for the page itself, the start
  // of sub-page N (its slice's offset less the page's) for a sub-page.
  std::size_t pageOffset = 0;
  // Reflow (a per-novel choice): hard-wrapped lines are joined into paragraphs (see ComposePage).
  bool reflow = false;
  // With reflow: a run of blank lines between two paragraphs shows as the one empty line that
  // separates every two paragraphs. Without it a run of k blank lines shows as k empty lines.
  bool foldBlankLines = false;
};

// One stretch of the novel's text as the page shows it: a line of the page (a paragraph without
// reflow; with reflow one of the hard-wrapped lines a paragraph joins). In "BookContent" its text
// is the whole content of the element <span data-at="AT">, AT in decimal; the indent, the joins
// between lines, the line breaks and the sub-page bar stand outside these elements.
struct ShownPiece {
  std::size_t at = 0;      // page offset of its first shown byte (leading spaces are not shown)
  std::size_t length = 0;  // page bytes from `at` up to and including its last shown character
  bool operator==(const ShownPiece&) const = default;
};

struct ComposedPage {
  Gbk bookName;     // HTML of "BookName": the escaped title
  Gbk bookContent;  // HTML of "BookContent", "无内容！" for a blank page
  // The display text before HTML: each paragraph four spaces, its text without surrounding
  // spaces and "\r\n\r\n" (with reflow, one more "\r\n" for each blank line shown beyond the
  // first); filtered and converted, the bar (if any) in its unrendered form.
  Gbk displayText;
  int lines = 0;        // line breaks of the display text: status part 4 "行:" + lines
  int characters = 0;   // CountPageCharacters of the filtered display text
  Gbk lineStatus;       // "行:" + lines
  Gbk characterStatus;  // "字:" + characters
  // The sub-page state after this display: for a page split now, 0 and the number of sub-pages;
  // otherwise the request's values.
  int subPage = 0;
  int subPageCount = 0;
  std::vector<TextSlice> subPages;  // the sub-pages (slices of pageText) when split now
  // The shown lines in page order, one for each <span data-at> of bookContent.
  std::vector<ShownPiece> pieces;
};

// The page as the reader shows it:
// 1. A page of more than 20000 bytes (subPage ignored) is cut by SplitBySize(10000); with two or
//    more pieces the first is shown, followed by the bar "[1] [2] … [m]" linking "?Page=2" … ,
//    and the state becomes sub-page 0 of m. Otherwise, for subPage N the bar of subPageCount
//    links with N current follows the text. The bar stands at the end of the page's last line.
// 2. Every occurrence of the title is removed; the page splits into lines at CR LF, "    " and
//    "　　" (an indent in the middle of a line starts a new one); "　" shows as two spaces.
// 3. Without reflow every line that is not blank becomes a paragraph.
//    With reflow, lines are joined into paragraphs. A line ends its paragraph when its last
//    character is one of 。！？」』”…, when the next line is indented (starts with a space, a tab
//    or "　", or follows "    " or "　　" in its line) or when a blank line follows (an ASCII
//    full stop does not: it ends sentences inside paragraphs of English). Joined lines meet with
//    one space, or with none between two double-byte characters and after a hyphen that follows
//    an ASCII letter ("well-" + "known" -> "well-known"). Blank lines at the start and the end
//    of the page are dropped.
// 4. The filter (when on) removes its entries from each line's text; the counts see the text
//    before conversion and escaping.
// 5. HTML: double quotes become "'", then "&<>" are escaped; a single space between words stays
//    a space, so text wraps at the window's width, while a run of two or more spaces keeps its
//    width (each but its last space is "&nbsp;"); the paragraph indent is four "&nbsp;"; CR LF
//    becomes "<br>", other CR and LF are dropped, "@空格@" becomes a space.
[[nodiscard]] ComposedPage ComposePage(const PageRequest& request);

// The HTML of a display text that holds no markup: step 5 above (spaces at the start of a line
// are all "&nbsp;"), and "无内容！" when the result is blank. "a\"b  <c>" ->
// "a'b&nbsp; &lt;c&gt;".
[[nodiscard]] Gbk RenderPageHtml(std::string_view displayText);

// Characters of a display text: a double-byte character counts 1, CR LF counts 1, any other byte
// counts 1 (the byte length, less one for every lead byte or CR met before the last byte).
// "    " + two Chinese characters + "\r\n\r\n" -> 8.
[[nodiscard]] int CountPageCharacters(std::string_view text);

}  // namespace mz
