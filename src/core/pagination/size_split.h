#pragma once
// Cutting a text into pages of a minimum size, only in front of a line end, and the link rows of
// the contents page.

#include <string_view>
#include <vector>

#include "core/pagination/page_store.h"
#include "core/text/gbk.h"

namespace mz {

// The page size used when the configured one is below 1.
inline constexpr int kDefaultPageSize = 10000;

// The pieces of `text` cut by size, as slices of `text` in order; together they cover every byte
// of a text of 2 bytes or more once. From position pos (1 at first): when pos + size reaches the
// end, the rest is the last piece; otherwise the piece runs up to the first "\r\n" at or after pos
// + size, which begins the next piece. When no "\r\n" follows, the rest is the last piece. A text
// of fewer than 2 bytes gives no piece; a size below 1 counts as kDefaultPageSize.
// "AAAA\r\nBBBB\r\nCC", size 4 -> "AAAA", "\r\nBBBB", "\r\nCC".
[[nodiscard]] std::vector<TextSlice> SplitBySize(std::string_view text, int size);

// The title of page K of a size split: "第" + K + "节".
[[nodiscard]] Gbk SizePageTitle(int k);

// The link cell of a size page: <td>　<a href="?Goto=ITEM">第K节</a></td>.
[[nodiscard]] Gbk SizePageLinkCell(int itemIndex, int k);

// The link cell of a chapter: <td>　<a href="?Goto=ITEM">TITLE</a></td>, the title HTML-escaped.
[[nodiscard]] Gbk ChapterLinkCell(int itemIndex, std::string_view title);

// Pairs link cells into table rows: "<tr>" + two cells + "</tr>\r\n" per pair, and for an odd
// last cell "<tr>" + cell + "<td>　</td></tr>" without a line end. "" for no cells.
// Cells are streamed in with Add, and Finish gives the rows.
class LinkRowWriter {
 public:
  void Add(std::string_view cell);
  [[nodiscard]] Gbk Finish();

 private:
  Gbk rows_;
  Gbk pending_;
  bool hasPending_ = false;
};

// The same for cells given as one text: each cell runs from a "<td>" to the next "</td>".
[[nodiscard]] Gbk BuildLinkRows(std::string_view cells);

}  // namespace mz
