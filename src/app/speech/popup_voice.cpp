#include "app/speech/popup_voice.h"

#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "core/pinyin/pinyin_texts.h"
#include "platform/speech/voice_choice.h"

namespace mz {

bool ReadyPopupVoice(UserPrompt& prompt, platform::SpeechEngine& voice,
                     const ProgramConfig& config) {
  switch (platform::PreparePopupVoice(voice, config)) {
    case platform::PopupVoice::NoEngine: {
      const QString address = QStringLiteral(MZ_SPEECH_ENGINE_SITE);
      const int answer =
          prompt.Ask(QString::fromStdString(platform::NoEngineMessage(address.toStdString())),
                     U(pinyin_texts::kTitleError), prompt::kErrorYesNo);
      if (answer == prompt::kAnswerYes) OpenExternal(address);
      return false;
    }
    case platform::PopupVoice::VoiceMissing: {
      const int answer = prompt.Ask(QString::fromStdString(platform::NoVoiceMessage()),
                                    U(pinyin_texts::kNoVoiceTitle), prompt::kErrorYesNo);
      if (answer == prompt::kAnswerYes) {
        OpenExternal(QString::fromStdString(
            platform::NoVoiceDownloadAddress(ProductSiteBase().toStdString())));
      }
      return true;
    }
    case platform::PopupVoice::Ready:
      break;
  }
  return true;
}

}  // namespace mz
