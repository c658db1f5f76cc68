/*
 * Supplies the hand-placed controls of the main window. In the status bar widths_ is the one
 * source of the layout: a change of a width, of the note or of the bar's size ends in PlaceParts,
 * which takes each label's rectangle from PartRect. The splitter bar moves itself during a drag
 * and leaves the rest of the layout to whoever listens to its signal. The link label and the
 * client area turn a mouse release and a resize into a signal and a callback, and an event filter
 * opens a tool button's menu at the mouse.
 */
#include "app/shell/window_parts.h"

#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace mz {

StatusBar::StatusBar(QWidget* parent) : QFrame(parent) {
  for (int i = 0; i < kParts; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("状态条1_%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setIndent(2);
    labels_[i] = label;
  }
  PlaceParts();
}

void StatusBar::SetPartText(int part, const QString& text) { labels_.at(part)->setText(text); }

QString StatusBar::PartText(int part) const { return labels_.at(part)->text(); }

// The left edge is the sum of the widths before the part: with the design widths part 2 starts at
// 200 + 90 = 290 and is 85 wide.
QRect StatusBar::PartRect(int part) const {
  int left = 0;
  for (int i = 0; i < part; ++i) left += widths_[i];
  return QRect(left, 0, widths_.at(part), height());
}

void StatusBar::SetFirstPartWidth(int width) {
  widths_[0] = std::max(0, width);
  PlaceParts();
}

void StatusBar::FitPart(int part, const QStringList& texts) {
  QLabel* label = labels_.at(part);
  const QString before = label->text();
  for (const QString& text : texts) {
    // The label's own measure: its frame, indent and margins around the text.
    label->setText(text);
    // Widths never shrink here: a part of 85 becomes 97 for a text that needs 97 and stays 85 for
    // one that needs 60.
    widths_.at(part) = std::max(widths_.at(part), label->sizeHint().width());
  }
  // Measuring went through the visible label, so its own text is put back before control returns
  // to the event loop and anything is painted.
  label->setText(before);
  PlaceParts();
}

int StatusBar::OtherPartsWidth() const {
  int width = 0;
  for (int i = 1; i < kParts; ++i) width += widths_[i];
  return width;
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  PlaceParts();
}

void StatusBar::SetNote(const QString& text, const QString& tip) {
  if (note_ == nullptr) {
    note_ = new QLabel(labels_[0]);
    note_->setObjectName(QStringLiteral("状态条1_注"));
    note_->setStyleSheet(QStringLiteral("color: #B00000;"));
    note_->setAutoFillBackground(true);
  }
  note_->setText(text);
  note_->setToolTip(tip);
  note_->setVisible(!text.isEmpty());
  PlaceParts();
}

QString StatusBar::Note() const { return note_ ? note_->text() : QString(); }

void StatusBar::PlaceParts() {
  for (int i = 0; i < kParts; ++i) labels_[i]->setGeometry(PartRect(i));
  // isHidden() asks for an explicit hide, so a note set before the window is shown is placed as
  // well.
  if (note_ != nullptr && !note_->isHidden()) {
    // At the right end of part 0, inside its frame; the name keeps at least half of the part.
    const QRect inside = labels_[0]->contentsRect();
    const int width = std::min(note_->sizeHint().width(), inside.width() / 2);
    // right() is the last pixel inside, hence the + 1. With 196 pixels inside, a note that wants
    // 120 gets 98, at the right end.
    note_->setGeometry(inside.right() + 1 - width, inside.top(), width, inside.height());
  }
}

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) { setCursor(Qt::SplitHCursor); }

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  // Remembers where the bar was gripped, so that this point stays under the mouse instead of the
  // left edge jumping to it.
  grabOffset_ = event->position().toPoint().x();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  // The event's position is relative to the bar, which moves itself, so it is mapped to the parent
  // first: a bar at 200 gripped at 3 with the mouse at 53 goes to 253 - 3 = 250.
  const int left = mapToParent(event->position().toPoint()).x() - grabOffset_;
  move(std::max(0, left), y());
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  emit moved(std::max(0, mapToParent(event->position().toPoint()).x() - grabOffset_));
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
  setPalette(pal);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the label cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit activated();
  QLabel::mouseReleaseEvent(event);
}

ClientArea::ClientArea(QWidget* parent, std::function<void()> onResize)
    : QWidget(parent), onResize_(std::move(onResize)) {}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (onResize_) onResize_();
}

namespace {

// Takes left presses on the arrow and lets other events through. It is a child of the button and
// is deleted with it.
class MenuAtMouse : public QObject {
 public:
  explicit MenuAtMouse(QToolButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_ || event->type() != QEvent::MouseButtonPress) return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton || button_->menu() == nullptr) return false;
    QStyleOptionToolButton option;
    option.initFrom(button_);
    option.subControls = QStyle::SC_All;
    // These features make the style split the button in two, so the rectangle asked for below
    // covers the arrow alone.
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QRect arrow = button_->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                         QStyle::SC_ToolButtonMenu, button_);
    if (!arrow.contains(press->position().toPoint())) return false;
    button_->menu()->popup(press->globalPosition().toPoint());
    // Swallows the press; the button would otherwise handle it too and open the menu at its own
    // place.
    return true;
  }

 private:
  QToolButton* button_;
};

}  // namespace

void PopUpMenuAtMouse(QToolButton* button) { new MenuAtMouse(button); }

}  // namespace mz
