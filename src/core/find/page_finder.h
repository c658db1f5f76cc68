#pragma once
// Which contents item shows the page that holds a place of the novel: the pages are those the
// reader shows for the items (LocatePageText), found once for all items, so that the page of a
// hit is known from positions, never from titles: equal chapter titles in several volumes, or a
// hit inside a heading, find the page that holds it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"

namespace mz {

class PageFinder {
 public:
  // The pages of `contents` as paginated from `novelText` in `mode` with the page store `store`
  // (both used only here; nothing is kept of them but the pages' places).
  PageFinder(std::string_view novelText, const PageTable& contents, const PageStore& store,
             std::string_view mode);

  // The item whose page holds the byte at 1-based `position`; -1 when no page does (text before
  // the first page of a novel in volumes, an empty novel, a position outside the text). Where two
  // pages overlap (a pagination of the reader never makes them), the one that starts later.
  [[nodiscard]] int ItemAt(int position) const;

 private:
  struct Page {
    std::size_t begin = 0;  // 0-based, and one past the end
    std::size_t end = 0;
    int item = -1;
  };
  std::vector<Page> pages_;         // by `begin`
  std::vector<std::size_t> reach_;  // reach_[i]: the furthest end of pages_[0..i]
};

}  // namespace mz
