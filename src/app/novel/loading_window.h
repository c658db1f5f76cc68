#pragma once
// LoadingWindow: the small window with a picture and "请稍等，数据载入中。。。" shown while a large
// novel is read and paginated. It is painted once before the work starts and closed after it; the
// work itself does not process events.
//
//   LoadingWindow loading(debugMode, this);
//   loading.ShowNow();
//   ... long work ...
//   loading.close();

#include <QDialog>

namespace mz {

class LoadingWindow : public QDialog {
  Q_OBJECT

 public:
  // `titleButtons`: the title bar shows its control buttons (close, minimise); the reader gives
  // them only in debug mode (menu "调试菜单" visible). Without them the window cannot be closed by
  // the user.
  explicit LoadingWindow(bool titleButtons, QWidget* parent = nullptr);

  // Shows the window without waiting and returns once it has been painted (or after a short
  // bounded wait when the window system does not expose it).
  void ShowNow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool titleButtons_;
};

}  // namespace mz
