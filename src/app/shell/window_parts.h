#pragma once
// Small controls of the main window: the status bar with its six parts, the splitter bar, the
// link labels of the control panel and the client area that lays the window out on resize.

#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace mz {

// `状态条1`: six parts side by side; part 0 takes the width the layout gives it, the others
// keep their design widths, or more where a text they show needs it (FitPart).
class StatusBar : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kParts = 6;
  static constexpr std::array<int, kParts> kDesignWidths = {200, 90, 85, 100, 65, 70};
  explicit StatusBar(QWidget* parent);

  void SetPartText(int part, const QString& text);
  [[nodiscard]] QString PartText(int part) const;
  [[nodiscard]] int PartWidth(int part) const { return widths_.at(part); }
  // The rectangle of a part in the bar's coordinates.
  [[nodiscard]] QRect PartRect(int part) const;
  // Sets the width of part 0 (never below 0) and places the parts.
  void SetFirstPartWidth(int width);
  // A note at the right end of part 0, over the end of its text, with `tip` as its tool tip: what
  // the reader has to say about the open novel's file. "" for none.
  void SetNote(const QString& text, const QString& tip = {});
  [[nodiscard]] QString Note() const;
  // Widens part `part` (1..5) so that each of `texts`, the longest ones it shows, fits whole.
  void FitPart(int part, const QStringList& texts);
  // The width of parts 1..5 together: what part 0 leaves of the bar.
  [[nodiscard]] int OtherPartsWidth() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceParts();
  std::array<QLabel*, kParts> labels_{};
  std::array<int, kParts> widths_ = kDesignWidths;
  QLabel* note_ = nullptr;  // see SetNote
};

// `分隔条1`: a thin vertical bar; dragging it reports the new left edge on release.
class SplitterBar : public QWidget {
  Q_OBJECT

 public:
  explicit SplitterBar(QWidget* parent);

 signals:
  void moved(int position);  // the new left edge, in the parent's coordinates

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  int grabOffset_ = 0;
};

// A hyperlink-like label that acts when the left mouse button is released over it.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  LinkLabel(const QString& text, QWidget* parent);

 signals:
  void activated();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Lets the drop-down arrow of `button` (a QToolButton with a menu, in MenuButtonPopup mode) pop
// its menu up where the mouse was pressed, as the desktop's context menus do, instead of below
// the button. A click on the button itself stays the button's own. Owned by the button.
void PopUpMenuAtMouse(QToolButton* button);

// The client area of the main window: its children are placed by hand, and every resize runs the
// layout callback.
class ClientArea : public QWidget {
  Q_OBJECT

 public:
  ClientArea(QWidget* parent, std::function<void()> onResize);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> onResize_;
};

}  // namespace mz
