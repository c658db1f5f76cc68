#include "platform/speech/wav.h"

#include <cstdint>

namespace mz::platform {
namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WavBytes(const SpeechAudio& audio) {
  const auto dataBytes = static_cast<std::uint32_t>(audio.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);        // size of the format chunk
  Put(out, 1, 2);         // PCM
  Put(out, 1, 2);         // one channel
  Put(out, rate, 4);      // samples per second
  Put(out, rate * 2, 4);  // bytes per second
  Put(out, 2, 2);         // bytes per sample frame
  Put(out, 16, 2);        // bits per sample
  out += "data";
  Put(out, dataBytes, 4);
  for (const std::int16_t sample : audio.samples) Put(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace mz::platform
