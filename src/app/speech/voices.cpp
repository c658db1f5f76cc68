#include "app/speech/voices.h"

#include "platform/speech/espeak_engine.h"

namespace mz {

Voices::Voices(platform::SpeechEngine* popup, platform::SpeechEngine* settings)
    : popup_(popup), settings_(settings) {
  if (popup_ == nullptr) {
    ownPopup_ = std::make_unique<platform::EspeakSpeechEngine>();
    popup_ = ownPopup_.get();
  }
  if (settings_ == nullptr) {
    ownSettings_ = std::make_unique<platform::EspeakSpeechEngine>();
    settings_ = ownSettings_.get();
  }
}

Voices::~Voices() = default;

}  // namespace mz
