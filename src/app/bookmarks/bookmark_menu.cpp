// The bookmark menu "书签(&M)" of the main window: its ten slots shown from AppState.bookmarkSlots,
// adding and opening bookmarks, and the way to the bookmark tab of the settings window. The rules
// live in core/bookmarks.

#include <QAction>
#include <QMenu>

#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "core/config/novel_config.h"
#include "core/files/paths.h"

namespace mz {

void MainWindow::ConnectBookmarksAndFind() {
  connect(menus_.addBookmark, &QAction::triggered, this, &MainWindow::AddCurrentPosition);
  for (int slot = 0; slot < kBookmarkSlots; ++slot) {
    QAction* item =
        slot == 0 ? menus_.noBookmark : menus_.marks[static_cast<std::size_t>(slot - 1)];
    connect(item, &QAction::triggered, this, [this, slot] { OpenBookmark(slot); });
  }
  // The shortcut Ctrl+N of "添加(&N)" would still fire while the menu is disabled: the item
  // follows the menu's enabled state, whoever sets it.
  QAction* menu = menus_.bookmarks->menuAction();
  connect(menu, &QAction::changed, this,
          [this, menu] { menus_.addBookmark->setEnabled(menu->isEnabled()); });
  menus_.addBookmark->setEnabled(menu->isEnabled());

  connect(menus_.find, &QAction::triggered, this, &MainWindow::FindCommand);
  connect(menus_.findNext, &QAction::triggered, this, &MainWindow::FindNext);
}

void MainWindow::RebuildBookmarkMenu() {
  const NovelConfig novelConfig(FsPath(state_.novelConfigPath));
  std::optional<std::array<Gbk, kBookmarkSlots>> stored;
  if (novelConfig.Exists()) stored = novelConfig.Bookmarks();
  state_.bookmarkSlots = RebuildBookmarkSlots(stored);
  ShowBookmarkSlots();
}

void MainWindow::ShowBookmarkSlots() {
  for (int slot = 0; slot < kBookmarkSlots; ++slot) {
    QAction* item =
        slot == 0 ? menus_.noBookmark : menus_.marks[static_cast<std::size_t>(slot - 1)];
    const BookmarkSlot& shown = state_.bookmarkSlots[static_cast<std::size_t>(slot)];
    // A "&" of an item's text is shown as itself, not as a mnemonic.
    item->setText(FromGbk(shown.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    item->setVisible(shown.visible);
    item->setEnabled(shown.enabled);
  }
}

void MainWindow::AddCurrentPosition() {
  // Without a selected item there is no position to keep (it could never be opened).
  const int index = selectedIndex();
  if (index < 0 || index >= state_.contents.Count()) return;
  state_.bookmarkSlots = AddBookmarkToFile(NovelConfig(FsPath(state_.novelConfigPath)),
                                           MakeBookmarkText(index, state_.contents.Text(index)))
                             .held;
  ShowBookmarkSlots();
}

void MainWindow::OpenBookmark(int slot) {
  const BookmarkOpening opening = mz::OpenBookmark(state_.bookmarkSlots, slot, state_.contents);
  switch (opening.kind) {
    case BookmarkOpening::Kind::Nothing:
      return;
    case BookmarkOpening::Kind::Select:
      SelectTreeItem(opening.index);
      ShowSelectedPage();
      return;
    case BookmarkOpening::Kind::Stale:
      prompt_->Ask(FromGbk(opening.message), U(shell_texts::kTitleError), prompt::kError);
      ShowBookmarkSlots();
      return;
  }
}

void MainWindow::SaveBookmarkList(const BookmarkList& list) {
  state_.bookmarkSlots = SaveBookmarkListToFile(NovelConfig(FsPath(state_.novelConfigPath)), list,
                                                state_.bookmarkSlots)
                             .held;
  ShowBookmarkSlots();
}

bool MainWindow::bookmarkMenuEnabled() const { return menus_.bookmarks->menuAction()->isEnabled(); }

}  // namespace mz
