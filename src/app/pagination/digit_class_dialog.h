#pragma once
// DigitClassDialog ("定义“X”"): edits the digit class that stands for X in a heading expression —
// which numeral characters may form the number and how many of them. The rules (reading a class
// into the check boxes, building one, the two error messages) live in
// core/pagination/digit_class.h.
//
//   if (std::optional<Gbk> edited = DigitClassDialog::Edit(prompt, digitClass, this)) use(*edited);

#include <QDialog>
#include <array>
#include <optional>

#include "core/text/gbk.h"

class QCheckBox;
class QLineEdit;

namespace mz {

class UserPrompt;

class DigitClassDialog : public QDialog {
  Q_OBJECT

 public:
  // `digitClass`: the class to edit (GBK; empty means DefaultDigitClass()). Messages go through
  // `prompt`, which must outlive the dialog.
  DigitClassDialog(UserPrompt& prompt, const Gbk& digitClass, QWidget* parent = nullptr);

  // Shows the dialog modally: the new class on OK, nullopt on cancel or close.
  std::optional<Gbk> Run();
  static std::optional<Gbk> Edit(UserPrompt& prompt, const Gbk& digitClass, QWidget* parent);

  // The class built by the last successful OK, nullopt before.
  [[nodiscard]] const std::optional<Gbk>& result() const noexcept { return result_; }

 private:
  void BuildControls();
  void AcceptDigitClassDialog();

  UserPrompt& prompt_;
  std::optional<Gbk> result_;
  std::array<QCheckBox*, 4> builtIn_{};  // 选择框1..选择框4
  QCheckBox* customCheck_ = nullptr;     // 选择框_自定义
  QLineEdit* customEdit_ = nullptr;      // 编辑框1
  QLineEdit* minEdit_ = nullptr;         // 编辑框2
  QLineEdit* maxEdit_ = nullptr;         // 编辑框3
};

}  // namespace mz
