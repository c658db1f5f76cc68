/*
 * Connects the speech engine's outcomes to message boxes. Preparing the popup can ask about a
 * missing voice, while other problems surface only when SpeakOrSayProblem() tries to speak and
 * passes the reason to SaySpeechProblem().
 */
#include "app/speech/popup_voice.h"

#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "core/pinyin/pinyin_texts.h"
#include "platform/speech/voice_choice.h"

namespace mz {

void ReadyPopupVoice(UserPrompt& prompt, platform::SpeechEngine& voice,
                     const ProgramConfig& config) {
  // Without an engine the popup still shows its pinyin; reading a cell then says what is missing.
  if (platform::PreparePopupVoice(voice, config) == platform::PopupVoice::VoiceMissing) {
    // Ask() gives back the user's answer, and any answer other than Yes simply returns, leaving
    // the popup to go on without a voice.
    const int answer = prompt.Ask(QString::fromStdString(platform::NoVoiceMessage()),
                                  U(pinyin_texts::kNoVoiceTitle), prompt::kErrorYesNo);
    if (answer == prompt::kAnswerYes) {
      OpenExternal(QString::fromStdString(
          platform::NoVoiceDownloadAddress(ProductSiteBase().toStdString())));
    }
  }
}

void SaySpeechProblem(UserPrompt& prompt, platform::SpeechProblem problem) {
  // Returning here keeps an empty message box from appearing for None, so callers can pass a
  // problem on unchecked.
  if (problem == platform::SpeechProblem::None) return;
  const platform::SpeechProblemText message = platform::SpeechProblemMessage(problem);
  prompt.Ask(QString::fromStdString(message.text), QString::fromStdString(message.title),
             prompt::kError);
}

bool SpeakOrSayProblem(UserPrompt& prompt, platform::SpeechEngine& voice, std::string_view text) {
  // An empty optional means speech was started; a value is the reason it was not, so the result
  // below is its negation.
  const std::optional<platform::SpeechProblem> problem = platform::SpeakOrProblem(voice, text);
  if (problem) SaySpeechProblem(prompt, *problem);
  return !problem;
}

}  // namespace mz
