#pragma once
// LoadingWindow: the small window with a picture and "请稍等，数据载入中。。。" shown while a large
// novel is read and paginated, or while a pagination takes long. It is painted before the work
// starts and closed after it. Work that can be given up offers the button "取消".
//
//   LoadingWindow loading(debugMode, this);
//   loading.OfferCancel();
//   connect(&loading, &LoadingWindow::cancelRequested, ...);
//   loading.ShowNow();
//   ... long work on another thread, events running ...
//   loading.close();

#include <QDialog>

class QPushButton;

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

  // Shows the button "取消" (`按钮_取消`) below the label, the window made taller for it. A click,
  // Escape or the user closing the window asks once for the work to be given up
  // (cancelRequested); the button is then disabled and the window stays until the work has ended.
  void OfferCancel();
  [[nodiscard]] bool cancelOffered() const { return cancelButton_ != nullptr; }

 signals:
  void cancelRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RequestCancel();

  bool titleButtons_;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace mz
