#pragma once
// RegexHelpWindow ("关于正则表达式", modal): the help text on pagination expressions, in an edit
// box (编辑框1) that fills the window. Opened from the Help menu and from the settings window.

#include <QDialog>

class QPlainTextEdit;

namespace mz {

class RegexHelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit RegexHelpWindow(QWidget* parent = nullptr);
  // Shows the window modally over `parent`.
  static void Show(QWidget* parent);

  [[nodiscard]] QPlainTextEdit* edit() const noexcept { return edit_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPlainTextEdit* edit_ = nullptr;  // 编辑框1
};

}  // namespace mz
