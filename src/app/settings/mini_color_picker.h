#pragma once
// MiniColorPicker ("迷你颜色选择器"): the small colour chooser shown at the mouse pointer for the
// page's text and background colours. Five preset squares, red/green/blue sliders with their
// boxes, the colour number and web colour boxes, and a preview that opens the system colour
// dialog. "确认" gives the preview's colour; "取消", Escape and closing give the initial colour.
// A box typed into and not yet ended with Enter or by leaving it counts as ended when "确认" is
// clicked. Return in a box with such an edit ends that edit; anywhere else it confirms as "确认".
//
// The rules (presets, placement, how the boxes refresh each other) live in
// core/settings/color_picker.h; this window shows them and forwards the user's input.
//
//   style.backColor = MiniColorPicker::PickStyleColor(this, style.backColor, true);

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/settings/color_picker.h"

class QLineEdit;
class QSlider;

namespace mz {

class LinkLabel;

class MiniColorPicker : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 288;
  static constexpr int kHeight = 184;

  // `initial`: the colour number to start from; `presets`: the colours given for the five squares
  // (PickerPresets fills the others). The window is placed by the pointer's position (InitPicker).
  MiniColorPicker(std::int32_t initial, const GivenPresets& presets, QWidget* owner = nullptr);

  // Shows the picker modally over `owner` and returns the chosen colour, or `initial` when the
  // picker was cancelled.
  static std::int32_t OpenColorPicker(QWidget* owner, std::int32_t initial,
                                      const GivenPresets& presets = {});
  // The picker for the page's text colour (no presets given) or background colour (the third
  // square 16641761, the page's default background), as the View menu, the tool bar and the
  // settings window open it.
  static std::int32_t PickStyleColor(QWidget* owner, std::int32_t initial, bool background);
  // Shows this picker modally; the same result.
  std::int32_t Run();

  // The colour the picker gives back: the initial one until "确认".
  [[nodiscard]] std::int32_t color() const noexcept { return color_; }
  // The preview's colour.
  [[nodiscard]] std::int32_t previewColor() const noexcept { return preview_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void InitPicker();
  void RefreshFromNumber();
  void RecomposeFromChannels();
  void ChannelEdited(int channel);  // focus lost or Enter in a channel box
  void NumberEdited();              // focus lost or Enter in the colour number box
  void ApplyWebColor();
  void EndEdit(QLineEdit* box);  // focus lost or Enter in a box: ChannelEdited, NumberEdited, ...
  void Confirm();  // "确认": the pending edit ended, the preview's colour given back
  void ShowNumber(std::int32_t color);  // the colour number box := color; RefreshFromNumber
  void ShowSystemColorDialog();

  std::int32_t color_;
  std::int32_t preview_ = 0;
  std::array<std::int32_t, 5> presets_{};
  std::array<QSlider*, 3> sliders_{};     // 滑块条_红, 滑块条_绿, 滑块条_蓝
  std::array<QLineEdit*, 3> channels_{};  // 编辑框_红, 编辑框_绿, 编辑框_蓝
  QLineEdit* number_ = nullptr;           // 编辑框_颜色数
  QLineEdit* web_ = nullptr;              // 编辑框_网页颜色
  QLineEdit* pending_ = nullptr;          // the box typed into since the boxes were last refreshed
  std::array<QWidget*, 5> squares_{};     // 颜色直选1 … 颜色直选5
  QWidget* previewBox_ = nullptr;         // 颜色预览框
  LinkLabel* okLabel_ = nullptr;          // 确定按钮 "确认"
  LinkLabel* cancelLabel_ = nullptr;      // 取消按钮 "取消"
};

}  // namespace mz
