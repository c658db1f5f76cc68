#pragma once
// BookmarkMenu: the ten bookmark slots of the menu "书签(&M)" (slot 0 "还没有书签" until a bookmark
// is added, mark1..mark9), adding and opening bookmarks, and the bookmark page's list saved. The
// rules live in core/bookmarks.
//
// Owns: the slots' record (AppState.bookmarkSlots, which the settings window's bookmark page
// reads), whether the menu may be used (availabilityChanged), and the actions "添加(&N)" (Ctrl+N,
// usable with the menu) and the ten slots.
// Given: the prompts port, the reports of failed settings writes, the slots' record, the open novel
// (read: its contents and NovelConfig) and the navigation (the selected item, showing a bookmark's
// item).
//
// The menu shows what the NovelConfig holds: after a write that failed (a full disk) the slots are
// those of the file, and the failure is said with the file's path and the reason.

#include <QObject>
#include <array>

#include "core/bookmarks/bookmarks.h"

class QAction;

namespace mz {

class Navigation;
class UserPrompt;
class WriteReports;
struct LoadedNovel;

class BookmarkMenu : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* add;  // "添加(&N)" [Ctrl+N]
    std::array<QAction*, kBookmarkSlots>
        slotItems;  // "还没有书签" (disabled), mark1..mark9 (hidden)
  };
  struct Given {
    UserPrompt& prompt;
    WriteReports& writeReports;
    BookmarkSlots& bookmarkSlots;
    const LoadedNovel& novel;
    Navigation& navigation;
  };

  BookmarkMenu(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The menu may be used (a novel is open) or not; "添加(&N)" follows, and so does its shortcut.
  void SetAvailable(bool available);
  [[nodiscard]] bool available() const { return available_; }
  // The slots from the open novel's NovelConfig (placeholders when it has none).
  void Rebuild();
  // "添加(&N)": the selected contents item, with the place inside its page at the top of the view,
  // on top of the bookmarks (nothing without a selection).
  void AddCurrentPosition();
  // A click of slot 0..9: shows the bookmarked item's page at the bookmark's place, or says the
  // bookmark is stale and hides the slot.
  void Open(int slot);
  // The bookmark page's OK: `list` becomes the bookmarks (slots and file).
  void SaveList(const BookmarkList& list);

 signals:
  void availabilityChanged(bool available);

 private:
  void ShowSlots();
  // The slots for what the file holds after an operation, and its failure said.
  void Show(const StoredBookmarks& stored);

  Given given_;
  Actions actions_{};
  bool available_ = false;
};

}  // namespace mz
