/*
 * Keeps a fixed row of menu actions in step with the bookmark slots of the open novel. The slots
 * come from the novel's config file on a rebuild, or from the result of a write that adds a
 * position or saves an edited list; either way they are held first and then copied onto the
 * actions. Opening an item consults the held slots and not the file, so a rebuild is needed once
 * another novel's config path is in place.
 */
#include "app/bookmarks/bookmark_menu.h"

#include <QAction>

#include "app/display/navigation.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/files/paths.h"

namespace mz {

BookmarkMenu::BookmarkMenu(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.add = MakeAction(this, "添加(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
  actions_.add->setEnabled(false);
  connect(actions_.add, &QAction::triggered, this, &BookmarkMenu::AddCurrentPosition);
  for (int slot = 0; slot < kBookmarkSlots; ++slot) {
    QAction* item = nullptr;
    // Slot 0 doubles as the notice that there are no bookmarks; it stays visible but disabled
    // until ShowSlots gives it a slot's caption and state.
    if (slot == 0) {
      item = MakeAction(this, "还没有书签");
      item->setEnabled(false);
    } else {
      item = new QAction(this);
      item->setObjectName(QStringLiteral("mark%1").arg(slot));
      item->setVisible(false);
    }
    // The slot is captured by value because the loop variable is gone when the action fires.
    connect(item, &QAction::triggered, this, [this, slot] { Open(slot); });
    actions_.slotItems[static_cast<std::size_t>(slot)] = item;
  }
}

void BookmarkMenu::SetAvailable(bool available) {
  available_ = available;
  // The shortcut Ctrl+N of "添加(&N)" would still fire while the menu is disabled.
  actions_.add->setEnabled(available);
  // Emitted on every call, even without a change, and last, so that receivers find the action
  // already switched.
  emit availabilityChanged(available);
}

void BookmarkMenu::Rebuild() {
  given_.bookmarkSlots = ReadBookmarkSlots(NovelConfig(FsPath(given_.novel.novelConfigPath)));
  ShowSlots();
}

void BookmarkMenu::ShowSlots() {
  for (int slot = 0; slot < kBookmarkSlots; ++slot) {
    QAction* item = actions_.slotItems[static_cast<std::size_t>(slot)];
    const BookmarkSlot& shown = given_.bookmarkSlots[static_cast<std::size_t>(slot)];
    // A "&" of an item's text is shown as itself, not as a mnemonic.
    item->setText(FromGbk(shown.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setVisible(shown.visible);
    item->setEnabled(shown.enabled);
  }
}

void BookmarkMenu::AddCurrentPosition() {
  // Without a selected item there is no position to keep (it could never be opened).
  const int index = given_.navigation.SelectedIndex();
  const PageTable& contents = given_.novel.contents;
  // With 3 items, indexes 0 to 2 pass; -1 and 3 add nothing.
  if (index < 0 || index >= contents.Count()) return;
  // With the place inside the page that is at the top of the view.
  Show(AddBookmarkToFile(NovelConfig(FsPath(given_.novel.novelConfigPath)),
                         MakeBookmarkText(index, contents.Text(index)),
                         static_cast<int>(given_.navigation.ShownOffset())));
}

// The returned slots are taken over and drawn whatever the write's result, which is reported
// afterwards.
void BookmarkMenu::Show(const StoredBookmarks& stored) {
  given_.bookmarkSlots = stored.held;
  ShowSlots();
  given_.writeReports.Report(stored.result);
}

void BookmarkMenu::Open(int slot) {
  const BookmarkOpening opening = OpenBookmark(given_.bookmarkSlots, slot, given_.novel.contents);
  switch (opening.kind) {
    case BookmarkOpening::Kind::Nothing:
      return;
    case BookmarkOpening::Kind::Select:
      given_.navigation.ShowItemAt(opening.index, static_cast<std::size_t>(opening.offset));
      return;
    // The view stays where it is; after the message the items are redrawn from the held slots.
    case BookmarkOpening::Kind::Stale:
      given_.prompt.Ask(FromGbk(opening.message), U(shell_texts::kTitleError), prompt::kError);
      ShowSlots();
      return;
  }
}

void BookmarkMenu::SaveList(const BookmarkList& list) {
  Show(SaveBookmarkListToFile(NovelConfig(FsPath(given_.novel.novelConfigPath)), list,
                              given_.bookmarkSlots));
}

}  // namespace mz
