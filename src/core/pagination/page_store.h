#pragma once
// The page store: the pages of a size split and the sub-pages of over-long pages, kept in memory
// as slices of the novel text (no page text is copied).
//
// Records are numbered 1, 2, 3, … in the order they were added. A size split (PaginateNovel in
// mode "按字数分", or the preface of mode "支持分卷") fills a fresh store, so its K-th page is
// record K and, its parent being contents item 0, also contents item K. Sub-pages are added after
// every other record, once per contents item: splitting the same page of the same item again
// reuses the sub-pages already stored.
//
// The store holds no text of its own: every slice refers to the novel text it was made from, and
// every lookup takes that text again. Passing another text gives garbage but never reads outside
// the text (slices are clamped to it).

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

// A stretch of a text: `length` bytes from 0-based byte offset `offset`.
struct TextSlice {
  std::size_t offset = 0;
  std::size_t length = 0;

  // The bytes of `text` covered by the slice, clamped to the text (empty when it lies beyond).
  [[nodiscard]] std::string_view In(std::string_view text) const noexcept;
  friend bool operator==(const TextSlice&, const TextSlice&) = default;
};

struct PageRecord {
  Gbk title;          // "第K节" for a page of a size split; "1", "2", … for a sub-page
  TextSlice content;  // the page, within the novel text
  int index = 0;      // sub-page: the contents item it was cut from; page of a size split: 0
};

class PageStore {
 public:
  // The store is always open: it lives in memory.
  [[nodiscard]] bool IsOpen() const noexcept { return true; }

  // Number of records.
  [[nodiscard]] int Count() const noexcept { return static_cast<int>(records_.size()); }

  // Record `n` (1-based); nullptr when n is outside 1..Count().
  [[nodiscard]] const PageRecord* Record(int n) const noexcept;

  // Adds a record at the end; returns its number.
  int Append(PageRecord record);

  // Cuts `page` (a slice of `novelText`) into pieces of at least `size` bytes, cutting only in
  // front of a "\r\n" (SplitBySize; a size below 1 counts as 10000), and stores them as the
  // sub-pages "1", "2", … of contents item `itemIndex`. Returns the number of sub-pages (0 for an
  // empty page). When the item already has sub-pages of the same page and size they are reused and
  // nothing is added; another page or size for the item replaces the item's sub-pages in lookups.
  int SplitLongPage(std::string_view novelText, TextSlice page, int size, int itemIndex);

  // Number of sub-pages stored for item `itemIndex`; 0 when none.
  [[nodiscard]] int SubPageCount(int itemIndex) const noexcept;

  // The record of sub-page `number` (1-based, the record titled with that decimal number) of item
  // `itemIndex`; nullptr when there is no such sub-page.
  [[nodiscard]] const PageRecord* FindSubPage(int itemIndex, int number) const noexcept;

  // The text of sub-page `number` of item `itemIndex` within `novelText`; nullopt when there is
  // no such sub-page.
  [[nodiscard]] std::optional<std::string_view> SubPageText(std::string_view novelText,
                                                            int itemIndex, int number) const;

  // Removes every record.
  void Clear() noexcept;

 private:
  struct SubPageBatch {
    TextSlice page;
    int size = 0;
    int firstRecord = 0;  // 1-based number of sub-page 1
    int count = 0;
  };
  std::vector<PageRecord> records_;
  std::unordered_map<int, SubPageBatch> subPages_;  // by contents item index
};

}  // namespace mz
