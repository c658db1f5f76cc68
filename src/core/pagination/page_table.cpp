/*
 * Stores the contents tree as a flat vector in which each item names its parent by index. The
 * accessors check the index first: getters answer a bad one with a neutral value and setters
 * ignore it, so callers need no range check of their own.
 */
#include "core/pagination/page_table.h"

#include <utility>

namespace mz {

int PageTable::Add(int parent, Gbk text, int icon) {
  // Checked before the push, so a parent's index is smaller than its child's and no item can
  // become its own ancestor.
  if (parent < 0 || parent >= Count()) parent = -1;
  items_.push_back({std::move(text), parent, icon});
  return Count() - 1;
}

std::string_view PageTable::Text(int i) const noexcept {
  if (i < 0 || i >= Count()) return {};
  // The view points into the item's own string; Add or Clear can invalidate it.
  return items_[static_cast<std::size_t>(i)].text;
}

int PageTable::Parent(int i) const noexcept {
  if (i < 0 || i >= Count()) return -1;
  return items_[static_cast<std::size_t>(i)].parent;
}

int PageTable::Icon(int i) const noexcept {
  if (i < 0 || i >= Count()) return -1;
  return items_[static_cast<std::size_t>(i)].icon;
}

void PageTable::SetIcon(int i, int icon) noexcept {
  if (i < 0 || i >= Count()) return;
  items_[static_cast<std::size_t>(i)].icon = icon;
}

int PageTable::FirstPosition(int i) const noexcept {
  if (i < 0 || i >= Count()) return 0;
  return items_[static_cast<std::size_t>(i)].firstPosition;
}

void PageTable::SetFirstPosition(int i, int position) noexcept {
  if (i < 0 || i >= Count()) return;
  items_[static_cast<std::size_t>(i)].firstPosition = position;
}

int PageTable::HeadingPosition(int i) const noexcept {
  if (i < 0 || i >= Count()) return 0;
  return items_[static_cast<std::size_t>(i)].headingPosition;
}

void PageTable::SetHeadingPosition(int i, int position) noexcept {
  if (i < 0 || i >= Count()) return;
  items_[static_cast<std::size_t>(i)].headingPosition = position;
}

}  // namespace mz
