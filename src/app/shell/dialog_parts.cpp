/*
 * Supplies what dialogs with fixed pixel layouts share: font and size, a typing limit for line
 * edits, a clickable label, and a label with room for an input box inside its caption. TypingLimit
 * works on two paths, as validator and as event filter, and both end in Allowed. GapLabel splits
 * its caption once, and its placing, size hint and painting all measure from the same two halves.
 */
#include "app/shell/dialog_parts.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app/shell/qt_text.h"
#include "core/text/encoding.h"

namespace mz::dialog_parts {

QFont DesignFont() {
  QFont font;
  font.setPixelSize(12);
  return font;
}

// The outer size includes the window frame, whereas setFixedSize takes the area inside it, hence
// the subtraction.
void SetDesignSize(QWidget* dialog, int outerWidth, int outerHeight) {
  dialog->setFont(DesignFont());
  dialog->setFixedSize(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
}

void TypingLimit::Install(QLineEdit* edit, int maxLength, bool digitsOnly, bool countBytes) {
  // The constructor makes the line edit the parent, so the limit is deleted with it.
  auto* limit = new TypingLimit(edit, maxLength, digitsOnly, countBytes);
  edit->setValidator(limit);
  edit->installEventFilter(limit);
}

TypingLimit::TypingLimit(QLineEdit* edit, int maxLength, bool digitsOnly, bool countBytes)
    : QValidator(edit),
      edit_(edit),
      maxLength_(maxLength),
      digitsOnly_(digitsOnly),
      countBytes_(countBytes) {}

qsizetype TypingLimit::Length(const QString& text) const {
  // In GBK a Chinese character takes two bytes, so "中a" counts 3 with countBytes_ and 2 without.
  return countBytes_ ? static_cast<qsizetype>(ToGbk(text).size()) : text.size();
}

bool TypingLimit::Allowed(const QString& text) const {
  if (digitsOnly_) {
    for (const QChar c : text) {
      // Only ASCII digits pass; full-width ones are refused.
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
  }
  return Length(text) <= maxLength_;
}

// Edits of a text within the limit are checked here (typing, pasting, input methods).
QValidator::State TypingLimit::validate(QString& input, int& /*pos*/) const {
  return Allowed(input) ? Acceptable : Invalid;
}

// A preset over the limit does not pass the validator, and the line edit checks only the edits of
// a valid text; typed characters are checked here as well.
bool TypingLimit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Backspace and other control keys carry no printable text and pass, so a text over the limit
    // can still be shortened.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
      // Works out the text as it would be after the key. With a limit of 3 and "1234" present,
      // typing 5 gives five characters and the key is swallowed; with "234" selected it gives "15"
      // and passes.
      QString after = edit_->text();
      if (edit_->hasSelectedText()) {
        after.remove(edit_->selectionStart(), edit_->selectedText().size());
        after.insert(edit_->selectionStart(), typed);
      } else {
        after.insert(edit_->cursorPosition(), typed);
      }
      if (!Allowed(after)) return true;
    }
  }
  return QValidator::eventFilter(watched, event);
}

DialogLink::DialogLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  SetActive(true);
}

void DialogLink::SetActive(bool enabled) {
  setEnabled(enabled);
  setStyleSheet(enabled ? QStringLiteral("color: #0000FF;") : QStringLiteral("color: #808080;"));
}

void DialogLink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Releasing the button outside the label cancels the click.
  if (event->button() == Qt::LeftButton && isEnabled() &&
      rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

GapLabel::GapLabel(const QString& caption, int gapWidth, QWidget* parent)
    : QLabel(caption, parent), gapWidth_(gapWidth) {
  // Two or more spaces mark the gap; "ab   cd" splits into "ab" and "cd". A single space is
  // ordinary text, and without a gap the whole caption goes into before_.
  const qsizetype start = caption.indexOf(QStringLiteral("  "));
  if (start < 0) {
    before_ = caption;
    return;
  }
  qsizetype end = start;
  while (end < caption.size() && caption.at(end) == QLatin1Char(' ')) ++end;
  before_ = caption.left(start);
  after_ = caption.mid(end);
}

// The box must share the label's parent, since x() and y() are in the parent's coordinates, and
// the label needs its final font and geometry first. A gap of 40 gives a box 36 wide with 2 pixels
// free on each side.
void GapLabel::PlaceInGap(QWidget* box, int boxHeight) const {
  const int left = fontMetrics().horizontalAdvance(before_) + 2;
  box->setGeometry(x() + left, y() + (height() - boxHeight) / 2, gapWidth_ - 4, boxHeight);
  box->raise();
}

QSize GapLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  return {metrics.horizontalAdvance(before_) + gapWidth_ + metrics.horizontalAdvance(after_),
          QLabel::sizeHint().height()};
}

// Draws the halves itself, because QLabel would paint the caption's own spaces instead of a gap of
// gapWidth_.
void GapLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QRect area = contentsRect();
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, before_);
  painter.drawText(area.adjusted(fontMetrics().horizontalAdvance(before_) + gapWidth_, 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter, after_);
}

}  // namespace mz::dialog_parts
