/*
 * Settles which engine serves each of the three uses: one passed in is only borrowed, while a null
 * one is replaced by a new engine stored in own_ and destroyed with this object.
 */
#include "app/speech/voices.h"

#include "platform/speech/speech_service.h"

namespace mz {
namespace {

platform::SpeechEngine* GivenOrOwn(platform::SpeechEngine* given,
                                   std::unique_ptr<platform::SpeechEngine>& own) {
  if (given != nullptr) return given;
  own = platform::CreateSpeechEngine();
  return own.get();
}

}  // namespace

// Each use has its own own_ slot. The slots can be filled here because own_ is declared before the
// pointers and so is already constructed.
Voices::Voices(platform::SpeechEngine* popup, platform::SpeechEngine* settings,
               platform::SpeechEngine* reading)
    : popup_(GivenOrOwn(popup, own_[0])),
      settings_(GivenOrOwn(settings, own_[1])),
      reading_(GivenOrOwn(reading, own_[2])) {}

Voices::~Voices() = default;

}  // namespace mz
