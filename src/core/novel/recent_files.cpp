/*
 * Keeps a five-place list of recent novels in step with its stored copy. Adding and removing edit
 * the items in place and return the slot writes that repeat the change, a slot being the array
 * index plus one.
 */
#include "core/novel/recent_files.h"

namespace mz {

RecentList LoadRecentList(const std::array<Gbk, 5>& stored,
                          const std::function<bool(const Gbk&)>& fileExists) {
  RecentList items;
  for (std::size_t n = 0; n < items.size(); ++n) {
    items[n].caption = TrimEnd(stored[n]);
    items[n].visible = !items[n].caption.empty() && fileExists(items[n].caption);
  }
  return items;
}

std::vector<RecentWrite> AddToRecentList(RecentList& items, std::string_view path) {
  std::vector<RecentWrite> writes;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].caption != path) continue;
    // Runs downwards so that each caption is copied before it is overwritten. Reopening c in a, b,
    // c writes 3 = b, 2 = a, 1 = c; reopening a writes slot 1 alone.
    for (std::size_t k = i; k >= 1; --k) {
      items[k].caption = items[k - 1].caption;
      writes.push_back({static_cast<int>(k + 1), items[k].caption});
    }
    items[0].caption = Gbk(path);
    writes.push_back({1, items[0].caption});
    return writes;
  }
  for (std::size_t k = items.size() - 1; k >= 1; --k) {
    if (!items[k - 1].visible) continue;
    items[k].visible = true;
    items[k].caption = items[k - 1].caption;
    writes.push_back({static_cast<int>(k + 1), items[k].caption});
  }
  items[0] = RecentItem{Gbk(path), true};
  writes.push_back({1, items[0].caption});
  return writes;
}

std::vector<RecentWrite> RemoveFromRecentList(RecentList& items, int n) {
  std::vector<RecentWrite> writes;
  if (n < 1 || n > static_cast<int>(items.size())) return writes;
  const auto first = static_cast<std::size_t>(n - 1);
  // Only the stored captions up to the last one that changes are written.
  std::size_t last = first;
  // Must run before the shift. Hidden items count too, since their captions are stored; removing 2
  // of a, b, c gives last = 2, hence slots 2 and 3.
  for (std::size_t k = first; k < items.size(); ++k)
    if (!items[k].caption.empty()) last = k;
  for (std::size_t k = first; k + 1 < items.size(); ++k) items[k] = items[k + 1];
  items.back() = RecentItem{};
  for (std::size_t k = first; k <= last; ++k)
    writes.push_back({static_cast<int>(k + 1), items[k].caption});
  return writes;
}

void ClearRecentList(RecentList& items) {
  for (RecentItem& item : items) item = RecentItem{};
}

int ReadingPositionToRestore(std::string_view stored, int itemCount) {
  const int position = ToInt(stored);
  // With three items only 1 and 2 pass; position 0 gives -1 like a bad value.
  return position > 0 && position < itemCount ? position : -1;
}

}  // namespace mz
