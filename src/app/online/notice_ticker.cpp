/*
 * Scrolls one line of text through the strip. The timer calls Step, which moves offset_ and asks
 * the surface to repaint; the surface reads text and offset straight from the ticker, so neither
 * is kept twice. New text, hovering, and the showing, hiding or minimising of the reader window
 * lead to FollowVisibility, the one place that starts and stops the timer.
 */
#include "app/online/notice_ticker.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>

namespace mz {

namespace {

const QColor kGround(0xEC, 0xEC, 0xEC);
constexpr int kPointSize = 9;  // the small font of a notice

}  // namespace

// The raster window the notice is painted in; it tells the ticker when the mouse enters and
// leaves.
class NoticeTicker::Surface : public QRasterWindow {
 public:
  explicit Surface(NoticeTicker& ticker) : ticker_(ticker) {
    font_ = QGuiApplication::font();
    font_.setPointSize(kPointSize);
  }
  [[nodiscard]] const QFont& font() const { return font_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), kGround);
    if (ticker_.text_.isEmpty()) return;
    painter.setFont(font_);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font_);
    // drawText takes the baseline, not the top. With height 20, ascent 12 and descent 4 it is (20
    // + 12 - 4) / 2 = 14, so the glyphs span 2 to 18 and sit centred.
    const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(ticker_.offset_, baseline, ticker_.text_);
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      // Set before the call below, which reads it to decide about the timer.
      ticker_.hovered_ = event->type() == QEvent::Enter;
      ticker_.FollowVisibility();
    }
    return QRasterWindow::event(event);
  }

 private:
  NoticeTicker& ticker_;
  QFont font_;
};

NoticeTicker::NoticeTicker(QWidget* strip)
    : QWidget(strip), surface_(new Surface(*this)), timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("互联网浏览器_滚动公告"));
  // The container takes ownership of the surface, so the ticker must not delete it itself.
  container_ = QWidget::createWindowContainer(surface_, this);
  container_->setFocusPolicy(Qt::NoFocus);
  timer_->setInterval(kStepMs);
  connect(timer_, &QTimer::timeout, this, &NoticeTicker::Step);
  setGeometry(strip->rect());
  strip->installEventFilter(this);
}

void NoticeTicker::SetText(const QString& text) {
  text_ = text;
  // The strip may be hidden still: its size holds, its resize comes when it shows.
  setGeometry(parentWidget()->rect());
  offset_ = width();
  surface_->update();
  FollowVisibility();
}

bool NoticeTicker::scrolling() const { return timer_->isActive(); }

QWindow* NoticeTicker::surface() const { return surface_; }

void NoticeTicker::Step() {
  --offset_;
  // Wraps only when the last pixel has left. In a strip 300 wide, a notice 120 wide still counts
  // as present at offset -120; the next step gives -121 and sets 300 again.
  if (offset_ + QFontMetrics(surface_->font()).horizontalAdvance(text_) < 0) offset_ = width();
  surface_->update();
}

void NoticeTicker::FollowVisibility() {
  const QWidget* reader = window();
  // Qt counts a minimised window as visible, so the window state needs its own test.
  const bool seen =
      isVisible() && reader->isVisible() && !(reader->windowState() & Qt::WindowMinimized);
  if (!text_.isEmpty() && seen && !hovered_) {
    // Starting a running timer would begin its interval anew, and frequent events would then hold
    // the notice back.
    if (!timer_->isActive()) timer_->start();
  } else {
    timer_->stop();
  }
}

bool NoticeTicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  } else if (watched == window()) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
        FollowVisibility();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void NoticeTicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The reader window is known once the ticker is in it.
  window()->removeEventFilter(this);
  window()->installEventFilter(this);
  FollowVisibility();
}

void NoticeTicker::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FollowVisibility();
}

void NoticeTicker::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the container follows the size; offset_ stays, so a notice on its way does not jump.
  container_->setGeometry(rect());
}

}  // namespace mz
