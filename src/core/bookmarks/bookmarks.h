#pragma once
// A novel's bookmarks: at most ten, newest first, each naming one contents item by its index and
// its text.
//
// A bookmark text (BookmarkText) is the item's index as FormatBookmarkIndex(index, 5), the
// separator " ※ " (space, GBK A1 F9, space) and the item's text, with nothing before or after:
// "00012 ※ 第十二章 归来". It is stored in the novel's NovelConfig, section "书签", key "书签1"
// (the newest) to "书签10"; a missing or empty key is a free place.
//
// In the window the list is the ten slots of the menu "书签(&M)": slot 0 is the item "还没有书签",
// slots 1..9 the items "mark1".."mark9"; slot n-1 holds key n. A slot that holds a bookmark is
// visible and enabled with the bookmark text as its caption. The placeholder state (no bookmark at
// all): slot 0 shows "还没有书签", visible and disabled; slots 1..9 are hidden and disabled.
//
// The operations change the slots and return the changes of the "书签" keys, in order. Texts are
// GBK; equality is exact byte equality.
//
// The window stores them through the operations on the file at the end of this header
// (AddBookmarkToFile, SaveBookmarkListToFile): each applies its operation to the bookmarks as the
// file holds them at that moment, under the file's lock, and returns the slots the file then holds
// with the result of the write, so another reader's bookmarks are never lost and the menu shows
// what the file holds, also when the write failed.
//
// A bookmark also keeps its place inside the item's page (a page offset, 0 for the top of the
// page) in the companion key of its slot; the place moves with the bookmark. The text itself is
// unchanged by it, so a file without companion keys opens as before, every bookmark at the top of
// its page.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/novel_config.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

inline constexpr int kBookmarkSlots = 10;

struct BookmarkSlot {
  Gbk caption;
  bool visible = false;
  bool enabled = false;
  int offset = 0;  // the place inside the page of a slot that holds a bookmark
  bool operator==(const BookmarkSlot&) const = default;
};
using BookmarkSlots = std::array<BookmarkSlot, kBookmarkSlots>;

// `number` in decimal, left-padded with "0" to `width` characters; `width` times "I" when the
// decimal form is longer: (12, 5) -> "00012", (123456, 5) -> "IIIII".
[[nodiscard]] Gbk FormatBookmarkIndex(int number, int width);

// The bookmark text of contents item `index` with text `itemText`.
[[nodiscard]] Gbk MakeBookmarkText(int index, std::string_view itemText);

// The two parts of a bookmark text, split at its first " ※ ": the index (the leading decimal
// digits of the part before it, 0 when there are none: "IIIII" gives 0) and the item text (the
// rest, which may hold " ※ " itself). nullopt when the text holds no " ※ ".
struct BookmarkTarget {
  int index = 0;
  Gbk itemText;
  bool operator==(const BookmarkTarget&) const = default;
};
[[nodiscard]] std::optional<BookmarkTarget> ParseBookmarkText(std::string_view text);

// The slots at program start and in the placeholder state: "还没有书签" shown and disabled in slot
// 0, slots 1..9 empty, hidden and disabled.
[[nodiscard]] BookmarkSlots PlaceholderSlots();

// The slots for a novel from its ten stored values ([0] is key 1), nullopt when its NovelConfig
// does not exist. Each value loses its half- and full-width spaces at both ends; a non-empty value
// fills its slot (visible, enabled), an empty one leaves its slot empty, hidden and disabled, so
// gaps stay where they are. Without any bookmark (or without the file) the placeholder state.
[[nodiscard]] BookmarkSlots RebuildBookmarkSlots(
    const std::optional<std::array<Gbk, kBookmarkSlots>>& stored);
// The same with the places of the companion keys ([0] is key 1; NovelConfig::BookmarkOffsets),
// kept by the slots that hold a bookmark.
[[nodiscard]] BookmarkSlots RebuildBookmarkSlots(
    const std::optional<std::array<Gbk, kBookmarkSlots>>& stored,
    const std::array<int, kBookmarkSlots>& offsets);

// Puts bookmark `text` with the place `offset` inside its page at the top:
// - already in slot i (the first slot that holds `text`): slots 0..i-1 move down one place, `text`
//   goes to slot 0; the list keeps its length and holds `text` once;
// - new, with slot 0 holding no bookmark (the placeholder, or an empty slot 0): `text` fills slot
//   0 and nothing moves;
// - new otherwise: every slot moves down one place and `text` goes to slot 0; with ten bookmarks
//   the one in slot 9 is dropped.
// Slots move whole (caption, shown, enabled, place), so a gap (an empty key, a stale bookmark)
// moves with the list; a run of empty slots at the end is left alone. A bookmark already held takes
// the new place.
// Returns the keys written, in the order of the steps (key 1 last).
[[nodiscard]] std::vector<BookmarkWrite> AddBookmark(BookmarkSlots& slots, std::string_view text,
                                                     int offset = 0);

// What opening a bookmark slot does.
struct BookmarkOpening {
  enum class Kind {
    Nothing,  // the caption is no bookmark text (or there is no such slot)
    Select,   // select contents item `index`, which shows its page at place `offset`
    Stale,    // the item no longer has the stored text: show `message` (flags 16, title "错误");
              // the slot is now empty, hidden and disabled (the stored key stays)
  };
  Kind kind = Kind::Nothing;
  int index = -1;
  int offset = 0;
  Gbk message;  // 书签“<caption>”错误！
};
[[nodiscard]] BookmarkOpening OpenBookmark(BookmarkSlots& slots, int slot,
                                           const PageTable& contents);

// The bookmark tab of the settings window: the list `列表框_书签_查看` and whether the tab's
// controls (the list, both boxes, both buttons) are enabled.
struct BookmarkList {
  bool enabled = false;
  std::vector<Gbk> items;
};

// The list when the tab becomes the current tab: with the bookmark menu disabled (no novel open)
// empty and disabled; otherwise the caption of every slot that holds a bookmark (visible and
// enabled), in slot order. The placeholder is never listed.
[[nodiscard]] BookmarkList FillBookmarkList(const BookmarkSlots& slots, bool bookmarkMenuEnabled);

// What the boxes `编辑框_书签_卷名` and `编辑框_书签_节名` show for a selected list item: the text
// of the parent of the bookmarked item (its volume), or the item's own text for a top-level item;
// and the bookmark's item text. For an item that is no bookmark text: not `ok`, and `message`
// "错误的书签内容！" (flags 16, title "错误") is shown instead.
struct BookmarkDetails {
  bool ok = false;
  Gbk volumeName;
  Gbk sectionName;
  Gbk message;
};
[[nodiscard]] BookmarkDetails ShowBookmarkDetails(std::string_view item, const PageTable& contents);

// Removes list item `selected` (0-based; nothing happens for -1 or any index out of range).
void DeleteSelectedBookmark(BookmarkList& list, int selected);
// Removes every list item. Neither touches the slots or the file; SaveBookmarkList does.
void ClearBookmarkList(BookmarkList& list);

// The list becomes the bookmarks (OK of the settings window with the tab current): keys 1..10 are
// deleted, then item j is written to key j and fills slot j-1, with the place of the first slot
// that held its text; the other slots are empty, hidden and disabled; an empty list gives the
// placeholder state. At most ten items are kept.
[[nodiscard]] std::vector<BookmarkWrite> SaveBookmarkList(const BookmarkList& list,
                                                          BookmarkSlots& slots);

// The bookmarks of a novel's settings file and the result of an operation on them.
struct StoredBookmarks {
  FileResult result;   // ok, or why the file could not be read or written (path, FailureReason)
  BookmarkSlots held;  // what the file holds afterwards: unchanged by a failed write
};

// The slots for what `config` holds now, with their places (RebuildBookmarkSlots; the placeholder
// without a file).
[[nodiscard]] BookmarkSlots ReadBookmarkSlots(const NovelConfig& config);

// AddBookmark (with the place `offset`) on the bookmarks as `config` holds them now, stored in one
// atomic replacement under the file's lock. Two readers adding bookmarks to one novel at once both
// keep theirs.
[[nodiscard]] StoredBookmarks AddBookmarkToFile(const NovelConfig& config, std::string_view text,
                                                int offset = 0);

// The bookmark tab's OK on the bookmarks as `config` holds them now. When they are still those of
// `shown` (the slots the list was filled from; a slot emptied as stale may still hold its bookmark
// in the file), this is SaveBookmarkList of `list`. When another reader changed them meanwhile, the
// bookmarks that the window showed and that are no longer in the list are deleted, once each, and
// every other bookmark stays, in its order, the other reader's included (a stale one as well); then
// the list is stored from key 1 on as SaveBookmarkList does.
[[nodiscard]] StoredBookmarks SaveBookmarkListToFile(const NovelConfig& config,
                                                     const BookmarkList& list,
                                                     const BookmarkSlots& shown);

}  // namespace mz
