#pragma once
// Reading aloud through Speech Dispatcher (libspeechd), the desktop's speech service: its output
// modules (eSpeak NG, RHVoice, festival, …) and their voices.
//
// Voice names are "Speech Dispatcher: MODULE: VOICE (LANGUAGE)" ("Speech Dispatcher: rhvoice:
// Anna (ru)"), one per voice each module lists as a voice of its own (variants are left out). The
// eSpeak modules, whose lists hold thousands of variants and which the reader has directly, come
// as one entry each, "Speech Dispatcher: espeak-ng (zh)": the module's own voice for Chinese. The
// connection is opened at first use, to the address of SPEECHD_ADDRESS or the session's default,
// starting the service when it is set up to start on demand; a service that cannot be reached makes
// the engine unusable (Initialise false), and it is not asked again by this object.
//
// Scales: volume 0..100 is Speech Dispatcher's -100..100; rate -10..10 its -100..100. Speech
// Dispatcher plays the sound itself: Problem() is NoSpeechService without the service and None with
// it. Pause answers false: the service pauses only at the next index mark, which a plain sentence
// does not have, and a pause asked for before it takes hold leaves the connection paused; the
// reader stops and reads the sentence again instead.
//
// Built only when libspeechd is there at build time (MZ_HAVE_SPEECHD); otherwise Available() is
// false and the engine is never usable.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/speech/speech_engine.h"

namespace mz::platform {

inline constexpr char kSpeechDispatcherVoicePrefix[] = "Speech Dispatcher: ";

class SpeechDispatcherEngine : public SpeechEngine {
 public:
  // `address`: as SPEECHD_ADDRESS ("unix_socket:/path/to/socket"); empty for the default.
  explicit SpeechDispatcherEngine(std::string address = {});
  ~SpeechDispatcherEngine() override;
  SpeechDispatcherEngine(const SpeechDispatcherEngine&) = delete;
  SpeechDispatcherEngine& operator=(const SpeechDispatcherEngine&) = delete;

  // True when the reader was built with libspeechd.
  [[nodiscard]] static bool Available();

  bool Initialise() override;  // the service is reached
  SpeechProblem Problem() override;
  std::vector<std::string> VoiceNames() override;  // every module's voices
  void SelectVoice(std::string_view name) override;
  void SetVolume(int volume) override;
  void SetRate(int rate) override;
  UtteranceId Speak(std::string_view text) override;
  void Stop() override;
  bool Pause() override;  // false: see above
  void Resume() override;
  bool ReadsPinyin() override { return false; }
  void SetUtteranceEndHandler(UtteranceEndHandler handler) override;

  // The output modules the service offers; empty when unusable.
  [[nodiscard]] std::vector<std::string> Modules();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace mz::platform
