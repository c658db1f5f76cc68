/*
 * Asks for a search and writes the choices into the caller's FindState. The constructor empties
 * the text of that state, and only AcceptFindDialog fills it again, once the input has passed its
 * checks. Run therefore reads an empty text as a cancelled dialog. The error label doubles as the
 * check: ShowPatternError fills it while the user types, and accepting is refused as long as it
 * shows something.
 */
#include "app/find/find_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/find/find_texts.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"
#include "core/find/find_search.h"

namespace mz {

using dialog_parts::DialogLink;
using dialog_parts::Place;
namespace texts = find_texts_ui;

namespace {

constexpr int kOuterWidth = 266;
constexpr int kOuterHeight = 196;

}  // namespace

FindDialog::FindDialog(UserPrompt& prompt, FindState& state, QWidget* parent)
    : QDialog(parent), prompt_(prompt), state_(state) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(U(texts::kCaption));
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);
  // Only the text is cleared; the other choices in the state keep their old values if the dialog
  // is cancelled.
  state_.text.clear();
  BuildControls();
}

FindDialog::Request FindDialog::Run() {
  request_ = kNone;
  exec();
  return state_.text.empty() ? kNone : request_;
}

FindDialog::Request FindDialog::Ask(UserPrompt& prompt, FindState& state, QWidget* parent) {
  FindDialog dialog(prompt, state, parent);
  return dialog.Run();
}

void FindDialog::BuildControls() {
  currentPage_ =
      Place(new QRadioButton(U(texts::kCurrentPage), this), "单选框_当前页", 16, 8, 88, 20);
  wholeNovel_ =
      Place(new QRadioButton(U(texts::kWholeNovel), this), "单选框_全文", 120, 8, 100, 20);
  currentPage_->setChecked(true);

  group_ = Place(new QGroupBox(this), "分组框1", 8, 32, 244, 134);
  textEdit_ = Place(new QLineEdit(group_), "编辑框1", 8, 18, 228, 20);
  matchCase_ =
      Place(new QCheckBox(U(texts::kMatchCase), group_), "选择框_区分大小写", 8, 46, 96, 20);
  up_ = Place(new QRadioButton(U(texts::kUp), group_), "单选框_向上", 116, 46, 56, 20);
  down_ = Place(new QRadioButton(U(texts::kDown), group_), "单选框_向下", 176, 46, 56, 20);
  down_->setChecked(true);
  // The direction belongs to a search of the whole novel, and the dialog opens on the current
  // page.
  SetDirectionEnabled(false);
  regex_ = Place(new QCheckBox(U(texts::kRegex), group_), "选择框_正则表达式", 8, 70, 96, 20);
  // The reason a pattern cannot be searched with, in two lines under its box.
  patternError_ = Place(new QLabel(group_), "标签_表达式错误", 8, 92, 228, 34);
  patternError_->setTextFormat(Qt::PlainText);
  patternError_->setWordWrap(true);
  patternError_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  patternError_->setStyleSheet(QStringLiteral("color: #C00000;"));
  findAllLink_ =
      Place(new DialogLink(U(texts::kFindAll), group_), "超级链接框_查找全部", 136, 70, 56, 20);
  findLink_ = Place(new DialogLink(U(texts::kFind), group_), "超级链接框_查找", 200, 70, 32, 20);

  connect(currentPage_, &QRadioButton::clicked, this, [this] { SetDirectionEnabled(false); });
  connect(wholeNovel_, &QRadioButton::clicked, this, [this] { SetDirectionEnabled(true); });
  connect(findLink_, &DialogLink::clicked, this, [this] { AcceptFindDialog(kFind); });
  connect(findAllLink_, &DialogLink::clicked, this, [this] { AcceptFindDialog(kFindAll); });
  connect(textEdit_, &QLineEdit::textChanged, this, &FindDialog::ShowPatternError);
  connect(regex_, &QCheckBox::toggled, this, &FindDialog::ShowPatternError);
  // A keyboard user expects Return to search, as the link does: in the text box and after
  // choosing an option alike.
  connect(textEdit_, &QLineEdit::returnPressed, this, [this] { AcceptFindDialog(kFind); });
  textEdit_->setFocus();
}

// Catches Return while an option has the focus; other keys keep QDialog's handling, such as Escape
// to close.
void FindDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    AcceptFindDialog(kFind);
    return;
  }
  QDialog::keyPressEvent(event);
}

void FindDialog::SetDirectionEnabled(bool enabled) {
  up_->setEnabled(enabled);
  down_->setEnabled(enabled);
}

QString FindDialog::PatternError() const {
  // Plain text has no syntax to get wrong: "(" is reported only while the regular expression box
  // is checked. An empty box shows no error either; AcceptFindDialog has its own message for that.
  if (!regex_->isChecked() || textEdit_->text().isEmpty()) return {};
  return FromGbk(FindQueryError({ToGbk(textEdit_->text()), matchCase_->isChecked(), true}));
}

void FindDialog::ShowPatternError() { patternError_->setText(PatternError()); }

void FindDialog::AcceptFindDialog(Request request) {
  if (textEdit_->text().isEmpty()) {
    prompt_.Ask(U(texts::kNoText), U(texts::kHintTitle), prompt::kInfo);
    textEdit_->setFocus();
    return;
  }
  // Checked again because toggling the case box does not refresh the label, though the query
  // tested includes that choice.
  ShowPatternError();
  if (!patternError_->text().isEmpty()) {
    textEdit_->setFocus();
    return;
  }
  // Nothing is written to the state before this point, so a refused attempt leaves its text empty
  // and closing the dialog afterwards still counts as cancelling.
  state_.text = ToGbk(textEdit_->text());
  state_.searchUp = up_->isChecked();
  state_.matchCase = matchCase_->isChecked();
  state_.regex = regex_->isChecked();
  state_.wholeNovel = wholeNovel_->isChecked() ? 1 : 0;
  // Set before accept, which ends the exec in Run, where it is read.
  request_ = request;
  accept();
}

}  // namespace mz
