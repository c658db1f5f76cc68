#include "core/find/page_finder.h"

#include <algorithm>

#include "core/pagination/locate_page.h"

namespace mz {

PageFinder::PageFinder(std::string_view novelText, const PageTable& contents,
                       const PageStore& store, std::string_view mode) {
  // A page search starts at its section's title, which LocatePageText looks up when pagination
  // did not record where it is: looked up here once per section instead of once per page.
  PageTable table = contents;
  for (int i = 0; i < table.Count(); ++i) {
    if (table.Parent(i) == -1 && table.FirstPosition(i) == 0) {
      table.SetFirstPosition(i, Find(novelText, table.Text(i)));
    }
  }
  for (int i = 1; i < table.Count(); ++i) {
    const PageLocation page = LocatePageText(novelText, table, store, mode, i);
    if (page.found && page.slice.length > 0) {
      pages_.push_back({page.slice.offset, page.slice.offset + page.slice.length, i});
    }
  }
  std::stable_sort(pages_.begin(), pages_.end(),
                   [](const Page& a, const Page& b) { return a.begin < b.begin; });
  std::size_t reach = 0;
  for (const Page& page : pages_) {
    reach = std::max(reach, page.end);
    reach_.push_back(reach);
  }
}

int PageFinder::ItemAt(int position) const {
  if (position < 1) return -1;
  const auto at = static_cast<std::size_t>(position - 1);
  auto it = std::upper_bound(pages_.begin(), pages_.end(), at,
                             [](std::size_t p, const Page& page) { return p < page.begin; });
  for (auto i = static_cast<std::size_t>(it - pages_.begin()); i > 0; --i) {
    if (at < pages_[i - 1].end) return pages_[i - 1].item;
    if (reach_[i - 1] <= at) return -1;
  }
  return -1;
}

}  // namespace mz
