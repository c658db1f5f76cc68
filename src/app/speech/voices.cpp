#include "app/speech/voices.h"

#include "platform/speech/speech_service.h"

namespace mz {

Voices::Voices(platform::SpeechEngine* popup, platform::SpeechEngine* settings)
    : popup_(popup), settings_(settings) {
  if (popup_ == nullptr) {
    ownPopup_ = platform::CreateSpeechEngine();
    popup_ = ownPopup_.get();
  }
  if (settings_ == nullptr) {
    ownSettings_ = platform::CreateSpeechEngine();
    settings_ = ownSettings_.get();
  }
}

Voices::~Voices() = default;

}  // namespace mz
