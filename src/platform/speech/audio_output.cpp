/*
 * Plays 16-bit mono speech through pcaudiolib, or gathers it in memory. The device output holds
 * one audio_object from a successful Open until Close; without one, Write returns false and Drain
 * and Flush do nothing. The memory output appends to a vector it shares with its creator.
 */
#include "platform/speech/audio_output.h"

#include <alsa/asoundlib.h>
#include <pcaudiolib/audio.h>

#include <mutex>

namespace mz::platform {
namespace {

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

class PcAudioOutput : public AudioOutput {
 public:
  PcAudioOutput() {
    static std::once_flag quiet;
    // The handler is global to ALSA, so one call serves every output; it is in place before the
    // first device is opened.
    std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietAlsaError); });
  }
  ~PcAudioOutput() override { Close(); }

  bool Open(int sampleRate) override {
    Close();
    object_ = create_audio_device_object(nullptr, "mzreader", "墨舟TXT小说阅读器");
    if (object_ == nullptr) return false;
    if (audio_object_open(object_, AUDIO_OBJECT_FORMAT_S16LE,
                          static_cast<std::uint32_t>(sampleRate), 1) != 0) {
      // A failed open still leaves the object to be destroyed; the null pointer then keeps Close
      // from destroying it twice.
      audio_object_destroy(object_);
      object_ = nullptr;
      return false;
    }
    return true;
  }

  // The library wants the length in bytes: 100 samples go out as 200.
  bool Write(const std::int16_t* samples, std::size_t count) override {
    return object_ != nullptr &&
           audio_object_write(object_, samples, count * sizeof(std::int16_t)) == 0;
  }

  void Drain() override {
    if (object_ != nullptr) audio_object_drain(object_);
  }

  void Flush() override {
    if (object_ != nullptr) audio_object_flush(object_);
  }

  void Close() override {
    if (object_ == nullptr) return;
    audio_object_close(object_);
    audio_object_destroy(object_);
    object_ = nullptr;
  }

 private:
  audio_object* object_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSystemAudioOutput() { return std::make_unique<PcAudioOutput>(); }

bool MemoryAudioOutput::Open(int rate) {
  sampleRate = rate;
  return true;
}

bool MemoryAudioOutput::Write(const std::int16_t* samples, std::size_t count) {
  sink_->insert(sink_->end(), samples, samples + count);
  return true;
}

}  // namespace mz::platform
