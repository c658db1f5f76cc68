#pragma once
// NoticeTicker `互联网浏览器_滚动公告`: the line of the notice strip. The notice scrolls from the
// right edge to the left, one pixel every 85 ms, and starts again from the right once it has gone;
// it stops while the mouse is over it, and while it cannot be seen: the strip or the reader window
// hidden (F11, the tray), the window minimised. Grey ground (#ECECEC), a small font, the notice as
// plain text.
//
// It stands in for the small browser view the notice was first shown in. It paints in a window of
// its own inside the strip (a raster window in a window container), so that a step repaints those
// few pixels alone: any widget of the reader window has the whole window composed again for each
// repaint, the reading view's web content included, which without a graphics processor keeps a
// core busy at this rate.

#include <QString>
#include <QWidget>

class QTimer;
class QWindow;

namespace mz {

class NoticeTicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kStepMs = 85;  // one pixel per step

  // Fills `strip`, and follows its size.
  explicit NoticeTicker(QWidget* strip);

  // The notice to scroll, from the right edge; "" for none.
  void SetText(const QString& text);
  [[nodiscard]] QString text() const { return text_; }
  // The notice moves: there is one, it can be seen and the mouse is not over it.
  [[nodiscard]] bool scrolling() const;
  // Where the notice's left end is, in pixels from the ticker's left edge.
  [[nodiscard]] int offset() const { return offset_; }
  // The window it paints in (the mouse enters and leaves it).
  [[nodiscard]] QWindow* surface() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step();
  void FollowVisibility();  // the timer runs exactly while the notice can move

  class Surface;
  Surface* surface_;
  QWidget* container_;
  QTimer* timer_;
  QString text_;
  int offset_ = 0;
  bool hovered_ = false;
};

}  // namespace mz
