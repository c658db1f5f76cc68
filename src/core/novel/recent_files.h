#pragma once
// The recent-files list of the File menu (items open1..open5) and the reading position.
//
// The five items are the list: each has a caption (the full path text of a novel, GBK) and is
// shown or hidden; a free item is hidden with an empty caption. The list is mirrored in the
// program configuration, section "历史", keys "历史1" (the most recent) .. "历史5". The operations
// here change the items and say which keys to write; the caller writes them in the order given.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

struct RecentItem {
  Gbk caption;
  bool visible = false;
  bool operator==(const RecentItem&) const = default;
};

using RecentList = std::array<RecentItem, 5>;  // [0] is open1, the most recent

// One key to write: "历史" + slot (1..5) = value.
struct RecentWrite {
  int slot = 0;
  Gbk value;
  bool operator==(const RecentWrite&) const = default;
};

// The list at start-up from the five stored values (slot 1 first): each caption is its value with
// trailing half- and full-width spaces removed; an item is visible exactly when `fileExists`
// says its caption names an existing file. Entries of missing files keep their caption, hidden.
[[nodiscard]] RecentList LoadRecentList(const std::array<Gbk, 5>& stored,
                                        const std::function<bool(const Gbk&)>& fileExists);

// Records an opened novel (captions compared byte for byte):
// - already item i: items 1..i-1 move down one place (captions only; visibility stays) and the
//   path becomes item 1;
// - new: from item 4 up to item 1, each visible item k is copied into item k+1 (made visible); a
//   hidden item k is skipped, so item k+1 keeps what it had; then the path becomes item 1, shown.
// Returns the keys to write, in order. With items 1 and 3 shown and 2 hidden, a new path gives:
// 1 new, 2 old 1, 3 and 4 old 3, 5 unchanged.
[[nodiscard]] std::vector<RecentWrite> AddToRecentList(RecentList& items, std::string_view path);

// Removes item `n` (1..5; any other n changes nothing): the items after it move up one place,
// captions and visibility, and item 5 becomes free. Returns the keys to write, from "历史"+n on;
// an empty value stands for deleting the key. Removing item 2 of a, b, c gives a, c and the
// writes 2 = c, 3 = "".
[[nodiscard]] std::vector<RecentWrite> RemoveFromRecentList(RecentList& items, int n);

// Empties and hides every item; the caller deletes the keys "历史1".."历史5".
void ClearRecentList(RecentList& items);

// The contents item to return to for a stored reading position ("阅读位置", read as an integer by
// the platform's rule): the position when 0 < position < itemCount, else -1.
[[nodiscard]] int ReadingPositionToRestore(std::string_view stored, int itemCount);

}  // namespace mz
