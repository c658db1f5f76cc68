#include "platform/speech/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>

#include "core/config/program_config.h"

namespace mz::platform {
namespace {

constexpr int kBufferMs = 100;  // samples reach the output in pieces of this length

struct Voice {
  std::string name;
  std::string id;
};

// What a synthesis hands to eSpeak's sample callback.
struct SynthTarget {
  AudioOutput* output = nullptr;
  const std::atomic<bool>* cancel = nullptr;
};

int OnSamples(short* samples, int count, espeak_EVENT* events) {
  auto* target = events != nullptr ? static_cast<SynthTarget*>(events->user_data) : nullptr;
  if (target == nullptr) return 0;
  if (target->cancel->load()) return 1;  // ends the synthesis
  if (samples != nullptr && count > 0 &&
      !target->output->Write(samples, static_cast<std::size_t>(count)))
    return 1;
  return 0;
}

// The one eSpeak NG of the process.
class Library {
 public:
  static Library& Get() {
    static Library library;
    return library;
  }
  ~Library() {
    if (loaded_) espeak_Terminate();
  }

  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
  std::mutex& synthesis() { return synthesis_; }

  [[nodiscard]] const Voice* FindByName(std::string_view name) const {
    const auto it = std::find_if(voices_.begin(), voices_.end(),
                                 [name](const Voice& v) { return v.name == name; });
    return it == voices_.end() ? nullptr : &*it;
  }
  [[nodiscard]] const Voice* FindById(std::string_view id) const {
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
  }

 private:
  Library() {
    // DONT_EXIT: missing voice data is a failed load, not the end of the process.
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMs, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return;
    espeak_SetSynthCallback(&OnSamples);
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v != nullptr && *v != nullptr; ++v) {
      if ((*v)->name != nullptr && (*v)->identifier != nullptr)
        voices_.push_back({(*v)->name, (*v)->identifier});
    }
    sampleRate_ = rate;
    loaded_ = true;
  }

  bool loaded_ = false;
  int sampleRate_ = 0;
  std::vector<Voice> voices_;
  std::mutex synthesis_;
};

int WordsPerMinute(int rate) {
  const double wpm = espeakRATE_NORMAL * std::pow(3.0, rate / 10.0);
  return std::clamp(static_cast<int>(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine(AudioOutputFactory output)
    : makeOutput_(std::move(output)) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    cancel_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool EspeakSpeechEngine::LoadEngine() { return Library::Get().loaded(); }

bool EspeakSpeechEngine::Initialise() {
  if (!LoadEngine()) return false;
  if (Speaking()) return true;  // the output is in use, so it can be had
  std::unique_ptr<AudioOutput> output = makeOutput_ ? makeOutput_() : nullptr;
  if (!output || !output->Open(Library::Get().sampleRate())) return false;
  output->Close();
  return true;
}

std::vector<std::string> EspeakSpeechEngine::VoiceNames() {
  std::vector<std::string> names;
  if (!LoadEngine()) return names;
  for (const Voice& voice : Library::Get().voices()) names.push_back(voice.name);
  return names;
}

void EspeakSpeechEngine::SelectVoice(std::string_view name) {
  if (!LoadEngine()) return;
  if (const Voice* voice = Library::Get().FindByName(name)) {
    std::lock_guard lock(mutex_);
    settings_.voiceId = voice->id;
  }
}

std::string EspeakSpeechEngine::SelectedVoice() const {
  if (!LoadEngine()) return {};
  std::string id;
  {
    std::lock_guard lock(mutex_);
    id = settings_.voiceId;
  }
  const Voice* voice =
      id.empty() ? Library::Get().FindByName(kDefaultVoiceName) : Library::Get().FindById(id);
  return voice != nullptr ? voice->name : std::string();
}

void EspeakSpeechEngine::SetVolume(int volume) {
  std::lock_guard lock(mutex_);
  settings_.volume = std::clamp(volume, 0, 100);
}

void EspeakSpeechEngine::SetRate(int rate) {
  std::lock_guard lock(mutex_);
  settings_.rate = std::clamp(rate, -10, 10);
}

void EspeakSpeechEngine::Speak(std::string_view text) {
  if (!LoadEngine()) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = Job{std::string(text), settings_};
    cancel_ = true;  // the reading going on, if any
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void EspeakSpeechEngine::Stop() {
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
    cancel_ = true;
  }
  changed_.notify_all();
}

bool EspeakSpeechEngine::Speaking() const {
  std::lock_guard lock(mutex_);
  return busy_ || pending_.has_value();
}

void EspeakSpeechEngine::WaitUntilDone() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ && !pending_; });
}

std::optional<SpeechAudio> EspeakSpeechEngine::Synthesize(std::string_view text) {
  if (!LoadEngine()) return std::nullopt;
  Settings settings;
  {
    std::lock_guard lock(mutex_);
    settings = settings_;
  }
  auto samples = std::make_shared<std::vector<std::int16_t>>();
  MemoryAudioOutput output(samples);
  const std::atomic<bool> never{false};
  if (!output.Open(Library::Get().sampleRate()) ||
      !SynthesizeInto(std::string(text), settings, output, never))
    return std::nullopt;
  return SpeechAudio{Library::Get().sampleRate(), std::move(*samples)};
}

void EspeakSpeechEngine::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return quit_ || pending_.has_value(); });
      if (quit_) return;
      job = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      cancel_ = false;
    }
    std::unique_ptr<AudioOutput> output = makeOutput_ ? makeOutput_() : nullptr;
    if (output && output->Open(Library::Get().sampleRate())) {
      SynthesizeInto(job.text, job.settings, *output, cancel_);
      if (cancel_) {
        output->Flush();
      } else {
        output->Drain();
      }
      output->Close();
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    changed_.notify_all();
  }
}

bool EspeakSpeechEngine::SynthesizeInto(const std::string& text, const Settings& settings,
                                        AudioOutput& output, const std::atomic<bool>& cancel) {
  Library& library = Library::Get();
  if (!library.loaded()) return false;
  std::lock_guard lock(library.synthesis());
  std::string id = settings.voiceId;
  if (id.empty()) {
    if (const Voice* builtIn = library.FindByName(kDefaultVoiceName)) id = builtIn->id;
  }
  if (!id.empty()) espeak_SetVoiceByName(id.c_str());
  espeak_SetParameter(espeakRATE, WordsPerMinute(settings.rate), 0);
  espeak_SetParameter(espeakVOLUME, settings.volume, 0);
  SynthTarget target{&output, &cancel};
  const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8, nullptr, &target);
  return result == EE_OK;
}

}  // namespace mz::platform
