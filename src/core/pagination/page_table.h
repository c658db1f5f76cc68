#pragma once
// The contents model: the items of the contents tree, in the order they were added.
//
// An item has an index (0-based, its position: items are only appended), a text (the title shown
// in the tree, GBK), a parent (the index of its parent item, -1 for a top-level item) and an icon
// number in the tree's image list. Pagination adds section items ("正文", "序", volumes) with
// kIconSection and page items with kIconPage; the window marks shown pages with kIconRead and the
// selected one with kIconSelected.

#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

inline constexpr int kIconNewSheet = 0;
inline constexpr int kIconSelected = 1;  // a pencil: the selected item that has been read
inline constexpr int kIconPage = 2;      // a folder with a check mark: a page item
inline constexpr int kIconSection = 3;   // a branching tree: a section item
inline constexpr int kIconRead = 4;      // an opened folder: a page that has been shown
inline constexpr int kIconUnknown = 5;

struct ContentsItem {
  Gbk text;
  int parent = -1;  // index of the parent item; -1 for a top-level item
  int icon = kIconPage;
  // Where the item's text first occurs in the novel (1-based), when pagination found it out: then
  // finding the item's page needs no search from the start of a long novel. 0: not known; -1: the
  // text does not occur.
  int firstPosition = 0;
  // Where the item's own heading match starts in the novel (1-based): set by pagination for every
  // chapter and volume item found by a pattern. 0 for items without one (size pages, "正文",
  // "序").
  int headingPosition = 0;
};

class PageTable {
 public:
  // Appends an item under `parent` (-1 for the top level) and returns its index. A parent that is
  // not an existing item counts as -1.
  int Add(int parent, Gbk text, int icon);

  [[nodiscard]] int Count() const noexcept { return static_cast<int>(items_.size()); }
  [[nodiscard]] const std::vector<ContentsItem>& Items() const noexcept { return items_; }

  // The text of item `i`; empty when there is no such item.
  [[nodiscard]] std::string_view Text(int i) const noexcept;
  // The parent of item `i`; -1 for a top-level item or when there is no such item.
  [[nodiscard]] int Parent(int i) const noexcept;
  // The icon of item `i`; -1 when there is no such item.
  [[nodiscard]] int Icon(int i) const noexcept;
  // Sets the icon of item `i`; does nothing when there is no such item.
  void SetIcon(int i, int icon) noexcept;
  // The item's firstPosition (0 when there is no such item), and setting it.
  [[nodiscard]] int FirstPosition(int i) const noexcept;
  void SetFirstPosition(int i, int position) noexcept;
  // The item's headingPosition (0 when there is no such item), and setting it.
  [[nodiscard]] int HeadingPosition(int i) const noexcept;
  void SetHeadingPosition(int i, int position) noexcept;

  void Clear() noexcept { items_.clear(); }

 private:
  std::vector<ContentsItem> items_;
};

}  // namespace mz
