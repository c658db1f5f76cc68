#pragma once
// Hiding the main window to the tray and back (the F11 hot key and the tray icon's double click).
//
// With a system tray: hiding hides the window and shows the tray icon (the program icon, tip
// "双击显示主窗口"); showing the window again removes the icon. Without a system tray the window is
// minimised instead, so that it can always be found again. The icon's menu (a right click) holds
// the entries the window gives it (SetMenuEntries), the ones that work while it is hidden.

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace mz {

class TrayHider : public QObject {
  Q_OBJECT

 public:
  // Whether a system tray is there; by default QSystemTrayIcon::isSystemTrayAvailable(), asked at
  // each hiding.
  using TrayProbe = std::function<bool()>;

  // `window` is the window to hide and show; it must outlive this object or be deleted with it.
  explicit TrayHider(QWidget* window, QObject* parent = nullptr, TrayProbe probe = {});
  ~TrayHider() override;

  // The tray icon's menu: `entries` in order (nullptr for a separator). The actions stay owned
  // where they are; an action deleted leaves the menu.
  void SetMenuEntries(std::initializer_list<QAction*> entries);

  // ToggleTrayHiding: with a tray, a visible window (minimised or not) is hidden to the tray;
  // without one, a visible window that is not minimised is minimised. Otherwise the window is
  // shown normally, raised, and the tray icon removed.
  void ToggleTrayHiding();
  // The tray icon's activation: a double click shows the window and removes the icon; every other
  // reason is ignored.
  void OnTrayEvent(QSystemTrayIcon::ActivationReason reason);

  [[nodiscard]] QSystemTrayIcon* trayIcon() const noexcept { return tray_; }
  // The icon's menu; nullptr before SetMenuEntries.
  [[nodiscard]] QMenu* trayMenu() const noexcept { return menu_.get(); }
  // True while the window is hidden or minimised by this object.
  [[nodiscard]] bool isHidden() const noexcept { return hidden_; }

 signals:
  void hiddenChanged(bool hidden);

 private:
  void Hide();
  void Restore();

  QPointer<QWidget> window_;
  QSystemTrayIcon* tray_;
  std::unique_ptr<QMenu> menu_;  // a top-level menu: the tray icon does not own it
  TrayProbe probe_;
  bool hidden_ = false;
};

}  // namespace mz
