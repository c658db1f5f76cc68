// The bookmarks on arbitrary stored values, contents and sequences of operations: a bookmark text
// parses back to its index and item text; a bookmark just added opens its item; adding puts the
// text on top once and keeps the order of the others; the slots always agree with the keys the
// operations wrote (a stale slot's key keeps its value until it is written); the bookmark tab
// lists, shows and saves what the slots hold.
//
// Input: pieces separated by LF. Piece 0 holds the operations (one byte each), pieces 1..10 the
// stored values of keys 1..10, the rest the texts of the contents items (a text that starts with
// "#" is a top-level item, any other one is under the last top-level item).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bookmarks/bookmark_texts.h"
#include "core/bookmarks/bookmarks.h"

namespace {

// A failed property names itself before the abort that libFuzzer reports.
#define Check(ok) CheckAt((ok), #ok, __LINE__)
void CheckAt(bool ok, const char* what, int line) {
  if (ok) return;
  std::fprintf(stderr, "property failed at line %d: %s\n", line, what);
  std::abort();
}

bool Holds(const mz::BookmarkSlot& slot) { return slot.visible && slot.enabled; }

std::vector<mz::Gbk> Held(const mz::BookmarkSlots& slots) {
  std::vector<mz::Gbk> held;
  for (const mz::BookmarkSlot& slot : slots)
    if (Holds(slot)) held.push_back(slot.caption);
  return held;
}

// The "书签" section as the writes leave it, and which slots were emptied as stale while their key
// still holds the value.
struct Model {
  std::array<mz::Gbk, mz::kBookmarkSlots> stored;
  std::array<bool, mz::kBookmarkSlots> staleKept{};

  void Apply(const std::vector<mz::BookmarkWrite>& writes) {
    for (const mz::BookmarkWrite& write : writes) {
      Check(write.n >= 1 && write.n <= mz::kBookmarkSlots);
      const auto n = static_cast<std::size_t>(write.n - 1);
      stored[n] = write.value.value_or(mz::Gbk());
      staleKept[n] = false;
    }
  }

  // A shown bookmark is what its key holds (spaces at the ends aside: a rebuild trims them); an
  // empty slot's key holds nothing, unless the slot was emptied as stale.
  void CheckAgrees(const mz::BookmarkSlots& slots) const {
    for (std::size_t n = 0; n < slots.size(); ++n) {
      const mz::BookmarkSlot& slot = slots[n];
      if (Holds(slot)) {
        Check(!slot.caption.empty());
        Check(stored[n] == slot.caption || mz::Trim(stored[n]) == slot.caption);
      } else {
        Check(staleKept[n] || mz::Trim(stored[n]).empty());
        const bool placeholder =
            n == 0 && slot.caption == mz::bookmark_texts::NoBookmark() && slot.visible;
        Check(placeholder || !slot.visible);
      }
    }
  }
};

// The index piece of a bookmark text parses back, as do its parts when the index fits five digits.
void CheckBookmarkText(int index, std::string_view itemText) {
  const mz::Gbk text = mz::MakeBookmarkText(index, itemText);
  const std::optional<mz::BookmarkTarget> target = mz::ParseBookmarkText(text);
  Check(target.has_value());
  Check(target->itemText == itemText);
  Check(target->index == (index >= 0 && index <= 99999 ? index : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> pieces;
  for (std::size_t at = 0; at <= input.size();) {
    const std::size_t end = std::min(input.find('\n', at), input.size());
    pieces.push_back(input.substr(at, end - at));
    at = end + 1;
  }
  const std::string_view ops = pieces[0];

  Model model;
  for (std::size_t n = 0; n < model.stored.size() && n + 1 < pieces.size(); ++n)
    model.stored[n] = mz::Gbk(pieces[n + 1]);
  mz::PageTable contents;
  int volume = -1;
  for (std::size_t i = 11; i < pieces.size() && i < 60; ++i) {
    const bool top = pieces[i].starts_with('#');
    const int item = contents.Add(top ? -1 : volume, mz::Gbk(pieces[i]), mz::kIconPage);
    if (top) volume = item;
  }
  const int count = contents.Count();

  // A novel opened for the first time has no NovelConfig yet.
  const bool exists = pieces.size() > 1;
  mz::BookmarkSlots slots = mz::RebuildBookmarkSlots(
      exists ? std::optional<std::array<mz::Gbk, mz::kBookmarkSlots>>(model.stored) : std::nullopt);
  if (!exists) Check(slots == mz::PlaceholderSlots());
  model.CheckAgrees(slots);

  for (const char op : ops) {
    const auto code = static_cast<unsigned char>(op);
    const int arg = code / 6;
    switch (code % 6) {
      case 0: {  // "添加(&N)" on item `arg` (an index past the contents is a position of none)
        const int index = count > 0 ? arg % (count + 1) : 0;
        const mz::Gbk text = mz::MakeBookmarkText(index, contents.Text(index));
        const std::vector<mz::Gbk> before = Held(slots);
        std::size_t copies = 0;
        std::vector<mz::Gbk> rest;
        bool skipped = false;
        for (const mz::Gbk& caption : before) {
          copies += caption == text ? 1 : 0;
          if (caption == text && !skipped) {
            skipped = true;
          } else {
            rest.push_back(caption);
          }
        }
        model.Apply(mz::AddBookmark(slots, text));
        const std::vector<mz::Gbk> after = Held(slots);
        Check(slots[0].caption == text && Holds(slots[0]));
        std::size_t copiesAfter = 0;
        for (const mz::Gbk& caption : after) copiesAfter += caption == text ? 1 : 0;
        Check(copiesAfter == std::max<std::size_t>(copies, 1));
        // The others keep their order below it; only the oldest can be dropped.
        Check(after.size() <= rest.size() + 1 && after.size() >= before.size());
        for (std::size_t k = 1; k < after.size(); ++k) Check(after[k] == rest[k - 1]);
        // A bookmark just added opens its item.
        if (index < count) {
          mz::BookmarkSlots copy = slots;
          const mz::BookmarkOpening opening = mz::OpenBookmark(copy, 0, contents);
          Check(opening.kind == mz::BookmarkOpening::Kind::Select && opening.index == index);
        }
        break;
      }
      case 1: {  // a click on slot `arg` (10 and above: no such slot)
        const int slot = arg % 12;
        const mz::BookmarkSlots before = slots;
        const mz::BookmarkOpening opening = mz::OpenBookmark(slots, slot, contents);
        using Kind = mz::BookmarkOpening::Kind;
        mz::BookmarkSlots expected = before;
        if (opening.kind == Kind::Select) {
          Check(opening.index >= 0 && opening.index < count);
          const auto target = mz::ParseBookmarkText(before[static_cast<std::size_t>(slot)].caption);
          Check(target && target->index == opening.index &&
                target->itemText == contents.Text(opening.index));
        }
        if (opening.kind == Kind::Stale) {
          const auto n = static_cast<std::size_t>(slot);
          Check(opening.message == mz::bookmark_texts::StaleStart() + before[n].caption +
                                       mz::bookmark_texts::StaleEnd());
          expected[n] = mz::BookmarkSlot{};
          model.staleKept[n] = model.staleKept[n] || !mz::Trim(model.stored[n]).empty();
        } else {
          Check(opening.message.empty());
        }
        Check(slots == expected);
        break;
      }
      case 2:    // the bookmark tab: fill, show each item, delete one, OK
      case 3: {  // the same, "清空书签" first
        mz::BookmarkList list = mz::FillBookmarkList(slots, true);
        Check(list.enabled && list.items == Held(slots));
        Check(mz::FillBookmarkList(slots, false).items.empty());
        for (const mz::Gbk& item : list.items) {
          const mz::BookmarkDetails details = mz::ShowBookmarkDetails(item, contents);
          const auto target = mz::ParseBookmarkText(item);
          Check(details.ok == target.has_value());
          Check(details.ok ? details.message.empty() && details.sectionName == target->itemText
                           : details.message == mz::bookmark_texts::BadEntry());
        }
        std::vector<mz::Gbk> kept = list.items;
        const int selected = static_cast<int>(arg % 12) - 1;
        mz::DeleteSelectedBookmark(list, selected);
        if (selected >= 0 && selected < static_cast<int>(kept.size()))
          kept.erase(kept.begin() + selected);
        if (code % 6 == 3) {
          mz::ClearBookmarkList(list);
          kept.clear();
        }
        Check(list.items == kept);
        model.Apply(mz::SaveBookmarkList(list, slots));
        Check(Held(slots) == kept);
        if (kept.empty()) Check(slots == mz::PlaceholderSlots());
        break;
      }
      case 4:  // the novel opened again: the slots come from the file
        slots = mz::RebuildBookmarkSlots(model.stored);
        model.staleKept = {};
        break;
      case 5: {  // bookmark texts of every item, and of indices past five digits
        for (int i = 0; i < count; ++i) CheckBookmarkText(i, contents.Text(i));
        CheckBookmarkText(99999 + arg, ops);
        CheckBookmarkText(arg, ops);
        break;
      }
    }
    model.CheckAgrees(slots);
    for (std::size_t n = 1; n < slots.size(); ++n) Check(slots[n].visible == slots[n].enabled);
  }
  return 0;
}
