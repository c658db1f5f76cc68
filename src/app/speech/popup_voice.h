#pragma once
// The pinyin popup's voice made ready before the popup shows (platform::PreparePopupVoice), and
// what the user is told when something is to be spoken and cannot be:
// - the popup shows whenever the pinyin table is there: without a speech engine it shows all the
//   same and nothing is said until a cell is to be read;
// - neither voice installed: the voice message (title "找不到语音库", flags 20); Yes opens the
//   voice download page of the product site. The popup shows without a voice;
// - a missing engine, sound output or speech service is said when something is to be spoken
//   (SpeakOrSayProblem): SpeechProblemMessage, flags 16, naming what is missing.

#include <string_view>

namespace mz {

class ProgramConfig;
class UserPrompt;

namespace platform {
class SpeechEngine;
enum class SpeechProblem;
}  // namespace platform

// Readies `voice` for the popup (volume, rate, voice), with the voice message when neither voice
// is installed.
void ReadyPopupVoice(UserPrompt& prompt, platform::SpeechEngine& voice,
                     const ProgramConfig& config);

// The message of `problem` (nothing for None).
void SaySpeechProblem(UserPrompt& prompt, platform::SpeechProblem problem);

// Speaks `text` (UTF-8) when the engine can read it now; otherwise says why not. True when it
// speaks.
bool SpeakOrSayProblem(UserPrompt& prompt, platform::SpeechEngine& voice, std::string_view text);

}  // namespace mz
