#include "app/settings/color_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "app/shell/qt_text.h"
#include "core/display/colors.h"

namespace mz {

QColor ToQColor(int color) { return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}; }

int ToColorNumber(const QColor& color) {
  return color.red() + color.green() * 256 + color.blue() * 65536;
}

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  SetColor(0);
}

void ColorButton::SetColor(int color) {
  const bool changed = color != color_;
  color_ = color;
  setToolTip(FromGbk(ColorToWebText(color)));
  update();
  if (changed) emit colorChanged(color);
}

void ColorButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  // The swatch fills the button inside its frame; the colour's web form is written on it in
  // black or white, whichever reads better.
  const QRect swatch = rect().adjusted(4, 4, -4, -4);
  const QColor fill = ToQColor(color_);
  painter.fillRect(swatch, isEnabled() ? fill : fill.lighter(150));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  painter.setPen(fill.lightness() > 128 ? Qt::black : Qt::white);
  painter.drawText(swatch, Qt::AlignCenter, toolTip());
}

}  // namespace mz
