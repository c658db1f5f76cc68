/*
 * Pairs an editable line number with the novel's text of that line. Typing, SetLine, SetNovelText
 * and resizing refresh that text through ShowLineText, but only typing emits lineEdited. The
 * children are placed by hand, without a layout.
 */
#include "app/pagination/body_line_box.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "app/pagination/pagination_texts.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "core/pagination/paginate.h"

namespace mz {

namespace {

namespace texts = pagination_texts;

constexpr int kCaptionWidth = 72;
constexpr int kEditWidth = 64;
constexpr int kGap = 6;
constexpr int kHeight = 22;  // the row's design height
// Nine digits give at most 999999999, which fits an int, so line() can convert them without
// overflow.
constexpr int kMaxDigits = 9;

}  // namespace

BodyLineBox::BodyLineBox(QWidget* parent)
    : QWidget(parent),
      caption_(new QLabel(U(texts::kBodyLine), this)),
      edit_(new QLineEdit(this)),
      lineText_(new QLabel(this)) {
  setObjectName(QStringLiteral("正文起始行"));
  caption_->setObjectName(QStringLiteral("标签_正文起始行"));
  edit_->setObjectName(QStringLiteral("编辑框_正文起始行"));
  edit_->setPlaceholderText(U(texts::kFromTheTop));
  dialog_parts::TypingLimit::Install(edit_, kMaxDigits, true, false);
  lineText_->setObjectName(QStringLiteral("标签_正文起始行内容"));
  lineText_->setTextFormat(Qt::PlainText);
  caption_->setGeometry(0, 0, kCaptionWidth, kHeight);
  edit_->setGeometry(kCaptionWidth, 0, kEditWidth, kHeight);
  lineText_->move(kCaptionWidth + kEditWidth + kGap, 0);
  // textEdited, unlike textChanged, is not emitted by setText, so SetLine can be called in answer
  // to lineEdited without a loop.
  connect(edit_, &QLineEdit::textEdited, this, [this] {
    ShowLineText();
    emit lineEdited(line());
  });
}

void BodyLineBox::SetNovelText(std::string_view novelText) {
  text_ = novelText;
  ShowLineText();
}

void BodyLineBox::SetLine(int line) {
  const QString shown = line > 1 ? QString::number(line) : QString();
  // Setting the same text again would move the cursor to the end while the user types.
  if (edit_->text() == shown) return;
  edit_->setText(shown);
  ShowLineText();
}

// toInt gives 0 for an empty text, which is the value for no body line.
int BodyLineBox::line() const { return edit_->text().toInt(); }

void BodyLineBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The label begins at 72 + 64 + 6 = 142, so a row 400 wide leaves it 258; a row narrower than
  // 142 leaves it 0 instead of a negative width.
  lineText_->resize(std::max(0, width() - lineText_->x()), height());
  ShowLineText();
}

void BodyLineBox::ShowLineText() {
  const int n = line();
  QString shown;
  if (n > 1 && !text_.empty()) {
    const std::optional<Gbk> lineText = LineTextAt(text_, n);
    shown = lineText ? FromGbk(Trim(*lineText)) : U(texts::kNoSuchLine);
  }
  // The tooltip keeps the whole line, as the label shows only what fits its width.
  lineText_->setToolTip(shown);
  lineText_->setText(
      lineText_->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(0, lineText_->width())));
}

}  // namespace mz
