/*
 * Lists the engine's voices, tries one out on sample text, and stores the chosen voice and speed.
 * Build makes the controls and connects them; Load then fills them from the settings and the
 * engine, and can run again each time the page is shown. Picking a voice and pressing the test
 * button act at once on the speech object held in AppState, while Apply writes to the settings
 * file, comparing the slider with the speed that Load remembered.
 */
#include "app/settings/voice_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "app/settings/settings_host.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "core/config/program_config.h"
#include "core/pinyin/pinyin_texts.h"
#include "platform/speech/voice_choice.h"

namespace mz {
namespace {

constexpr char kRateLabel[] = "听书语速";
constexpr char kNormalRate[] = "正常";

}  // namespace

using dialog_parts::DialogLink;
using dialog_parts::Place;
using settings_layout::Label;

void VoicePage::Build(QGroupBox* group) {
  // The label may take two lines: it names the engine.
  QLabel* label = Label(group, pinyin_texts::kVoiceTabLabel, 10, 6, 328, 34);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The list spans the page, so that the voices' names show whole (the rest scrolls sideways).
  list_ = Place(new QListWidget(group), "列表框_语音库", 12, 42, 320, 86);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setTextElideMode(Qt::ElideNone);
  text_ = Place(new QPlainTextEdit(U(pinyin_texts::kVoiceTabTestText), group), "编辑框_语音库", 12,
                132, 320, 50);
  download_ = new DialogLink(U(pinyin_texts::kVoiceLinkStart) + U(kDefaultVoiceName), group);
  download_->setObjectName(QStringLiteral("超级链接框_语音库"));
  // The link covers 162 to 182, inside the text box's 132 to 182. When the link shows, Load cuts
  // the box to 28, so that it ends at 160.
  download_->setGeometry(12, 162, 320, 20);
  test_ = Place(new QPushButton(U(pinyin_texts::kTestReading), group), "按钮_语音库_阅读测试", 12,
                188, 84, 24);
  Label(group, kRateLabel, 108, 192, 52, 18);
  rate_ = Place(new QSlider(Qt::Horizontal, group), "滑块_语音库_语速", 162, 188, 122, 24);
  rate_->setRange(-10, 10);
  rate_->setPageStep(2);
  rate_->setTickPosition(QSlider::TicksBelow);
  rate_->setTickInterval(5);
  rateValue_ = Place(new QLabel(group), "标签_语音库_语速值", 290, 192, 44, 18);
  Connect();
}

void VoicePage::Connect() {
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& item) {
    platform::SpeechEngine* voice = host_.state().settingsVoice;
    // The text is empty when no row is current, and a disabled list offers no choice; neither may
    // reach the engine.
    if (voice != nullptr && !item.isEmpty() && list_->isEnabled())
      platform::SelectTabVoice(*voice, item.toStdString());
  });
  connect(test_, &QPushButton::clicked, this, &VoicePage::TestReading);
  connect(rate_, &QSlider::valueChanged, this, &VoicePage::ShowRate);
  // The address is read at the click, because Load sets it after this connection is made.
  connect(download_, &DialogLink::clicked, this,
          [this] { host_.OpenAddress(QUrl(QString::fromStdString(downloadAddress_))); });
}

void VoicePage::TestReading() {
  platform::SpeechEngine* voice = host_.state().settingsVoice;
  if (voice == nullptr) return;
  // The button's caption is the state: only kTestReading means start, so any other caption skips
  // the problem check and the speed. platform::TestReading returns the caption that the next click
  // will find.
  const std::string caption = test_->text().toStdString();
  if (caption == pinyin_texts::kTestReading) {
    // Something is to be read: a missing engine or sound output is said now.
    if (const platform::SpeechProblem problem = voice->Problem();
        problem != platform::SpeechProblem::None) {
      const platform::SpeechProblemText message = platform::SpeechProblemMessage(problem);
      host_.prompt().Ask(QString::fromStdString(message.text),
                         QString::fromStdString(message.title), prompt::kError);
      // The caption is left alone, so the next click starts with the check again.
      return;
    }
    voice->SetRate(rate_->value());
  }
  test_->setText(QString::fromStdString(
      platform::TestReading(*voice, caption, text_->toPlainText().toStdString())));
}

void VoicePage::ShowRate(int rate) {
  rateValue_->setText(rate == 0
                          ? U(kNormalRate)
                          : (rate > 0 ? QStringLiteral("+") : QString()) + QString::number(rate));
}

void VoicePage::Load() {
  AppState& state = host_.state();
  storedRate_ = host_.config().ReadingRate();
  rate_->setValue(storedRate_);
  // Called directly because setValue signals only a change: a stored 0 on a slider already at 0
  // would leave the label blank.
  ShowRate(storedRate_);
  // Refilling must not pass for a choice by the user: clearing the list or resetting its row could
  // otherwise run the handler that selects a voice in the engine. The block lasts until Load
  // returns.
  const QSignalBlocker blocker(list_);
  list_->clear();
  if (state.settingsVoice == nullptr) return;  // no engine at all: an empty list, no message
  const platform::VoiceTab tab =
      platform::FillVoiceTab(*state.settingsVoice, ProductSiteBase().toStdString());
  state.voiceNames = tab.voiceNames;
  for (const std::string& name : tab.items) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
    item->setToolTip(item->text());
  }
  // With no row preselected, OK without a pick hands SaveVoiceChoice an empty optional.
  list_->setCurrentRow(-1);
  for (QWidget* control : std::initializer_list<QWidget*>{text_, list_, test_, rate_})
    control->setEnabled(tab.controlsEnabled);
  download_->setText(QString::fromStdString(tab.linkCaption));
  download_->setVisible(tab.linkVisible);
  // The link, where it shows, stands below the test text.
  text_->resize(text_->width(), tab.linkVisible ? 28 : 50);
  downloadAddress_ = tab.linkAddress;
}

// The voice is written before the speed, so when the second write fails the first is already
// stored; another OK writes the voice again.
bool VoicePage::Apply() {
  std::optional<std::string> selected;
  // Qt keeps the current row and the selection apart, so a row that is current but not selected
  // does not count as a choice.
  if (list_->isEnabled() && list_->currentItem() != nullptr && list_->currentItem()->isSelected())
    selected = list_->currentItem()->text().toStdString();
  const ProgramConfig& config = host_.config();
  if (FileResult written = platform::SaveVoiceChoice(config, selected); !written) {
    ReportWriteFailure(config.path(), written);
    return false;
  }
  if (rate_->isEnabled() && rate_->value() != storedRate_) {
    if (FileResult written = config.SetReadingRate(rate_->value()); !written) {
      ReportWriteFailure(config.path(), written);
      return false;
    }
  }
  return true;
}

}  // namespace mz
