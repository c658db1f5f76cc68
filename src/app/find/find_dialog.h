#pragma once
// FindDialog ("内容查找"): asks what to find and where. It opens with an empty text, "当前页"
// chosen and the direction buttons disabled ("向下" chosen); "全文查找" enables them, "当前页"
// disables them again. The link "查找" (or Return anywhere in the dialog) copies the choices into
// the FindState and closes the dialog; with an empty text it says "请输入待查找内容！" and stays
// open. Escape and the close box close it without a search (the FindState's text stays empty).
//
//   if (FindDialog::Ask(prompt, state.find, this)) search(state.find);

#include <QDialog>

#include "core/find/find_in_novel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace mz {

class UserPrompt;

namespace dialog_parts {
class DialogLink;
}

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  // Empties `state.text`. `prompt` and `state` must outlive the dialog.
  FindDialog(UserPrompt& prompt, FindState& state, QWidget* parent = nullptr);

  // Shows the dialog modally; true when a search was asked for (`state.text` is not empty).
  bool Run();
  static bool Ask(UserPrompt& prompt, FindState& state, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void AcceptFindDialog();
  void SetDirectionEnabled(bool enabled);

  UserPrompt& prompt_;
  FindState& state_;
  QRadioButton* currentPage_ = nullptr;           // 单选框_当前页
  QRadioButton* wholeNovel_ = nullptr;            // 单选框_全文
  QGroupBox* group_ = nullptr;                    // 分组框1
  QLineEdit* textEdit_ = nullptr;                 // 编辑框1
  QCheckBox* matchCase_ = nullptr;                // 选择框_区分大小写
  QRadioButton* up_ = nullptr;                    // 单选框_向上
  QRadioButton* down_ = nullptr;                  // 单选框_向下
  dialog_parts::DialogLink* findLink_ = nullptr;  // 超级链接框_查找
};

}  // namespace mz
