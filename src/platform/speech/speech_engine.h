#pragma once
// Speech: reading texts aloud through a text-to-speech engine.
//
// SpeechEngine is one speech object of the reader (the pinyin popup has one, the voice tab of the
// settings window another, reading aloud a third; they keep their own voice, volume and rate).
// Texts and voice names are UTF-8. Use an object from one thread at a time; the reading itself
// goes on in the background, and the end of each reading is reported to the object's end handler.
//
// Engines: EspeakSpeechEngine (espeak_engine.h) reads with eSpeak NG and needs no service;
// SpeechDispatcherEngine (speech_dispatcher_engine.h) reads through the desktop's Speech
// Dispatcher; CreateSpeechEngine (speech_service.h) gives the reader's engine, which offers the
// voices of both. FakeSpeechEngine below serves the tests. This library links no Qt, so the
// command-line tool can speak too.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz::platform {

// What stands in the way of reading aloud.
enum class SpeechProblem {
  None,             // the engine reads and its sound can be played
  NoEngine,         // the speech engine or its voice data cannot be loaded
  NoSoundOutput,    // the engine loads, but no sound output can be opened (no sound device/server)
  NoSpeechService,  // the speech service (Speech Dispatcher) of the chosen voice cannot be reached
};

// One reading started by Speak; 0 stands for none.
using UtteranceId = std::uint64_t;

enum class UtteranceOutcome {
  Completed,  // read to its end
  Stopped,    // stopped by Stop, or replaced by the next Speak, before its end
  Failed,     // could not be read (no sound output, the engine failed): see Problem()
};

struct UtteranceEnd {
  UtteranceId id = 0;
  UtteranceOutcome outcome = UtteranceOutcome::Completed;
  bool operator==(const UtteranceEnd&) const = default;
};

// Called once for every utterance Speak started, when it has ended. It may be called from any
// thread (an engine's worker thread), and never while the caller's own call into the engine holds
// a lock the handler could need; it must not call back into the engine: post the event to the
// owner's thread instead.
using UtteranceEndHandler = std::function<void(const UtteranceEnd&)>;

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // True when the engine is there: it and its voice data load, so voices can be listed and
  // chosen. Whether sound can be played is not asked here (a machine without a sound device can
  // still show the pinyin popup and list voices); Problem() says it when something is to be read.
  [[nodiscard]] virtual bool Initialise() = 0;
  // What stands in the way of reading aloud now. It may open the sound output for a moment (a
  // few milliseconds): ask it when something is to be read, and say the answer's message
  // (SpeechProblemMessage of voice_choice.h) when it is not None.
  [[nodiscard]] virtual SpeechProblem Problem() = 0;
  // The names of the installed voices, in the engine's order; empty when the engine is unusable.
  [[nodiscard]] virtual std::vector<std::string> VoiceNames() = 0;
  // Reads with the voice of exactly this name from the next Speak on. A name the engine does not
  // list changes nothing.
  virtual void SelectVoice(std::string_view name) = 0;
  // 0 (silent) .. 100 (the loudest, the default); values outside are clamped. From the next Speak
  // on.
  virtual void SetVolume(int volume) = 0;
  // -10 (a third of the normal speed) .. 0 (normal, the default) .. 10 (three times as fast); each
  // step is the same factor. Values outside are clamped. The reading going on keeps its rate; the
  // next Speak reads at the new one.
  virtual void SetRate(int rate) = 0;
  // Starts reading `text` and returns at once with the utterance's id; the engine reads in the
  // background and reports the end to the end handler. A reading still going on is stopped first
  // (it ends Stopped). Without a usable engine the utterance ends Failed at once.
  virtual UtteranceId Speak(std::string_view text) = 0;
  // Stops the reading going on, if any (it ends Stopped); silent within 100 ms.
  virtual void Stop() = 0;
  // Pauses the reading going on where the engine can: true when it did (Resume goes on from
  // there). False when this engine cannot pause: nothing changed, and the caller stops and later
  // reads the sentence again.
  virtual bool Pause() = 0;
  // Goes on with a reading Pause paused; nothing otherwise.
  virtual void Resume() = 0;
  // True when the engine reads Latin letters as pinyin (tone digits or marks): the popup then
  // hands it a cell's reading rather than its character, so the sound is the reading shown.
  [[nodiscard]] virtual bool ReadsPinyin() = 0;
  // The handler of utterance ends (replacing the one before; an empty one drops the events).
  virtual void SetUtteranceEndHandler(UtteranceEndHandler handler) = 0;
};

// A speech object for tests: it lists `voices`, is there when `usable` is set, plays sound when
// `soundOutput` is set, and records every call in `calls` as one line: "Initialise", "Problem",
// "VoiceNames", "SelectVoice NAME", "SetVolume 100", "SetRate 2", "Speak TEXT", "Stop", "Pause",
// "Resume". Utterances never end by themselves: FinishUtterance ends the oldest one still being
// read (as the engine would when it has been read out), on the caller's thread.
class FakeSpeechEngine : public SpeechEngine {
 public:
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
  bool ReadsPinyin() override { return readsPinyin; }
  void SetUtteranceEndHandler(UtteranceEndHandler handler) override;

  // Ends the utterance being read with `outcome`; false when none is being read.
  bool FinishUtterance(UtteranceOutcome outcome = UtteranceOutcome::Completed);
  // The text of the utterance being read ("" when none).
  [[nodiscard]] std::string Reading() const;

  bool usable = true;
  bool soundOutput = true;
  bool canPause = true;  // Pause pauses; else it answers false, as an engine without pause
  bool readsPinyin = false;
  std::vector<std::string> voices;
  std::vector<std::string> calls;
  std::string selected;  // the voice selected last (a listed name), "" before any
  int rate = 0;          // as set last
  bool paused = false;

 private:
  struct Utterance {
    UtteranceId id;
    std::string text;
  };
  void End(UtteranceOutcome outcome);

  UtteranceEndHandler handler_;
  std::optional<Utterance> reading_;
  UtteranceId lastId_ = 0;
};

}  // namespace mz::platform
