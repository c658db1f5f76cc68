#pragma once
// The pinyin popup's voice made ready before the popup shows (platform::PreparePopupVoice), and
// what the user is told when that fails:
// - no speech engine: the engine message (title "错误", flags 20); Yes opens the engine's
//   download page (the build setting MZ_SPEECH_ENGINE_SITE). The popup does not show.
// - neither voice installed: the voice message (title "找不到语音库", flags 20); Yes opens the
//   voice download page of the product site. The popup shows without a voice.

namespace mz {

class ProgramConfig;
class UserPrompt;

namespace platform {
class SpeechEngine;
}

// True when the popup is to show (its voice is ready, or only the voice is missing).
[[nodiscard]] bool ReadyPopupVoice(UserPrompt& prompt, platform::SpeechEngine& voice,
                                   const ProgramConfig& config);

}  // namespace mz
