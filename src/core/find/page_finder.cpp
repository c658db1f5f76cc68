#include "core/find/page_finder.h"

#include <algorithm>

#include "core/config/program_config.h"
#include "core/pagination/locate_page.h"

namespace mz {

PageFinder::PageFinder(std::string_view novelText, const PageTable& contents,
                       const PageStore& store, std::string_view mode) {
  // A title search for a page starts at its section's title, which LocatePageText looks up when
  // pagination did not record where it is: looked up here once per section instead of once per
  // page. In mode 直接分页 title searches start at the novel's start and in mode 按字数分 there are
  // none (the store holds the pages), so there it is not looked up at all.
  PageTable table = contents;
  const bool sectionsMatter = mode != ModeDirect() && mode != ModeBySize();
  for (int i = 0; i < table.Count(); ++i) {
    if (table.Parent(i) == -1 && table.FirstPosition(i) == 0) {
      table.SetFirstPosition(i, sectionsMatter ? Find(novelText, table.Text(i)) : 1);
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
