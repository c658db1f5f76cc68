/*
 * Lets the user pick a colour through sliders, channel boxes, a decimal number, a web colour,
 * preset squares or the system dialog. Whatever the input, the colour is written into number_, and
 * RefreshFromNumber derives the other controls and preview_ from it. pending_ names a text box
 * whose typing has not been taken over yet; Enter, loss of focus or Confirm ends that edit. color_
 * holds the initial colour until Confirm copies preview_ into it, so a cancelled picker returns
 * what it was given.
 */
#include "app/settings/mini_color_picker.h"

#include <QColorDialog>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>

#include "app/settings/color_button.h"
#include "app/settings/settings_texts.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_parts.h"
#include "core/text/gbk.h"

namespace mz {

using dialog_parts::Place;
using dialog_parts::TypingLimit;

namespace {

QLabel* Label(QWidget* parent, const QString& name, const char* text, int x, int y, int w, int h) {
  return Place(new QLabel(U(text), parent), name, x, y, w, h);
}

// The number holds red in its lowest byte, so 255 becomes #ff0000.
void ShowColor(QWidget* box, std::int32_t color) {
  box->setStyleSheet(QStringLiteral("background-color: %1; border: none;")
                         .arg(ToQColor(color).name(QColor::HexRgb)));
}

bool IsEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsLeftPress(const QEvent* event) {
  return event->type() == QEvent::MouseButtonPress &&
         static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

MiniColorPicker::MiniColorPicker(std::int32_t initial, const GivenPresets& presets, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      color_(initial),
      presets_(PickerPresets(presets)) {
  setObjectName(QStringLiteral("MiniColorPicker"));
  setWindowTitle(U(settings_texts::kPickerCaption));
  setModal(true);
  setFont(dialog_parts::DesignFont());
  setFixedSize(kWidth, kHeight);
  // The controls must exist before InitPicker fills them, and presets_ must be set by now because
  // BuildControls colours the squares from it.
  BuildControls();
  InitPicker();
}

std::int32_t MiniColorPicker::OpenColorPicker(QWidget* owner, std::int32_t initial,
                                              const GivenPresets& presets) {
  MiniColorPicker picker(initial, presets, owner);
  return picker.Run();
}

std::int32_t MiniColorPicker::PickStyleColor(QWidget* owner, std::int32_t initial,
                                             bool background) {
  GivenPresets presets;
  // A background pick supplies its own entry at index 2; a font pick hands the presets over as
  // constructed.
  if (background) presets[2] = 16641761;
  return OpenColorPicker(owner, initial, presets);
}

std::int32_t MiniColorPicker::Run() {
  // The dialog's result code is not needed, since color_ changes on Confirm alone.
  exec();
  return color_;
}

void MiniColorPicker::BuildControls() {
  auto* frame = Place(new QFrame(this), QStringLiteral("外形框1"), 0, 0, kWidth, kHeight);
  frame->setFrameShape(QFrame::Box);
  frame->setStyleSheet(QStringLiteral("border: 1px solid #7A8A99;"));

  // Red, green, blue is also the order of sliders_ and channels_; RefreshFromNumber and
  // RecomposeFromChannels rely on it.
  const std::array<const char*, 3> labels = {settings_texts::kRed, settings_texts::kGreen,
                                             settings_texts::kBlue};
  const std::array<const char*, 3> names = {"红", "绿", "蓝"};
  for (int i = 0; i < 3; ++i) {
    const int y = 10 + i * 26;
    const auto n = static_cast<std::size_t>(i);
    Label(this, QStringLiteral("标签%1").arg(i + 1), labels[n], 10, y, 16, 20);
    auto* slider = Place(new QSlider(Qt::Horizontal, this), QStringLiteral("滑块条_") + U(names[n]),
                         28, y, 92, 20);
    slider->setRange(0, 255);
    sliders_[n] = slider;
    auto* box = Place(new QLineEdit(this), QStringLiteral("编辑框_") + U(names[n]), 124, y, 36, 20);
    TypingLimit::Install(box, 3, true, false);
    box->installEventFilter(this);
    channels_[n] = box;
    connect(box, &QLineEdit::textChanged, this, [slider](const QString& text) {
      // Without the blocker, typing 300 would set the slider to its limit 255, and its
      // valueChanged would rewrite the box as 255 in the middle of the typing.
      const QSignalBlocker blocker(slider);
      slider->setValue(ToInt(text.toStdString()));
    });
    connect(slider, &QSlider::valueChanged, this, [this, box](int value) {
      // The box is set first because RecomposeFromChannels reads the boxes, not the sliders.
      box->setText(QString::number(value));
      RecomposeFromChannels();
    });
  }
  Label(this, QStringLiteral("标签4"), settings_texts::kColorNumber, 10, 90, 40, 20);
  number_ = Place(new QLineEdit(this), QStringLiteral("编辑框_颜色数"), 68, 90, 92, 20);
  TypingLimit::Install(number_, 10, true, false);
  number_->installEventFilter(this);
  Label(this, QStringLiteral("标签5"), settings_texts::kWebColor, 10, 116, 58, 20);
  web_ = Place(new QLineEdit(U(settings_texts::kWebColorDesign), this),
               QStringLiteral("编辑框_网页颜色"), 68, 116, 92, 20);
  TypingLimit::Install(web_, 7, false, false);
  web_->installEventFilter(this);

  // The five squares in a row at the top right, each in its frame, over the preview.
  for (int i = 0; i < 5; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // The frames are 16 wide at a step of 18, from kWidth - 100 for the first to kWidth - 28 for
    // the fifth.
    auto* square_frame = Place(new QFrame(this), QStringLiteral("外形框_直选%1").arg(i + 1),
                               kWidth - 10 - (5 - i) * 18, 10, 16, 16);
    square_frame->setStyleSheet(QStringLiteral("border: 1px solid #7A8A99;"));
    auto* square = Place(new QWidget(this), QStringLiteral("颜色直选%1").arg(i + 1),
                         square_frame->x() + 1, 11, 14, 14);
    square->setCursor(Qt::PointingHandCursor);
    square->setToolTip(FromGbk(DecimalText(presets_[n])));
    ShowColor(square, presets_[n]);
    square->installEventFilter(this);
    squares_[n] = square;
  }
  auto* previewFrame =
      Place(new QFrame(this), QStringLiteral("外形框_预览"), kWidth - 10 - 111, 34, 111, 88);
  previewFrame->setStyleSheet(QStringLiteral("border: 1px solid #7A8A99;"));
  previewBox_ =
      Place(new QWidget(this), QStringLiteral("颜色预览框"), previewFrame->x() + 1, 35, 109, 86);
  previewBox_->setAttribute(Qt::WA_StyledBackground);
  // StrongFocus lets the preview take the focus by click or Tab; a box that loses it ends its
  // edit.
  previewBox_->setFocusPolicy(Qt::StrongFocus);
  previewBox_->setCursor(Qt::PointingHandCursor);
  previewBox_->installEventFilter(this);

  // The bottom bar: the title and the two clickable captions.
  auto* bar =
      Place(new QFrame(this), QStringLiteral("外形框_底栏"), 1, kHeight - 29, kWidth - 2, 28);
  bar->setStyleSheet(QStringLiteral("background-color: #DDE6EE;"));
  Label(this, QStringLiteral("标签6"), settings_texts::kPickerCaption, 10, kHeight - 25, 120, 20)
      ->setStyleSheet(QStringLiteral("color: #44546A;"));
  okLabel_ = Place(new LinkLabel(U(settings_texts::kPickerOk), this), QStringLiteral("确定按钮"),
                   kWidth - 96, kHeight - 25, 40, 20);
  cancelLabel_ = Place(new LinkLabel(U(settings_texts::kPickerCancel), this),
                       QStringLiteral("取消按钮"), kWidth - 52, kHeight - 25, 40, 20);
  for (QLabel* label : {static_cast<QLabel*>(okLabel_), static_cast<QLabel*>(cancelLabel_)})
    label->setStyleSheet(QStringLiteral("color: #0000FF; background: transparent;"));
  connect(okLabel_, &LinkLabel::activated, this, &MiniColorPicker::Confirm);
  // textEdited follows typing but not setText, so a refresh by the program does not mark a box as
  // pending.
  for (QLineEdit* box : {channels_[0], channels_[1], channels_[2], number_, web_})
    connect(box, &QLineEdit::textEdited, this, [this, box] { pending_ = box; });
  connect(cancelLabel_, &LinkLabel::activated, this, &QDialog::reject);
}

void MiniColorPicker::InitPicker() {
  const QPoint mouse = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(mouse);
  // The mouse may lie on no screen; then the primary one is used, and without that a 1024 by 768
  // area.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const PickerPosition at = PickerPlacement(mouse.x(), mouse.y(), area.left(), area.top(),
                                            area.height(), kWidth, kHeight);
  move(at.left, at.top);
  number_->setText(QString::number(color_));
  RefreshFromNumber();
  // With the focus outside the text boxes, Enter reaches keyPressEvent and confirms at once.
  previewBox_->setFocus();
}

void MiniColorPicker::RefreshFromNumber() {
  pending_ = nullptr;  // every box shows the colour again
  const PickerChannels shown = mz::RefreshFromNumber(ToGbk(number_->text()));
  web_->setText(FromGbk(shown.webText));
  preview_ = shown.color;
  ShowColor(previewBox_, preview_);
  const std::array<int, 3> values = {shown.red, shown.green, shown.blue};
  for (std::size_t i = 0; i < 3; ++i) {
    // The sliders are set silently. Going from 0 to 65535, an unblocked red slider would recompose
    // the number while the green box still says 0, and 65535 would turn into 255.
    const QSignalBlocker blocker(sliders_[i]);
    sliders_[i]->setValue(values[i]);
    channels_[i]->setText(QString::number(sliders_[i]->value()));
  }
}

void MiniColorPicker::RecomposeFromChannels() {
  ShowNumber(mz::RecomposeFromChannels(ToGbk(channels_[0]->text()), ToGbk(channels_[1]->text()),
                                       ToGbk(channels_[2]->text())));
}

void MiniColorPicker::ChannelEdited(int channel) {
  QLineEdit* box = channels_[static_cast<std::size_t>(channel)];
  // The corrected text goes into the box first, since the number is composed from the box texts.
  box->setText(FromGbk(ClampChannel(ToGbk(box->text()))));
  RecomposeFromChannels();
}

void MiniColorPicker::NumberEdited() {
  number_->setText(FromGbk(ClampColorNumber(ToGbk(number_->text()))));
  RefreshFromNumber();
}

void MiniColorPicker::ApplyWebColor() {
  // Text that gives no colour changes nothing; it stays in the box until the next refresh writes
  // over it.
  if (const std::optional<std::int32_t> color = mz::ApplyWebColor(ToGbk(web_->text())))
    ShowNumber(*color);
}

void MiniColorPicker::ShowNumber(std::int32_t color) {
  number_->setText(QString::number(color));
  RefreshFromNumber();
}

void MiniColorPicker::ShowSystemColorDialog() {
  QColorDialog dialog(ToQColor(preview_), this);
  dialog.setObjectName(QStringLiteral("通用对话框_颜色"));
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // After a cancel the preview's colour is shown again, which also drops unfinished typing in the
  // boxes. A chosen colour with red 16, green 32 and blue 48 becomes 16 + 8192 + 3145728 =
  // 3153936.
  ShowNumber(chosen ? ToColorNumber(dialog.selectedColor()) : preview_);
}

void MiniColorPicker::EndEdit(QLineEdit* box) {
  // On loss of focus this also runs for a box with nothing typed; its value is then just worked
  // out again.
  if (box == pending_) pending_ = nullptr;
  for (int i = 0; i < 3; ++i) {
    if (box == channels_[static_cast<std::size_t>(i)]) ChannelEdited(i);
  }
  if (box == number_) NumberEdited();
  if (box == web_) ApplyWebColor();
}

void MiniColorPicker::Confirm() {
  // Typed text reaches preview_ when its edit ends, so this has to come before the copy.
  if (pending_ != nullptr) EndEdit(pending_);
  color_ = preview_;
  accept();
}

void MiniColorPicker::keyPressEvent(QKeyEvent* event) {
  // Enter pressed in a text box does not get here, as eventFilter consumes it. Other keys, such as
  // Escape, keep QDialog's handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MiniColorPicker::eventFilter(QObject* watched, QEvent* event) {
  for (QLineEdit* box : {channels_[0], channels_[1], channels_[2], number_, web_}) {
    if (watched != box) continue;
    if (IsEnter(event)) {
      // Enter ends the box's edit; with nothing typed since, it confirms.
      if (box == pending_) {
        EndEdit(box);
      } else {
        Confirm();
      }
      // Passed on, the key could climb from the box to keyPressEvent and close the picker on the
      // Enter that was meant to end the edit.
      return true;
    }
    if (event->type() == QEvent::FocusOut) {
      EndEdit(box);
      // The box still needs the event for its own focus handling.
      return false;
    }
  }
  if (IsLeftPress(event)) {
    for (std::size_t i = 0; i < squares_.size(); ++i) {
      if (watched == squares_[i]) {
        // A square shows its colour but does not confirm it.
        ShowNumber(presets_[i]);
        return true;
      }
    }
    if (watched == previewBox_) {
      ShowSystemColorDialog();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mz
