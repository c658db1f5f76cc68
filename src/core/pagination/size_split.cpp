#include "core/pagination/size_split.h"

#include <cstdint>

#include "core/pagination/texts.h"
#include "core/text/html_text.h"

namespace mz {

namespace texts = pagination_texts;

// CR and LF are below 0x40: never a trail byte nor a byte of a four-byte form, so a plain byte
// search for "\r\n" is character-aligned, and it needs no walk from the start of the text.
std::vector<TextSlice> SplitBySize(std::string_view text, int size) {
  if (size < 1) size = kDefaultPageSize;
  std::vector<TextSlice> pieces;
  const std::int64_t len = static_cast<std::int64_t>(text.size());
  std::int64_t pos = 1;  // 1-based
  while (pos < len) {
    const auto begin = static_cast<std::size_t>(pos - 1);
    if (pos + size >= len) {
      pieces.push_back({begin, static_cast<std::size_t>(len - pos + 1)});
      break;
    }
    const std::size_t p = text.find("\r\n", static_cast<std::size_t>(pos + size - 1));
    if (p == std::string_view::npos) {
      pieces.push_back({begin, static_cast<std::size_t>(len) - begin});
      break;
    }
    pieces.push_back({begin, p - begin});
    pos = static_cast<std::int64_t>(p) + 1;
  }
  return pieces;
}

Gbk SizePageTitle(int k) { return texts::Di() + DecimalText(k) + texts::Jie(); }

Gbk SizePageLinkCell(int itemIndex, int k) {
  return texts::CellOpen() + DecimalText(itemIndex) + "\">" + SizePageTitle(k) + "</a></td>";
}

Gbk ChapterLinkCell(int itemIndex, std::string_view title) {
  return texts::CellOpen() + DecimalText(itemIndex) + "\">" + EscapeHtmlText(title) + "</a></td>";
}

void LinkRowWriter::Add(std::string_view cell) {
  if (!hasPending_) {
    pending_.assign(cell);
    hasPending_ = true;
    return;
  }
  rows_ += "<tr>";
  rows_ += pending_;
  rows_ += cell;
  rows_ += "</tr>\r\n";
  hasPending_ = false;
}

Gbk LinkRowWriter::Finish() {
  if (hasPending_) {
    rows_ += "<tr>";
    rows_ += pending_;
    rows_ += texts::OddCellClose();
    hasPending_ = false;
  }
  return std::move(rows_);
}

Gbk BuildLinkRows(std::string_view cells) {
  LinkRowWriter writer;
  // Both tags start with "<", which is below 0x40 and so always starts a character: a plain byte
  // search is character-aligned here.
  std::size_t from = 0;
  while (true) {
    const std::size_t open = cells.find("<td>", from);
    if (open == std::string_view::npos) break;
    const std::size_t close = cells.find("</td>", open + 4);
    if (close == std::string_view::npos) break;
    writer.Add(cells.substr(open, close + 5 - open));
    from = close + 5;
  }
  return writer.Finish();
}

}  // namespace mz
