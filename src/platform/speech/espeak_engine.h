#pragma once
// The speech engine of the reader: eSpeak NG (libespeak-ng), its Mandarin voice by default.
//
// eSpeak NG synthesises into memory (no sound server or device needed for that) and the samples go
// to an AudioOutput as they are made, from a worker thread of the object, so Speak returns at once.
// The library is one per process: syntheses of different objects take turns.
//
// Scales: volume 0..100 is eSpeak's 0..100 (100 its normal full volume); rate -10..10 is
// 175 words per minute (eSpeak's normal) times 3^(rate / 10), within eSpeak's 80..450; rate 2 is
// 218. Texts are plain UTF-8 (markup is read as text).
//
// The built-in voice kDefaultVoiceName reads Latin letters as pinyin. With it, the engine reads
// the Chinese characters of a text by the reader's own readings: TextAsTonePinyin (readings by
// words, core/pinyin/pinyin_table.h) turns them into pinyin before eSpeak sees them, so the voice
// says what the pinyin popup shows (银行 yín háng), where eSpeak alone reads each character by
// itself.
//
// eSpeak NG cannot pause: Pause answers false (the caller stops and reads the sentence again).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/speech/audio_output.h"
#include "platform/speech/speech_engine.h"

namespace mz::platform {

struct SpeechAudio {
  int sampleRate = 0;                 // Hz
  std::vector<std::int16_t> samples;  // 16-bit signed mono
};

class EspeakSpeechEngine : public SpeechEngine {
 public:
  // `output` makes the sound output of each reading (and of the check in Initialise).
  explicit EspeakSpeechEngine(AudioOutputFactory output = CreateSystemAudioOutput);
  ~EspeakSpeechEngine() override;  // stops the reading and ends the worker
  EspeakSpeechEngine(const EspeakSpeechEngine&) = delete;
  EspeakSpeechEngine& operator=(const EspeakSpeechEngine&) = delete;

  bool Initialise() override;  // LoadEngine()
  SpeechProblem Problem() override;
  std::vector<std::string> VoiceNames() override;
  void SelectVoice(std::string_view name) override;
  void SetVolume(int volume) override;
  void SetRate(int rate) override;
  UtteranceId Speak(std::string_view text) override;
  void Stop() override;
  bool Pause() override { return false; }
  void Resume() override {}
  bool ReadsPinyin() override;  // the voice in use is kDefaultVoiceName
  void SetUtteranceEndHandler(UtteranceEndHandler handler) override;

  // True when eSpeak NG and its voice data load (sound output not needed). Loaded once per
  // process; the first call takes some milliseconds.
  [[nodiscard]] static bool LoadEngine();
  // The phonemes eSpeak NG says for `text` with the current voice, as `espeak-ng -x` prints them
  // (a switch to another language's rules shows as "(en)"); "" when the engine does not load.
  // Synchronous.
  [[nodiscard]] std::string Phonemes(std::string_view text);
  // The name of the voice readings use now: the one selected last, else the built-in Mandarin
  // voice (kDefaultVoiceName), else eSpeak's own default ("").
  [[nodiscard]] std::string SelectedVoice() const;
  // `text` read with the current voice, volume and rate, into memory; nullopt when the engine does
  // not load. Synchronous; independent of Speak.
  [[nodiscard]] std::optional<SpeechAudio> Synthesize(std::string_view text);
  // `text` read with the current voice, volume and rate into `output`, which the caller has opened
  // at SampleRate() and closes; stops early when `cancel` becomes true. False when the engine does
  // not load or the output fails. Synchronous; independent of Speak.
  [[nodiscard]] bool SynthesizeTo(std::string_view text, AudioOutput& output,
                                  const std::atomic<bool>& cancel);
  // The sample rate of the engine's sound (Hz); 0 when it does not load.
  [[nodiscard]] static int SampleRate();
  // True from Speak until that reading has been played out or stopped.
  [[nodiscard]] bool Speaking() const;
  // Blocks until Speaking() is false.
  void WaitUntilDone();

 private:
  struct Settings {
    std::string voiceId;  // eSpeak's voice identifier ("sit/cmn"), "" for its default
    int volume = 100;
    int rate = 0;
  };
  struct Job {
    UtteranceId id = 0;
    std::string text;
    Settings settings;
  };

  void Run();
  void Report(const UtteranceEnd& end);
  // Synthesises `text` into `output` (opened and closed by the caller); stops early when
  // `cancel` becomes true. False when the engine does not load.
  static bool SynthesizeInto(const std::string& text, const Settings& settings, AudioOutput& output,
                             const std::atomic<bool>& cancel);
  [[nodiscard]] Settings CurrentSettings() const;

  AudioOutputFactory makeOutput_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Settings settings_;
  std::optional<Job> pending_;
  UtteranceId lastId_ = 0;
  bool busy_ = false;  // the worker is reading a job
  bool quit_ = false;
  std::atomic<bool> cancel_{false};  // the job being read is to stop
  std::mutex handlerMutex_;          // guards handler_; never held with mutex_
  UtteranceEndHandler handler_;
  std::thread worker_;
};

}  // namespace mz::platform
