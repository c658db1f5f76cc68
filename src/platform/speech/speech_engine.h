#pragma once
// Speech: reading texts aloud through a text-to-speech engine.
//
// SpeechEngine is one speech object of the reader (the pinyin popup has one, the voice tab of the
// settings window another; they keep their own voice, volume and rate). Texts and voice names are
// UTF-8. Use an object from one thread at a time; the reading itself goes on in the background.
// EspeakSpeechEngine (espeak_engine.h) is the real one; FakeSpeechEngine below serves the tests.
// This library links no Qt, so the command-line tool can speak too.

#include <string>
#include <string_view>
#include <vector>

namespace mz::platform {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // True when the engine can read aloud now: the engine and its voice data load and a sound output
  // can be opened. Meant to be called before every use (it is cheap).
  [[nodiscard]] virtual bool Initialise() = 0;
  // The names of the installed voices, in the engine's order; empty when the engine is unusable.
  [[nodiscard]] virtual std::vector<std::string> VoiceNames() = 0;
  // Reads with the voice of exactly this name from the next Speak on. A name the engine does not
  // list changes nothing.
  virtual void SelectVoice(std::string_view name) = 0;
  // 0 (silent) .. 100 (the loudest, the default); values outside are clamped.
  virtual void SetVolume(int volume) = 0;
  // -10 (a third of the normal speed) .. 0 (normal, the default) .. 10 (three times as fast); each
  // step is the same factor. Values outside are clamped.
  virtual void SetRate(int rate) = 0;
  // Starts reading `text` and returns at once; the engine reads in the background. A reading still
  // going on is stopped first. Does nothing when the engine is unusable.
  virtual void Speak(std::string_view text) = 0;
  // Stops the reading going on, if any.
  virtual void Stop() = 0;
};

// A speech object for tests: it lists `voices`, is usable when `usable` is set, and records every
// call in `calls` as one line: "Initialise", "VoiceNames", "SelectVoice NAME", "SetVolume 100",
// "SetRate 2", "Speak TEXT", "Stop".
class FakeSpeechEngine : public SpeechEngine {
 public:
  bool Initialise() override;
  std::vector<std::string> VoiceNames() override;
  void SelectVoice(std::string_view name) override;
  void SetVolume(int volume) override;
  void SetRate(int rate) override;
  void Speak(std::string_view text) override;
  void Stop() override;

  bool usable = true;
  std::vector<std::string> voices;
  std::vector<std::string> calls;
  std::string selected;  // the voice selected last (a listed name), "" before any
};

}  // namespace mz::platform
