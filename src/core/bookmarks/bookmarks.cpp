#include "core/bookmarks/bookmarks.h"

#include <algorithm>

#include "core/bookmarks/bookmark_texts.h"

namespace mz {
namespace {

void Fill(BookmarkSlot& slot, Gbk caption, int offset) {
  slot.caption = std::move(caption);
  slot.visible = true;
  slot.enabled = true;
  slot.offset = std::max(0, offset);
}

void Empty(BookmarkSlot& slot) { slot = BookmarkSlot{}; }

bool HoldsBookmark(const BookmarkSlot& slot) { return slot.visible && slot.enabled; }

bool NoneHeld(const BookmarkSlots& slots) {
  for (const BookmarkSlot& slot : slots) {
    if (HoldsBookmark(slot)) return false;
  }
  return true;
}

}  // namespace

Gbk FormatBookmarkIndex(int number, int width) {
  const Gbk digits = DecimalText(number);
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  if (digits.size() > w) return Gbk(w, 'I');
  return Gbk(w - digits.size(), '0') + digits;
}

Gbk MakeBookmarkText(int index, std::string_view itemText) {
  return FormatBookmarkIndex(index, 5) + bookmark_texts::Separator() + Gbk(itemText);
}

std::optional<BookmarkTarget> ParseBookmarkText(std::string_view text) {
  // The index piece never holds the separator, so the first one ends it; the item text may hold
  // more ("第一章 ※ 山" is a heading like any other).
  const Gbk& separator = bookmark_texts::Separator();
  const int at = Find(text, separator);
  if (at == kNone) return std::nullopt;
  const auto cut = static_cast<std::size_t>(at - 1);
  return BookmarkTarget{ToInt(text.substr(0, cut)), Gbk(text.substr(cut + separator.size()))};
}

BookmarkSlots PlaceholderSlots() {
  BookmarkSlots slots;
  slots[0].caption = bookmark_texts::NoBookmark();
  slots[0].visible = true;
  return slots;
}

BookmarkSlots RebuildBookmarkSlots(const std::optional<std::array<Gbk, kBookmarkSlots>>& stored) {
  return RebuildBookmarkSlots(stored, {});
}

BookmarkSlots RebuildBookmarkSlots(const std::optional<std::array<Gbk, kBookmarkSlots>>& stored,
                                   const std::array<int, kBookmarkSlots>& offsets) {
  BookmarkSlots slots;
  if (stored) {
    for (std::size_t n = 0; n < slots.size(); ++n) {
      Gbk value = Trim((*stored)[n]);
      if (!value.empty()) Fill(slots[n], std::move(value), offsets[n]);
    }
  }
  return NoneHeld(slots) ? PlaceholderSlots() : slots;
}

std::vector<BookmarkWrite> AddBookmark(BookmarkSlots& slots, std::string_view text, int offset) {
  std::vector<BookmarkWrite> writes;
  std::size_t found = slots.size();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (HoldsBookmark(slots[i]) && slots[i].caption == text) {
      found = i;
      break;
    }
  }
  // The placeholder or a free first place takes a new bookmark as it is; one already held further
  // down moves up instead, so that it is never shown twice. (The placeholder is never enabled, so
  // a stored value that reads "还没有书签" is a bookmark like any other.)
  if (found == slots.size() && !HoldsBookmark(slots[0])) {
    Fill(slots[0], Gbk(text), offset);
    writes.push_back({1, Gbk(text), slots[0].offset});
    return writes;
  }
  // The newer slots move down one place whole, so a gap (a key left empty, a stale bookmark)
  // moves with the list instead of leaving an empty item shown or a bookmark shown twice.
  const std::size_t moved = found < slots.size() ? found : slots.size() - 1;
  for (std::size_t e = moved; e >= 1; --e) {
    if (found == slots.size() && !slots[e - 1].visible && !slots[e].visible) continue;
    slots[e] = slots[e - 1];
    writes.push_back({static_cast<int>(e) + 1, slots[e].caption, slots[e].offset});
  }
  Fill(slots[0], Gbk(text), offset);
  writes.push_back({1, Gbk(text), slots[0].offset});
  return writes;
}

BookmarkOpening OpenBookmark(BookmarkSlots& slots, int slot, const PageTable& contents) {
  BookmarkOpening opening;
  if (slot < 0 || slot >= kBookmarkSlots) return opening;
  BookmarkSlot& s = slots[static_cast<std::size_t>(slot)];
  const std::optional<BookmarkTarget> target = ParseBookmarkText(s.caption);
  if (!target) return opening;
  // An index beyond the contents names no item, even when the stored text is empty.
  if (target->index >= 0 && target->index < contents.Count() &&
      contents.Text(target->index) == target->itemText) {
    opening.kind = BookmarkOpening::Kind::Select;
    opening.index = target->index;
    opening.offset = s.offset;
    return opening;
  }
  opening.kind = BookmarkOpening::Kind::Stale;
  opening.message = bookmark_texts::StaleStart() + s.caption + bookmark_texts::StaleEnd();
  Empty(s);
  return opening;
}

BookmarkList FillBookmarkList(const BookmarkSlots& slots, bool bookmarkMenuEnabled) {
  BookmarkList list;
  list.enabled = bookmarkMenuEnabled;
  if (!bookmarkMenuEnabled) return list;
  for (const BookmarkSlot& slot : slots) {
    if (HoldsBookmark(slot)) list.items.push_back(slot.caption);
  }
  return list;
}

BookmarkDetails ShowBookmarkDetails(std::string_view item, const PageTable& contents) {
  BookmarkDetails details;
  std::optional<BookmarkTarget> target = ParseBookmarkText(item);
  if (!target) {
    details.message = bookmark_texts::BadEntry();
    return details;
  }
  details.ok = true;
  const int parent = contents.Parent(target->index);
  details.volumeName = Gbk(contents.Text(parent >= 0 ? parent : target->index));
  details.sectionName = std::move(target->itemText);
  return details;
}

void DeleteSelectedBookmark(BookmarkList& list, int selected) {
  if (selected < 0 || selected >= static_cast<int>(list.items.size())) return;
  list.items.erase(list.items.begin() + selected);
}

void ClearBookmarkList(BookmarkList& list) { list.items.clear(); }

std::vector<BookmarkWrite> SaveBookmarkList(const BookmarkList& list, BookmarkSlots& slots) {
  // A listed bookmark keeps the place of the slot it came from.
  const BookmarkSlots before = slots;
  auto placeOf = [&before](const Gbk& caption) {
    for (const BookmarkSlot& slot : before) {
      if (HoldsBookmark(slot) && slot.caption == caption) return slot.offset;
    }
    return 0;
  };
  std::vector<BookmarkWrite> writes;
  for (int n = 1; n <= kBookmarkSlots; ++n) {
    writes.push_back({n, std::nullopt});
    Empty(slots[static_cast<std::size_t>(n - 1)]);
  }
  const std::size_t kept = std::min(list.items.size(), slots.size());
  for (std::size_t j = 0; j < kept; ++j) {
    Fill(slots[j], list.items[j], placeOf(list.items[j]));
    writes.push_back({static_cast<int>(j) + 1, list.items[j], slots[j].offset});
  }
  if (kept == 0) slots = PlaceholderSlots();
  return writes;
}

BookmarkSlots ReadBookmarkSlots(const NovelConfig& config) {
  if (!config.Exists()) return RebuildBookmarkSlots(std::nullopt);
  return RebuildBookmarkSlots(config.Bookmarks(), config.BookmarkOffsets());
}

namespace {

// `operation` on the slots of what the file holds now, stored under its lock.
template <class Operation>
StoredBookmarks UpdateStoredBookmarks(const NovelConfig& config, Operation operation) {
  StoredBookmarks stored;
  stored.result = config.UpdateBookmarks([&](const std::array<Gbk, kBookmarkSlots>& values,
                                             const std::array<int, kBookmarkSlots>& places) {
    stored.held = RebuildBookmarkSlots(values, places);
    return operation(stored.held);
  });
  // A write that failed changed nothing: the slots are the file's as it is.
  if (!stored.result) stored.held = ReadBookmarkSlots(config);
  return stored;
}

}  // namespace

StoredBookmarks AddBookmarkToFile(const NovelConfig& config, std::string_view text, int offset) {
  return UpdateStoredBookmarks(
      config, [&](BookmarkSlots& slots) { return AddBookmark(slots, text, offset); });
}

StoredBookmarks SaveBookmarkListToFile(const NovelConfig& config, const BookmarkList& list,
                                       const BookmarkSlots& shown) {
  // What the user took out: the bookmarks the window showed, less those still in the list.
  std::vector<Gbk> removed = FillBookmarkList(shown, true).items;
  for (const Gbk& item : list.items) {
    if (auto it = std::find(removed.begin(), removed.end(), item); it != removed.end()) {
      removed.erase(it);
    }
  }
  return UpdateStoredBookmarks(config, [&](BookmarkSlots& slots) {
    // Nobody else changed the bookmarks since the window showed them (a slot the window emptied as
    // stale still holds its bookmark in the file): the list replaces them, as SaveBookmarkList
    // says.
    bool unchanged = true;
    for (std::size_t n = 0; n < slots.size(); ++n) {
      const bool emptiedAsStale = !shown[n].visible && shown[n].caption.empty();
      unchanged =
          unchanged && (shown[n] == slots[n] || (emptiedAsStale && HoldsBookmark(slots[n])));
    }
    if (unchanged) return SaveBookmarkList(list, slots);
    BookmarkList kept{true, {}};
    std::vector<Gbk> toRemove = removed;
    for (const BookmarkSlot& slot : slots) {
      if (!HoldsBookmark(slot)) continue;
      if (auto it = std::find(toRemove.begin(), toRemove.end(), slot.caption);
          it != toRemove.end()) {
        toRemove.erase(it);
        continue;
      }
      kept.items.push_back(slot.caption);
    }
    return SaveBookmarkList(kept, slots);
  });
}

}  // namespace mz
