#pragma once
// Voices: the reader's two speech objects, the pinyin popup's and the settings window's voice
// page's, so that choosing voices on the page never changes the voice of a popup on screen. Each is
// the one given (tests give fakes) or an eSpeak NG one made here; both live as long as this
// object, from the window's construction to its end.

#include <memory>

namespace mz {

namespace platform {
class SpeechEngine;
}

class Voices {
 public:
  // nullptr: an eSpeak NG object of its own.
  Voices(platform::SpeechEngine* popup, platform::SpeechEngine* settings);
  ~Voices();
  Voices(const Voices&) = delete;
  Voices& operator=(const Voices&) = delete;

  [[nodiscard]] platform::SpeechEngine& popup() const { return *popup_; }
  [[nodiscard]] platform::SpeechEngine& settings() const { return *settings_; }

 private:
  std::unique_ptr<platform::SpeechEngine> ownPopup_;
  std::unique_ptr<platform::SpeechEngine> ownSettings_;
  platform::SpeechEngine* popup_;
  platform::SpeechEngine* settings_;
};

}  // namespace mz
