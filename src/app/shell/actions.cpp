/*
 * Builds actions whose object name equals their text, and hands them over to the menu or tool bar
 * that shows them.
 */
#include "app/shell/actions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"

namespace mz {

QAction* MakeAction(QObject* owner, const char* caption, const QKeySequence& shortcut) {
  auto* action = new QAction(U(caption), owner);
  action->setObjectName(U(caption));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QAction* MakeButton(QObject* owner, const char* text, int picture) {
  auto* button = new QAction(icons::ToolbarPicture(picture), U(text), owner);
  button->setObjectName(U(text));
  button->setToolTip(U(text));
  return button;
}

void PlaceAction(QMenu* menu, QAction* action) {
  action->setParent(menu);
  // addAction alone does not take ownership; the setParent before it is what makes the action die
  // with its menu.
  menu->addAction(action);
}

void PlaceAction(QToolBar* toolbar, QAction* action) {
  action->setParent(toolbar);
  toolbar->addAction(action);
}

}  // namespace mz
