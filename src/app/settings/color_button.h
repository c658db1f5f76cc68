#pragma once
// The colour picker control of the settings window's display page (`颜色选择器_常规_背景色`,
// `颜色选择器_常规_文本颜色`): a button that shows its colour as a swatch with the colour's
// #RRGGBB. A click asks the owner to pick a new colour (clicked()); SetColor shows it and emits
// colorChanged when it differs.

#include <QPushButton>

namespace mz {

class ColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ColorButton(QWidget* parent);
  // The colour as a colour number 0x00BBGGRR.
  [[nodiscard]] int color() const noexcept { return color_; }
  void SetColor(int color);

 signals:
  void colorChanged(int color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int color_ = 0;
};

// A colour number 0x00BBGGRR as a Qt colour (the highest byte ignored), and back.
[[nodiscard]] QColor ToQColor(int color);
[[nodiscard]] int ToColorNumber(const QColor& color);

}  // namespace mz
