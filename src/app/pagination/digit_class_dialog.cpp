/*
 * Shows a digit class as check boxes and edit boxes and builds a new class from them. The
 * constructor fills the controls from ReadDigitClass; the OK button sends their contents through
 * BuildDigitClass, and only an error-free build sets result_ and closes the dialog. Run hands
 * result_ to the caller, and Edit wraps the whole exchange around a dialog that lives on the
 * stack.
 */
#include "app/pagination/digit_class_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"
#include "core/pagination/digit_class.h"

namespace mz {

using dialog_parts::Place;
using dialog_parts::TypingLimit;

namespace {

const char* const kCaption = "定义“X”";
const char* const kErrorTitle = "错误";
constexpr int kOuterWidth = 301;
constexpr int kOuterHeight = 296;
constexpr int kCustomMaxBytes = 100;
constexpr int kCountMaxLength = 2;

// An edit box drawn inside its own frame (外形框) instead of the usual sunken border.
QLineEdit* FramedEdit(QWidget* parent, const char* name, const char* frameName, int x, int y, int w,
                      int h) {
  // The frame reaches one pixel beyond the edit box on each side: a box at 16,136 sized 248 x 20
  // gets a frame at 15,135 sized 250 x 22. It is created first because later siblings are stacked
  // above earlier ones, which keeps the edit box on top.
  auto* frame = Place(new QFrame(parent), frameName, x - 1, y - 1, w + 2, h + 2);
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(1);
  auto* edit = Place(new QLineEdit(parent), name, x, y, w, h);
  edit->setFrame(false);
  return edit;
}

}  // namespace

DigitClassDialog::DigitClassDialog(UserPrompt& prompt, const Gbk& digitClass, QWidget* parent)
    : QDialog(parent), prompt_(prompt) {
  setObjectName(QStringLiteral("DigitClassDialog"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);
  BuildControls();

  // InitDigitClassDialog: the dialog works on the form; the caller's class changes only on OK.
  const DigitClassForm form = ReadDigitClass(digitClass);
  for (std::size_t i = 0; i < builtIn_.size(); ++i) builtIn_[i]->setChecked(form.builtIn[i]);
  customCheck_->setChecked(form.custom);
  // setChecked does not emit clicked, the signal that enables this box when the user ticks the
  // option, so the state is set by hand here and again after a build.
  customEdit_->setEnabled(form.custom);
  customEdit_->setText(FromGbk(form.customText));
  minEdit_->setText(FromGbk(form.minText));
  maxEdit_->setText(FromGbk(form.maxText));
}

std::optional<Gbk> DigitClassDialog::Run() {
  // Forgets the class of an earlier run; otherwise cancelling a second run would return the first
  // one's result.
  result_.reset();
  exec();
  return result_;
}

std::optional<Gbk> DigitClassDialog::Edit(UserPrompt& prompt, const Gbk& digitClass,
                                          QWidget* parent) {
  DigitClassDialog dialog(prompt, digitClass, parent);
  return dialog.Run();
}

void DigitClassDialog::BuildControls() {
  auto* group = Place(new QGroupBox(this), "分组框1", 8, 8, 280, 224);
  const std::array<Gbk, 4>& captions = DigitClassCaptions();
  const char* const names[] = {"选择框1", "选择框2", "选择框3", "选择框4"};
  for (std::size_t i = 0; i < builtIn_.size(); ++i) {
    // Rows are 24 pixels apart, at y = 16, 40, 64 and 88, which puts the custom row at 112
    // directly below them.
    builtIn_[i] = Place(new QCheckBox(FromGbk(captions[i]), group), names[i], 16,
                        16 + 24 * static_cast<int>(i), 200, 24);
  }
  customCheck_ = Place(new QCheckBox(QStringLiteral("自定义(100字符以内，1汉字=2字符)"), group),
                       "选择框_自定义", 16, 112, 224, 24);
  customEdit_ = FramedEdit(group, "编辑框1", "外形框1", 16, 136, 248, 20);
  TypingLimit::Install(customEdit_, kCustomMaxBytes, false, true);
  customEdit_->setEnabled(false);

  Place(new QLabel(QStringLiteral("以上内容出现次数设定(最多99次)"), group), "标签1", 16, 168, 192,
        24);
  Place(new QLabel(QStringLiteral("最少"), group), "标签2", 16, 192, 80, 24);
  Place(new QLabel(QStringLiteral("最多"), group), "标签3", 104, 192, 80, 24);
  minEdit_ = FramedEdit(group, "编辑框2", "外形框2", 48, 192, 48, 18);
  maxEdit_ = FramedEdit(group, "编辑框3", "外形框3", 136, 192, 48, 18);
  for (QLineEdit* edit : {minEdit_, maxEdit_}) {
    TypingLimit::Install(edit, kCountMaxLength, true, false);
    edit->setAlignment(Qt::AlignCenter);
  }

  auto* cancel = Place(new QPushButton(QStringLiteral("取消"), this), "按钮1", 136, 240, 64, 24);
  auto* ok = Place(new QPushButton(QStringLiteral("确定"), this), "按钮2", 208, 240, 64, 24);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box
  // would then press one of them.
  cancel->setAutoDefault(false);
  ok->setAutoDefault(false);

  connect(customCheck_, &QCheckBox::clicked, customEdit_, &QLineEdit::setEnabled);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &DigitClassDialog::AcceptDigitClassDialog);
}

void DigitClassDialog::AcceptDigitClassDialog() {
  DigitClassForm form;
  for (std::size_t i = 0; i < builtIn_.size(); ++i) form.builtIn[i] = builtIn_[i]->isChecked();
  form.custom = customCheck_->isChecked();
  form.customText = ToGbk(customEdit_->text());
  form.minText = ToGbk(minEdit_->text());
  form.maxText = ToGbk(maxEdit_->text());

  // The build returns a form of its own along with the class. Its check states go back into the
  // controls even when there is an error, so the user sees the choices as the build left them; the
  // texts in the edit boxes stay as typed.
  const DigitClassBuild build = BuildDigitClass(form);
  for (std::size_t i = 0; i < builtIn_.size(); ++i) builtIn_[i]->setChecked(build.form.builtIn[i]);
  customCheck_->setChecked(build.form.custom);
  customEdit_->setEnabled(build.form.custom);
  if (build.error != DigitClassError::None) {
    prompt_.Ask(FromGbk(DigitClassErrorMessage(build.error)), QString::fromUtf8(kErrorTitle),
                prompt::kError);
    // For this error the maximum is selected, so that typing replaces it at once.
    if (build.error == DigitClassError::MaxTooLow) {
      maxEdit_->setFocus(Qt::OtherFocusReason);
      maxEdit_->selectAll();
    }
    // Leaving without accept() keeps the dialog open for another try, with result_ untouched.
    return;
  }
  // Set before accept(), because that ends exec() and Run then reads result_.
  result_ = build.digitClass;
  accept();
}

}  // namespace mz
