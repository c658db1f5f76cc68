/*
 * Hides a window behind a tray icon, or minimises it where the probe finds no tray, and brings it
 * back. The toggle and the icon's double click both lead to Restore, while Hide is reached from
 * the toggle alone. Hide and Restore set hidden_ after they have changed the window and then
 * report it through hiddenChanged.
 */
#include "app/shell/tray_hider.h"

#include <QMenu>
#include <QWidget>

#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"

namespace mz {

TrayHider::TrayHider(QWidget* window, QObject* parent, TrayProbe probe)
    : QObject(parent), window_(window), tray_(new QSystemTrayIcon(this)), probe_(std::move(probe)) {
  if (!probe_) probe_ = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
  tray_->setObjectName(QStringLiteral("托盘图标"));
  tray_->setIcon(icons::ProgramIcon());
  tray_->setToolTip(U(shell_texts::kTrayTip));
  connect(tray_, &QSystemTrayIcon::activated, this, &TrayHider::OnTrayEvent);
}

TrayHider::~TrayHider() = default;

void TrayHider::SetMenuEntries(std::initializer_list<QAction*> entries) {
  // The menu is built once and refilled later, so the pointer given to the icon stays valid across
  // calls.
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QStringLiteral("托盘菜单"));
    tray_->setContextMenu(menu_.get());
  }
  // Deletes the separators, which the menu owns; the entries have their owners elsewhere and
  // survive.
  menu_->clear();
  for (QAction* entry : entries) {
    if (entry == nullptr) {
      menu_->addSeparator();
    } else {
      menu_->addAction(entry);
    }
  }
}

void TrayHider::ToggleTrayHiding() {
  if (!window_) return;
  // A minimised window is still there: with a tray it goes into the tray. Without one, hiding
  // means minimising, so a minimised window comes back.
  if (window_->isVisible() && (!window_->isMinimized() || probe_())) {
    Hide();
  } else {
    Restore();
  }
}

void TrayHider::OnTrayEvent(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick) Restore();
}

void TrayHider::Hide() {
  if (probe_()) {
    window_->hide();
    tray_->show();
  } else {
    window_->showMinimized();
  }
  hidden_ = true;
  emit hiddenChanged(true);
}

void TrayHider::Restore() {
  tray_->hide();
  if (window_) {
    // Clears the minimised bit alone, so a window that was maximised comes back maximised.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  hidden_ = false;
  emit hiddenChanged(false);
}

}  // namespace mz
