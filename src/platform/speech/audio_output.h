#pragma once
// A stream of speech samples to the sound output: 16-bit signed mono PCM.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mz::platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Opens the stream for samples at `sampleRate` Hz. False when no sound output can be had.
  [[nodiscard]] virtual bool Open(int sampleRate) = 0;
  // Hands samples to the output; blocks while the output has no room for them. False on failure.
  virtual bool Write(const std::int16_t* samples, std::size_t count) = 0;
  // Waits until every sample written has been played.
  virtual void Drain() = 0;
  // Drops the samples written but not yet played.
  virtual void Flush() = 0;
  // Ends the stream (Open may follow again).
  virtual void Close() = 0;
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

// The desktop's sound output through pcaudiolib: PulseAudio (and PipeWire through it) when a sound
// server runs, else the default ALSA device, else OSS. ALSA's own complaints about a missing device
// are kept off stderr; Open says whether the output can be used.
[[nodiscard]] std::unique_ptr<AudioOutput> CreateSystemAudioOutput();

// An output that keeps every sample it is given (for tests and for synthesis into memory). The
// samples outlive the output: they go to `sink`.
class MemoryAudioOutput : public AudioOutput {
 public:
  explicit MemoryAudioOutput(std::shared_ptr<std::vector<std::int16_t>> sink)
      : sink_(std::move(sink)) {}
  bool Open(int sampleRate) override;
  bool Write(const std::int16_t* samples, std::size_t count) override;
  void Drain() override {}
  void Flush() override {}
  void Close() override {}
  int sampleRate = 0;  // as opened

 private:
  std::shared_ptr<std::vector<std::int16_t>> sink_;
};

}  // namespace mz::platform
