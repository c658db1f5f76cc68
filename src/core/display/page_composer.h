#pragma once
// Composing one page of a novel for the reading view: paragraphs, filter, conversion, the
// sub-page bar of an over-long page and the HTML written into the skeleton's "BookName" and
// "BookContent". Pure: the caller passes every value and applies the result.
//
// Novel text and titles are text: "&", "<" and ">" reach the HTML as "&amp;", "&lt;", "&gt;".
// Only the sub-page bar, which the program builds, is markup.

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
};

struct ComposedPage {
  Gbk bookName;     // HTML of "BookName": the escaped title
  Gbk bookContent;  // HTML of "BookContent", "无内容！" for a blank page
  // The display text before HTML: each paragraph four spaces, its text without surrounding
  // spaces and "\r\n\r\n"; filtered and converted, the bar (if any) in its unrendered form.
  Gbk displayText;
  int lines = 0;        // 2 per paragraph: status part 4 "行:" + lines
  int characters = 0;   // CountPageCharacters of the filtered, unconverted display text
  Gbk lineStatus;       // "行:" + lines
  Gbk characterStatus;  // "字:" + characters
  // The sub-page state after this display: for a page split now, 0 and the number of sub-pages;
  // otherwise the request's values.
  int subPage = 0;
  int subPageCount = 0;
  std::vector<TextSlice> subPages;  // the sub-pages (slices of pageText) when split now
};

// The page as the reader shows it:
// 1. A page of more than 20000 bytes (subPage ignored) is cut by SplitBySize(10000); with two or
//    more pieces the first is shown, followed by the bar "[1] [2] … [m]" linking "?Page=2" … ,
//    and the state becomes sub-page 0 of m. Otherwise, for subPage N the bar of subPageCount
//    links with N current follows the text. The bar stands at the end of the page's last line.
// 2. Every occurrence of the title is removed; "    " and "　　" become line breaks, "　" two
//    spaces; every line that is not blank becomes a paragraph.
// 3. The filter (when on) and the counts see the text before conversion and escaping.
// 4. HTML: double quotes become "'", then "&<>" are escaped, spaces become "&nbsp;", CR LF "<br>",
//    other CR and LF are dropped, "@空格@" becomes a space.
[[nodiscard]] ComposedPage ComposePage(const PageRequest& request);

// The HTML of a display text that holds no markup: steps 4 above, and "无内容！" when the result
// is blank. "a\"b <c>" -> "a'b&nbsp;&lt;c&gt;".
[[nodiscard]] Gbk RenderPageHtml(std::string_view displayText);

// Characters of a display text: a double-byte character counts 1, CR LF counts 1, any other byte
// counts 1 (the byte length, less one for every lead byte or CR met before the last byte).
// "    " + two Chinese characters + "\r\n\r\n" -> 8.
[[nodiscard]] int CountPageCharacters(std::string_view text);

}  // namespace mz
