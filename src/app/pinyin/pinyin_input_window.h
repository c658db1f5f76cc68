#pragma once
// PinyinInputWindow ("汉字注音输入", modal): a text to annotate, typed or pasted; it starts with
// the clipboard's text and holds at most 250 characters.
//
//   if (std::optional<Gbk> text = PinyinInputWindow::Ask(openVoiceSettings, this)) ...

#include <QDialog>
#include <functional>
#include <optional>

#include "core/text/gbk.h"

class QLineEdit;

namespace mz {

class PinyinInputWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxCharacters = 250;

  // `openVoiceSettings` runs for "语音设置" (the settings window on its voice tab), over this
  // window.
  explicit PinyinInputWindow(std::function<void()> openVoiceSettings, QWidget* parent = nullptr);

  // Shows the window modally: the text of 编辑框1 (GBK) after "确定", nullopt when closed.
  static std::optional<Gbk> Ask(std::function<void()> openVoiceSettings, QWidget* parent);

  [[nodiscard]] QLineEdit* edit() const noexcept { return edit_; }

 private:
  std::function<void()> openVoiceSettings_;
  QLineEdit* edit_ = nullptr;  // 编辑框1
};

}  // namespace mz
