/*
 * Keeps pages as offset-and-length records in one vector, reached by 1-based number. SplitLongPage
 * appends an item's sub-pages as one contiguous run and remembers that run per item, so
 * FindSubPage only adds the sub-page number to the run's first record. Text is read through
 * TextSlice::In, with the novel passed in again for each lookup.
 */
#include "core/pagination/page_store.h"

#include <utility>

#include "core/pagination/size_split.h"

namespace mz {

std::string_view TextSlice::In(std::string_view text) const noexcept {
  if (offset >= text.size()) return {};
  return text.substr(offset, length);
}

const PageRecord* PageStore::Record(int n) const noexcept {
  if (n < 1 || n > Count()) return nullptr;
  // The pointer refers into the vector, so a later Append or Clear can invalidate it.
  return &records_[static_cast<std::size_t>(n - 1)];
}

int PageStore::Append(PageRecord record) {
  records_.push_back(std::move(record));
  return Count();
}

int PageStore::SplitLongPage(std::string_view novelText, TextSlice page, int size, int itemIndex) {
  if (size < 1) size = kDefaultPageSize;
  if (auto it = subPages_.find(itemIndex);
      it != subPages_.end() && it->second.page == page && it->second.size == size) {
    return it->second.count;
  }
  const std::string_view text = page.In(novelText);
  const std::vector<TextSlice> pieces = SplitBySize(text, size);
  // Count() is read before the loop appends: with 12 records stored, 3 pieces become records 13 to
  // 15.
  SubPageBatch batch{page, size, Count() + 1, static_cast<int>(pieces.size())};
  int k = 0;
  for (const TextSlice& piece : pieces) {
    Append({DecimalText(++k), {page.offset + piece.offset, piece.length}, itemIndex});
  }
  // Replaces the item's earlier batch; the old records stay in place, so numbers already handed
  // out do not shift.
  subPages_[itemIndex] = batch;
  return batch.count;
}

int PageStore::SubPageCount(int itemIndex) const noexcept {
  const auto it = subPages_.find(itemIndex);
  return it == subPages_.end() ? 0 : it->second.count;
}

const PageRecord* PageStore::FindSubPage(int itemIndex, int number) const noexcept {
  const auto it = subPages_.find(itemIndex);
  if (it == subPages_.end() || number < 1 || number > it->second.count) return nullptr;
  return Record(it->second.firstRecord + number - 1);
}

std::optional<std::string_view> PageStore::SubPageText(std::string_view novelText, int itemIndex,
                                                       int number) const {
  const PageRecord* record = FindSubPage(itemIndex, number);
  if (record == nullptr) return std::nullopt;
  return record->content.In(novelText);
}

void PageStore::Clear() noexcept {
  records_.clear();
  subPages_.clear();
}

}  // namespace mz
