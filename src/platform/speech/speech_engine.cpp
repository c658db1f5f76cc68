/*
 * Simulates a speech engine in memory, with calls logged as text and at most one utterance held as
 * being read. Speak puts it there; the next Speak, Stop or FinishUtterance takes it out through
 * End, which tells the handler on the caller's own thread.
 */
#include "platform/speech/speech_engine.h"

#include <algorithm>

namespace mz::platform {

bool FakeSpeechEngine::Initialise() {
  calls.emplace_back("Initialise");
  return usable;
}

SpeechProblem FakeSpeechEngine::Problem() {
  calls.emplace_back("Problem");
  if (!usable) return SpeechProblem::NoEngine;
  return soundOutput ? SpeechProblem::None : SpeechProblem::NoSoundOutput;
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

void FakeSpeechEngine::SetRate(int value) {
  calls.push_back("SetRate " + std::to_string(value));
  // The log keeps the raw value: 15 is logged as "SetRate 15" but leaves rate at 10.
  rate = std::clamp(value, -10, 10);
}

UtteranceId FakeSpeechEngine::Speak(std::string_view text) {
  calls.push_back("Speak " + std::string(text));
  // The earlier reading ends while reading_ still holds its id; after the assignment below, End
  // would stop the new one instead.
  End(UtteranceOutcome::Stopped);
  const UtteranceId id = ++lastId_;
  paused = false;
  if (!usable || !soundOutput) {
    // This end arrives before Speak returns, so the caller does not know the id yet.
    if (handler_) handler_({id, UtteranceOutcome::Failed});
    return id;
  }
  reading_ = Utterance{id, std::string(text)};
  return id;
}

void FakeSpeechEngine::Stop() {
  calls.emplace_back("Stop");
  paused = false;
  End(UtteranceOutcome::Stopped);
}

bool FakeSpeechEngine::Pause() {
  calls.emplace_back("Pause");
  if (!canPause) return false;
  paused = reading_.has_value();
  return true;
}

void FakeSpeechEngine::Resume() {
  calls.emplace_back("Resume");
  paused = false;
}

void FakeSpeechEngine::SetUtteranceEndHandler(UtteranceEndHandler handler) {
  handler_ = std::move(handler);
}

bool FakeSpeechEngine::FinishUtterance(UtteranceOutcome outcome) {
  if (!reading_) return false;
  End(outcome);
  return true;
}

std::string FakeSpeechEngine::Reading() const { return reading_ ? reading_->text : std::string(); }

void FakeSpeechEngine::End(UtteranceOutcome outcome) {
  if (!reading_) return;
  const UtteranceId id = reading_->id;
  // Cleared before the handler runs, so Reading() is already empty there.
  reading_.reset();
  if (handler_) handler_({id, outcome});
}

}  // namespace mz::platform
