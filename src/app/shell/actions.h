#pragma once
// Menu and tool bar actions as the feature objects make them, and their places in the window.
//
// Every entry of the reader's menus and tool bar is one QAction made once by the feature object
// that handles it, held under a name in that object's `Actions` record (`actions.openNovel`) and
// connected to its handler where it is made. The main window only places the actions: it never
// looks an entry up by its caption.
//
// A menu entry's object name is its caption, a tool bar button's its text: the entries keep the
// names of the window definition.

#include <QKeySequence>

class QAction;
class QMenu;
class QObject;
class QToolBar;

namespace mz {

// A menu entry with `caption` (UTF-8) as its text and object name, owned by `owner` until placed.
[[nodiscard]] QAction* MakeAction(QObject* owner, const char* caption,
                                  const QKeySequence& shortcut = {});
// A tool bar button: `text` (UTF-8) as text, tip and object name, and picture `picture` of the
// tool bar's image list (icons::ToolbarPicture).
[[nodiscard]] QAction* MakeButton(QObject* owner, const char* text, int picture);

// Puts `action` at the end of `menu`, which owns it from then on, as it owns the entries it makes
// itself.
void PlaceAction(QMenu* menu, QAction* action);
// The same for a tool bar.
void PlaceAction(QToolBar* toolbar, QAction* action);

}  // namespace mz
