/*
 * Turns text into speech with the process's single eSpeak NG and passes the samples to an
 * AudioOutput. Speak leaves one pending job, with a copy of the settings, to a worker thread; Run
 * takes it, plays it and reports its end, while Synthesize, SynthesizeTo and Phonemes work on the
 * caller's thread. Both paths meet in SynthesizeInto, which lets one synthesis at a time use the
 * library. A newer Speak or a Stop raises cancel_, which the sample callback polls.
 */
#include "platform/speech/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/config/program_config.h"
#include "core/pinyin/pinyin_table.h"
#include "core/text/encoding.h"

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
  bool failed = false;  // the output refused samples
};

// Called by eSpeak for each piece of sound; returning 0 goes on and 1 ends the synthesis. The
// target arrives through the event's user_data, as given to espeak_Synth. Cancelling is checked
// before writing, so it takes effect at the next piece; a call without samples writes nothing.
int OnSamples(short* samples, int count, espeak_EVENT* events) {
  auto* target = events != nullptr ? static_cast<SynthTarget*>(events->user_data) : nullptr;
  if (target == nullptr) return 0;
  if (target->cancel->load()) return 1;  // ends the synthesis
  if (samples != nullptr && count > 0 &&
      !target->output->Write(samples, static_cast<std::size_t>(count))) {
    target->failed = true;
    return 1;
  }
  return 0;
}

// The one eSpeak NG of the process.
class Library {
 public:
  // Built by the first caller, with other threads waiting meanwhile. A failed load is kept too:
  // loaded() stays false for the rest of the process.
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
  // Held while a synthesis uses the library; recursive, so that a phoneme trace can hold it around
  // one.
  std::recursive_mutex& synthesis() { return synthesis_; }

  // The pointer stays valid as long as the library, because voices_ is filled in the constructor
  // and not changed afterwards.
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
    // Returning here leaves loaded_ false, which also keeps the destructor from terminating a
    // library that did not start.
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
  std::recursive_mutex synthesis_;
};

// An output that drops what it is given (for the phonemes of a text).
class NullAudioOutput : public AudioOutput {
 public:
  bool Open(int) override { return true; }
  bool Write(const std::int16_t*, std::size_t) override { return true; }
  void Drain() override {}
  void Flush() override {}
  void Close() override {}
};

// The exponential scale is limited at both ends: rate 5 gives 303 words per minute, while -10
// gives 58, raised to 80, and 10 gives 525, lowered to 450.
int WordsPerMinute(int rate) {
  const double wpm = espeakRATE_NORMAL * std::pow(3.0, rate / 10.0);
  return std::clamp(static_cast<int>(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
}

}  // namespace

EspeakSpeechEngine::EspeakSpeechEngine(AudioOutputFactory output)
    : makeOutput_(std::move(output)) {}

EspeakSpeechEngine::~EspeakSpeechEngine() {
  // Taking the handler away first means the worker's last report reaches nobody; the call also
  // waits for a handler that is still running.
  SetUtteranceEndHandler({});
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    cancel_ = true;
  }
  changed_.notify_all();
  // The worker uses the members, so it must have ended before they are destroyed. Without an
  // earlier successful Speak there is no thread to join.
  if (worker_.joinable()) worker_.join();
}

bool EspeakSpeechEngine::LoadEngine() { return Library::Get().loaded(); }

bool EspeakSpeechEngine::Initialise() { return LoadEngine(); }

// Tests the sound output by really opening one and closing it again. A missing factory, or one
// that returns null, counts as no sound output.
SpeechProblem EspeakSpeechEngine::Problem() {
  if (!LoadEngine()) return SpeechProblem::NoEngine;
  if (Speaking()) return SpeechProblem::None;  // the output is in use, so it can be had
  std::unique_ptr<AudioOutput> output = makeOutput_ ? makeOutput_() : nullptr;
  if (!output || !output->Open(Library::Get().sampleRate())) return SpeechProblem::NoSoundOutput;
  output->Close();
  return SpeechProblem::None;
}

std::vector<std::string> EspeakSpeechEngine::VoiceNames() {
  std::vector<std::string> names;
  if (!LoadEngine()) return names;
  for (const Voice& voice : Library::Get().voices()) names.push_back(voice.name);
  return names;
}

void EspeakSpeechEngine::SelectVoice(std::string_view name) {
  if (!LoadEngine()) return;
  // An unknown name leaves the earlier choice in place. The identifier is stored, and a job
  // already queued or being read keeps the settings it was given.
  if (const Voice* voice = Library::Get().FindByName(name)) {
    std::lock_guard lock(mutex_);
    settings_.voiceId = voice->id;
  }
}

std::string EspeakSpeechEngine::SelectedVoice() const {
  if (!LoadEngine()) return {};
  const std::string id = CurrentSettings().voiceId;
  const Voice* voice =
      id.empty() ? Library::Get().FindByName(kDefaultVoiceName) : Library::Get().FindById(id);
  return voice != nullptr ? voice->name : std::string();
}

bool EspeakSpeechEngine::ReadsPinyin() { return SelectedVoice() == kDefaultVoiceName; }

void EspeakSpeechEngine::SetVolume(int volume) {
  std::lock_guard lock(mutex_);
  settings_.volume = std::clamp(volume, 0, 100);
}

void EspeakSpeechEngine::SetRate(int rate) {
  std::lock_guard lock(mutex_);
  settings_.rate = std::clamp(rate, -10, 10);
}

void EspeakSpeechEngine::SetUtteranceEndHandler(UtteranceEndHandler handler) {
  std::lock_guard lock(handlerMutex_);
  handler_ = std::move(handler);
}

// The handler runs with handlerMutex_ held, so it must not set a handler or make a call that
// reports an end itself. Waiting in it for the reading to finish would not return either, as the
// worker is still busy.
void EspeakSpeechEngine::Report(const UtteranceEnd& end) {
  std::lock_guard lock(handlerMutex_);
  if (handler_) handler_(end);
}

// Only the newest text waits: if 1 is being read and 2 is pending, Speak returns 3, reports 2 as
// Stopped from this thread, and the worker reports 1 when it notices cancel_. If the engine does
// not load, the new id is reported as Failed before it is returned.
UtteranceId EspeakSpeechEngine::Speak(std::string_view text) {
  std::optional<Job> replaced;
  UtteranceId id = 0;
  {
    std::lock_guard lock(mutex_);
    id = ++lastId_;
    if (LoadEngine()) {
      replaced = std::move(pending_);
      pending_ = Job{id, std::string(text), settings_};
      cancel_ = true;  // the reading going on, if any
      if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
  }
  // Notifying and reporting happen after mutex_ is released, so a handler can ask Speaking()
  // without locking up.
  changed_.notify_all();
  if (replaced) Report({replaced->id, UtteranceOutcome::Stopped});
  if (!LoadEngine()) Report({id, UtteranceOutcome::Failed});
  return id;
}

void EspeakSpeechEngine::Stop() {
  std::optional<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped = std::move(pending_);
    // Moving out of an optional leaves it holding a value; without the reset, Speaking() would
    // stay true and the worker would take an emptied job.
    pending_.reset();
    cancel_ = true;
  }
  changed_.notify_all();
  if (dropped) Report({dropped->id, UtteranceOutcome::Stopped});
}

bool EspeakSpeechEngine::Speaking() const {
  std::lock_guard lock(mutex_);
  return busy_ || pending_.has_value();
}

void EspeakSpeechEngine::WaitUntilDone() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_ && !pending_; });
}

EspeakSpeechEngine::Settings EspeakSpeechEngine::CurrentSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::optional<SpeechAudio> EspeakSpeechEngine::Synthesize(std::string_view text) {
  if (!LoadEngine()) return std::nullopt;
  auto samples = std::make_shared<std::vector<std::int16_t>>();
  MemoryAudioOutput output(samples);
  const std::atomic<bool> never{false};
  if (!output.Open(Library::Get().sampleRate()) ||
      !SynthesizeInto(std::string(text), CurrentSettings(), output, never))
    return std::nullopt;
  // The vector is moved out through the shared pointer, which spares a copy; the output keeps only
  // the emptied one.
  return SpeechAudio{Library::Get().sampleRate(), std::move(*samples)};
}

bool EspeakSpeechEngine::SynthesizeTo(std::string_view text, AudioOutput& output,
                                      const std::atomic<bool>& cancel) {
  return LoadEngine() && SynthesizeInto(std::string(text), CurrentSettings(), output, cancel);
}

int EspeakSpeechEngine::SampleRate() { return LoadEngine() ? Library::Get().sampleRate() : 0; }

std::string EspeakSpeechEngine::Phonemes(std::string_view text) {
  if (!LoadEngine()) return {};
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  NullAudioOutput output;
  const std::atomic<bool> never{false};
  {
    // The trace is the library's: no other synthesis may run while it is on.
    std::lock_guard lock(Library::Get().synthesis());
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, stream);
    (void)SynthesizeInto(std::string(text), CurrentSettings(), output, never);
    espeak_SetPhonemeTrace(0, nullptr);
  }
  // Closing the memory stream brings buffer and size up to date, so it comes before they are read.
  // The buffer then belongs to this function and is freed once copied.
  std::fclose(stream);
  std::string phonemes(buffer, size);
  std::free(buffer);
  return phonemes;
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
      // Cleared under the same lock that takes the job: an earlier request was meant for the
      // previous reading, and a Speak or Stop from here on applies to this one.
      cancel_ = false;
    }
    UtteranceOutcome outcome = UtteranceOutcome::Failed;
    std::unique_ptr<AudioOutput> output = makeOutput_ ? makeOutput_() : nullptr;
    if (output && output->Open(Library::Get().sampleRate())) {
      const bool read = SynthesizeInto(job.text, job.settings, *output, cancel_);
      // Checked before the result, since a cancelled synthesis is Stopped whatever SynthesizeInto
      // returned. Flush drops the sound still queued, where Drain would play it out.
      if (cancel_) {
        output->Flush();
        outcome = UtteranceOutcome::Stopped;
      } else {
        output->Drain();
        outcome = read ? UtteranceOutcome::Completed : UtteranceOutcome::Failed;
      }
      output->Close();
    }
    // Reported before the worker counts as idle, so that WaitUntilDone sees every end reported.
    Report({job.id, outcome});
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
  const Voice* voice = settings.voiceId.empty() ? library.FindByName(kDefaultVoiceName)
                                                : library.FindById(settings.voiceId);
  // eSpeak alone reads each Chinese character by itself; the pinyin voice gets the readings by
  // words instead.
  const std::string spoken = voice != nullptr && voice->name == kDefaultVoiceName
                                 ? GbkToUtf8(TextAsTonePinyin(Utf8ToGbk(text)))
                                 : text;
  // Taken after the pinyin conversion, which does not need the library. Voice, rate and volume are
  // global to eSpeak, so they are set again for each synthesis and the lock is held until it ends.
  std::lock_guard lock(library.synthesis());
  if (voice != nullptr) espeak_SetVoiceByName(voice->id.c_str());
  espeak_SetParameter(espeakRATE, WordsPerMinute(settings.rate), 0);
  espeak_SetParameter(espeakVOLUME, settings.volume, 0);
  SynthTarget target{&output, &cancel, false};
  // The size counts the terminating zero. In synchronous mode the call returns after the last
  // callback, so target may live on the stack.
  const espeak_ERROR result = espeak_Synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8, nullptr, &target);
  return result == EE_OK && !target.failed;
}

}  // namespace mz::platform
