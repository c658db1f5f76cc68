#include "platform/speech/speech_engine.h"

#include <algorithm>

namespace mz::platform {

bool FakeSpeechEngine::Initialise() {
  calls.emplace_back("Initialise");
  return usable;
}

std::vector<std::string> FakeSpeechEngine::VoiceNames() {
  calls.emplace_back("VoiceNames");
  return usable ? voices : std::vector<std::string>{};
}

void FakeSpeechEngine::SelectVoice(std::string_view name) {
  calls.push_back("SelectVoice " + std::string(name));
  if (std::find(voices.begin(), voices.end(), name) != voices.end()) selected = std::string(name);
}

void FakeSpeechEngine::SetVolume(int volume) {
  calls.push_back("SetVolume " + std::to_string(volume));
}

void FakeSpeechEngine::SetRate(int rate) { calls.push_back("SetRate " + std::to_string(rate)); }

void FakeSpeechEngine::Speak(std::string_view text) {
  calls.push_back("Speak " + std::string(text));
}

void FakeSpeechEngine::Stop() { calls.emplace_back("Stop"); }

}  // namespace mz::platform
