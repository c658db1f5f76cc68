#pragma once
// Voices: the reader's three speech objects: the pinyin popup's, the settings window's voice
// page's and the one that reads the novel aloud, so that choosing voices on the page never changes
// the voice of a popup on screen or of the sentence being read. Each is the one given (tests give
// fakes) or one of the reader's own (platform::CreateSpeechEngine) made here; all live as long as
// this object, from the window's construction to its end.

#include <memory>

namespace mz {

namespace platform {
class SpeechEngine;
}

class Voices {
 public:
  // nullptr: an engine of its own.
  Voices(platform::SpeechEngine* popup, platform::SpeechEngine* settings,
         platform::SpeechEngine* reading);
  ~Voices();
  Voices(const Voices&) = delete;
  Voices& operator=(const Voices&) = delete;

  [[nodiscard]] platform::SpeechEngine& popup() const { return *popup_; }
  [[nodiscard]] platform::SpeechEngine& settings() const { return *settings_; }
  [[nodiscard]] platform::SpeechEngine& reading() const { return *reading_; }

 private:
  std::unique_ptr<platform::SpeechEngine> own_[3];
  platform::SpeechEngine* popup_;
  platform::SpeechEngine* settings_;
  platform::SpeechEngine* reading_;
};

}  // namespace mz
