#pragma once
// The reader's speech object: eSpeak NG, and Speech Dispatcher's voices beside it when the
// service is there.
//
// It lists eSpeak NG's voices (by their own names, as "语音库名称" has always stored them) and
// then Speech Dispatcher's ("Speech Dispatcher: MODULE: VOICE (LANGUAGE)"); the voice tab puts
// the Chinese ones first (VoiceTabOrder). Selecting a voice selects its engine: the choice is the
// one key "语音库名称" of Config.ini (section "程序"), whose value names the engine and the voice.
// Without Speech Dispatcher (not built in, not installed, or not running and not started on
// demand) only eSpeak NG's voices are there, and nothing is said about it; a stored Speech
// Dispatcher voice then falls back to the built-in voice (ChooseVoice).
//
// Speech Dispatcher is asked at the first VoiceNames or SelectVoice of one of its voices, once.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/speech/espeak_engine.h"
#include "platform/speech/speech_dispatcher_engine.h"

namespace mz::platform {

class ReaderSpeechEngine : public SpeechEngine {
 public:
  // REQUIRES: both engines outlive nothing but this object (it owns them).
  ReaderSpeechEngine(std::unique_ptr<SpeechEngine> espeak,
                     std::unique_ptr<SpeechEngine> dispatcher);
  ~ReaderSpeechEngine() override;

  bool Initialise() override;
  SpeechProblem Problem() override;
  std::vector<std::string> VoiceNames() override;
  void SelectVoice(std::string_view name) override;
  void SetVolume(int volume) override;
  void SetRate(int rate) override;
  UtteranceId Speak(std::string_view text) override;
  void Stop() override;
  bool Pause() override;
  void Resume() override;
  bool ReadsPinyin() override;
  void SetUtteranceEndHandler(UtteranceEndHandler handler) override;

 private:
  // Ids of this object: each engine's own ids mapped to ours (they may coincide).
  void OnEnd(int engine, const UtteranceEnd& end);
  SpeechEngine& Active() { return *engines_[active_]; }

  std::unique_ptr<SpeechEngine> engines_[2];  // eSpeak NG, Speech Dispatcher (or nullptr)
  int active_ = 0;
  std::mutex mutex_;  // guards the id maps and handler_
  UtteranceId lastId_ = 0;
  struct Pending {
    int engine;
    UtteranceId inner;
    UtteranceId outer;
  };
  std::vector<Pending> pending_;                     // utterances not ended yet
  std::vector<std::pair<int, UtteranceEnd>> early_;  // ends that came before their Speak returned
  UtteranceEndHandler handler_;
};

// The reader's engine: eSpeak NG with the system's sound output, and Speech Dispatcher at
// SPEECHD_ADDRESS or the session's default.
[[nodiscard]] std::unique_ptr<SpeechEngine> CreateSpeechEngine();

}  // namespace mz::platform
