#include "app/settings/voice_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/settings/settings_host.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "core/config/program_config.h"
#include "core/pinyin/pinyin_texts.h"
#include "platform/speech/voice_choice.h"

namespace mz {

using dialog_parts::DialogLink;
using dialog_parts::Place;
using settings_layout::Label;

void VoicePage::Build(QGroupBox* group) {
  // The label may take two lines: it names the engine.
  QLabel* label = Label(group, pinyin_texts::kVoiceTabLabel, 10, 6, 328, 34);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  list_ = Place(new QListWidget(group), "列表框_语音库", 12, 42, 140, 116);
  text_ = Place(new QPlainTextEdit(U(pinyin_texts::kVoiceTabTestText), group), "编辑框_语音库", 158,
                42, 174, 116);
  download_ = new DialogLink(U(pinyin_texts::kVoiceLinkStart) + U(kDefaultVoiceName), group);
  download_->setObjectName(QStringLiteral("超级链接框_语音库"));
  download_->setGeometry(12, 162, 320, 20);
  test_ = Place(new QPushButton(U(pinyin_texts::kTestReading), group), "按钮_语音库_阅读测试", 12,
                186, 84, 24);
  Connect();
}

void VoicePage::Connect() {
  connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& item) {
    platform::SpeechEngine* voice = host_.state().settingsVoice;
    if (voice != nullptr && !item.isEmpty() && list_->isEnabled())
      platform::SelectTabVoice(*voice, item.toStdString());
  });
  connect(test_, &QPushButton::clicked, this, [this] {
    platform::SpeechEngine* voice = host_.state().settingsVoice;
    if (voice == nullptr) return;
    test_->setText(QString::fromStdString(platform::TestReading(
        *voice, test_->text().toStdString(), text_->toPlainText().toStdString())));
  });
  connect(download_, &DialogLink::clicked, this,
          [this] { host_.OpenAddress(QUrl(QString::fromStdString(downloadAddress_))); });
}

void VoicePage::Load() {
  AppState& state = host_.state();
  const QSignalBlocker blocker(list_);
  list_->clear();
  if (state.settingsVoice == nullptr) return;  // no engine at all: an empty list, no message
  const platform::VoiceTab tab =
      platform::FillVoiceTab(*state.settingsVoice, ProductSiteBase().toStdString());
  state.voiceNames = tab.voiceNames;
  for (const std::string& item : tab.items) list_->addItem(QString::fromStdString(item));
  list_->setCurrentRow(-1);
  for (QWidget* control : std::initializer_list<QWidget*>{text_, list_, test_})
    control->setEnabled(tab.controlsEnabled);
  download_->setText(QString::fromStdString(tab.linkCaption));
  download_->setVisible(tab.linkVisible);
  downloadAddress_ = tab.linkAddress;
}

bool VoicePage::Apply() {
  std::optional<std::string> selected;
  if (list_->isEnabled() && list_->currentItem() != nullptr && list_->currentItem()->isSelected())
    selected = list_->currentItem()->text().toStdString();
  const ProgramConfig& config = host_.config();
  if (FileResult written = platform::SaveVoiceChoice(config, selected); !written) {
    ReportWriteFailure(config.path(), written);
    return false;
  }
  return true;
}

}  // namespace mz
