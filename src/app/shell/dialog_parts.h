#pragma once
// Small pieces shared by the reader's dialogs: the typing limits of edit boxes, the "X定义"-style
// link and the design metrics of the dialogs. Internal to the dialogs; the main window does not
// need this header.

#include <QLabel>
#include <QString>
#include <QValidator>
#include <string_view>

#include "core/text/gbk.h"

class QFont;
class QLineEdit;
class QWidget;

namespace mz::dialog_parts {

// The dialogs are laid out in the pixels of a 12-pixel font; the window sizes given with them are
// outer sizes, title bar and borders included. The client area is the outer size less these.
inline constexpr int kFrameWidth = 6;
inline constexpr int kFrameHeight = 22;
[[nodiscard]] QFont DesignFont();
// Fixes the dialog's client size for an outer design size and gives it the design font.
void SetDesignSize(QWidget* dialog, int outerWidth, int outerHeight);

// Names a control with its window-definition name (UTF-8) and sets its design geometry (pixels,
// in its parent's client area); returns it: Place(new QLabel(text, this), "标签1", 8, 8, 80, 24).
template <typename W>
W* Place(W* widget, const QString& name, int x, int y, int width, int height) {
  widget->setObjectName(name);
  widget->setGeometry(x, y, width, height);
  return widget;
}
template <typename W>
W* Place(W* widget, const char* name, int x, int y, int width, int height) {
  return Place(widget, QString::fromUtf8(name), x, y, width, height);
}

// What the user may type into an edit box: at most `maxLength` characters (or GBK bytes, when
// `countBytes`), digits only when `digitsOnly`. Text set by the program is not limited, so a preset
// longer than the limit is shown whole (as the reader's edit boxes always did); typing into it is
// refused until it is short enough. Installed on the edit box, whose child it becomes.
class TypingLimit : public QValidator {
 public:
  static void Install(QLineEdit* edit, int maxLength, bool digitsOnly, bool countBytes);
  State validate(QString& input, int& pos) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TypingLimit(QLineEdit* edit, int maxLength, bool digitsOnly, bool countBytes);
  [[nodiscard]] qsizetype Length(const QString& text) const;
  [[nodiscard]] bool Allowed(const QString& text) const;

  QLineEdit* edit_;
  int maxLength_;
  bool digitsOnly_;
  bool countBytes_;
};

// A hyperlink-like label: blue (0xFF0000 as a 0x00BBGGRR colour) while enabled, gray (0x808080)
// while disabled; a left click on an enabled link emits clicked().
class DialogLink : public QLabel {
  Q_OBJECT

 public:
  DialogLink(const QString& text, QWidget* parent);
  void SetActive(bool enabled);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label whose caption holds a gap of spaces for an edit box ("以          字符为分页标准": the
// box sits over the ten spaces). The words are drawn on both sides of a gap of `gapWidth` pixels,
// whatever the width of a space in the font; text() stays the caption as it is.
class GapLabel : public QLabel {
 public:
  GapLabel(const QString& caption, int gapWidth, QWidget* parent);
  // Puts `box`, a sibling of the label, over the gap (vertically centred, `boxHeight` high) and
  // above the label.
  void PlaceInGap(QWidget* box, int boxHeight) const;
  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString before_;  // the caption up to the first run of two or more spaces
  QString after_;   // the caption after that run
  int gapWidth_;
};

}  // namespace mz::dialog_parts
