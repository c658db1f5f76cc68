/*
 * Shows the read-only help on regular expressions in a modal window whose edit box follows the
 * window's size.
 */
#include "app/pinyin/regex_help_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>

#include "app/shell/qt_text.h"
#include "core/pinyin/pinyin_texts.h"

namespace mz {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 460;

}  // namespace

RegexHelpWindow::RegexHelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RegexHelpWindow"));
  setWindowTitle(U(pinyin_texts::kHelpCaption));
  setModal(true);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName(U("编辑框1"));
  edit_->setReadOnly(true);
  // A fixed-pitch font, as the help's columns are lined up in one.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(14);
  edit_->setFont(font);
  edit_->setPlainText(U(pinyin_texts::kRegexHelp));
  // Comes after the edit box is made, because resizeEvent uses edit_ without a null check.
  resize(kWidth, kHeight);
}

void RegexHelpWindow::Show(QWidget* parent) {
  RegexHelpWindow window(parent);
  // exec returns only when the window is closed, so the window can live on the stack.
  window.exec();
}

void RegexHelpWindow::resizeEvent(QResizeEvent* event) {
  edit_->setGeometry(0, 0, width(), height());
  QDialog::resizeEvent(event);
}

}  // namespace mz
