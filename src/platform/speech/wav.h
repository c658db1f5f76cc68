#pragma once
// Speech samples as a WAV file: RIFF, PCM, 16-bit signed mono, little-endian.

#include <string>

#include "platform/speech/espeak_engine.h"

namespace mz::platform {

// The bytes of a WAV file holding `audio`: a 44-byte header, then the samples.
[[nodiscard]] std::string WavBytes(const SpeechAudio& audio);

}  // namespace mz::platform
