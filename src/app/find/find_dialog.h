#pragma once
// FindDialog ("内容查找"): asks what to find and where. It opens with an empty text, "当前页"
// chosen and the direction buttons disabled ("向下" chosen); "全文查找" enables them, "当前页"
// disables them again. "正则表达式" takes the text as a regular expression: while it is ticked,
// the label under it says why the text cannot be searched with (FindQueryError, in Chinese), as
// the user types. The link "查找" (or Return anywhere in the dialog) copies the choices into the
// FindState and closes the dialog; "查找全部" does the same for the list of every hit of the whole
// novel (the direction does not count for it). With an empty text they say "请输入待查找内容！",
// with a pattern that cannot be searched with they leave its reason showing; the dialog stays open
// in both cases. Escape and the close box close it without a search (the FindState's text stays
// empty).
//
//   switch (FindDialog::Ask(prompt, state.find, this)) { case FindDialog::kFind: ... }

#include <QDialog>

#include "core/find/find_in_novel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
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
  enum Request {
    kNone,     // closed without a search
    kFind,     // "查找": the search in the page or the whole novel
    kFindAll,  // "查找全部": the list of every hit
  };

  // Empties `state.text`. `prompt` and `state` must outlive the dialog.
  FindDialog(UserPrompt& prompt, FindState& state, QWidget* parent = nullptr);

  // Shows the dialog modally; what was asked for (kNone: `state.text` is empty).
  Request Run();
  static Request Ask(UserPrompt& prompt, FindState& state, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void AcceptFindDialog(Request request);
  void SetDirectionEnabled(bool enabled);
  // The reason the text cannot be searched with as a regular expression, "" when it can (or the
  // box is not ticked, or the text is empty).
  QString PatternError() const;
  void ShowPatternError();

  UserPrompt& prompt_;
  FindState& state_;
  Request request_ = kNone;
  QRadioButton* currentPage_ = nullptr;              // 单选框_当前页
  QRadioButton* wholeNovel_ = nullptr;               // 单选框_全文
  QGroupBox* group_ = nullptr;                       // 分组框1
  QLineEdit* textEdit_ = nullptr;                    // 编辑框1
  QCheckBox* matchCase_ = nullptr;                   // 选择框_区分大小写
  QRadioButton* up_ = nullptr;                       // 单选框_向上
  QRadioButton* down_ = nullptr;                     // 单选框_向下
  QCheckBox* regex_ = nullptr;                       // 选择框_正则表达式
  QLabel* patternError_ = nullptr;                   // 标签_表达式错误
  dialog_parts::DialogLink* findAllLink_ = nullptr;  // 超级链接框_查找全部
  dialog_parts::DialogLink* findLink_ = nullptr;     // 超级链接框_查找
};

}  // namespace mz
