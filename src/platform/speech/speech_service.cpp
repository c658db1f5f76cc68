/*
 * Joins two engines behind one speech object and gives their utterances a common id sequence.
 * Calls about the reading go to the engine whose voice was selected last, at first engine 0, while
 * volume and rate go to both. Ends come back through OnEnd, possibly on another thread, and are
 * matched with Speak's ids under mutex_; an end that outruns its Speak waits in early_.
 */
#include "platform/speech/speech_service.h"

#include <algorithm>

namespace mz::platform {

ReaderSpeechEngine::ReaderSpeechEngine(std::unique_ptr<SpeechEngine> espeak,
                                       std::unique_ptr<SpeechEngine> dispatcher)
    : engines_{std::move(espeak), std::move(dispatcher)} {
  for (int i = 0; i < 2; ++i) {
    if (engines_[i])
      engines_[i]->SetUtteranceEndHandler([this, i](const UtteranceEnd& end) { OnEnd(i, end); });
  }
}

ReaderSpeechEngine::~ReaderSpeechEngine() {
  // The callbacks capture this, and engines_ is destroyed after the maps, the mutex and handler_,
  // which are declared later; an engine reporting an end while it closes would reach destroyed
  // members.
  for (auto& engine : engines_) {
    if (engine) engine->SetUtteranceEndHandler({});
  }
}

bool ReaderSpeechEngine::Initialise() { return engines_[0]->Initialise(); }

SpeechProblem ReaderSpeechEngine::Problem() { return Active().Problem(); }

std::vector<std::string> ReaderSpeechEngine::VoiceNames() {
  std::vector<std::string> names = engines_[0]->VoiceNames();
  if (engines_[1] && engines_[1]->Initialise()) {
    for (std::string& name : engines_[1]->VoiceNames()) names.push_back(std::move(name));
  }
  return names;
}

void ReaderSpeechEngine::SelectVoice(std::string_view name) {
  const int engine = name.rfind(kSpeechDispatcherVoicePrefix, 0) == 0 ? 1 : 0;
  if (!engines_[engine]) return;
  const std::vector<std::string> names = engines_[engine]->VoiceNames();
  // An unlisted name returns before anything changes, so the current reading goes on.
  if (std::find(names.begin(), names.end(), name) == names.end()) return;
  // Stopped while active_ still names the old engine, since later calls no longer reach its
  // reading.
  if (engine != active_) Active().Stop();
  active_ = engine;
  Active().SelectVoice(name);
}

void ReaderSpeechEngine::SetVolume(int volume) {
  for (auto& engine : engines_) {
    if (engine) engine->SetVolume(volume);
  }
}

void ReaderSpeechEngine::SetRate(int rate) {
  for (auto& engine : engines_) {
    if (engine) engine->SetRate(rate);
  }
}

UtteranceId ReaderSpeechEngine::Speak(std::string_view text) {
  // Called without mutex_, because the engine may report an end from inside Speak and OnEnd locks
  // that mutex.
  const UtteranceId inner = Active().Speak(text);
  std::vector<UtteranceEnd> report;
  UtteranceEndHandler handler;
  UtteranceId outer = 0;
  {
    std::lock_guard lock(mutex_);
    outer = ++lastId_;
    pending_.push_back({active_, inner, outer});
    // An end reported from inside Speak (a failure, or a very short reading) came before the
    // id was known.
    for (auto it = early_.begin(); it != early_.end();) {
      // If engine 1 fails its id 7 inside Speak, OnEnd has stored that end here; with outer 3, the
      // handler gets 3 and Failed before Speak returns.
      if (it->first == active_ && it->second.id == inner) {
        report.push_back({outer, it->second.outcome});
        it = early_.erase(it);
      } else {
        ++it;
      }
    }
    if (!report.empty()) {
      std::erase_if(pending_, [outer](const Pending& p) { return p.outer == outer; });
      handler = handler_;
    }
  }
  for (const UtteranceEnd& end : report) {
    if (handler) handler(end);
  }
  return outer;
}

void ReaderSpeechEngine::OnEnd(int engine, const UtteranceEnd& end) {
  UtteranceEndHandler handler;
  UtteranceEnd outer;
  {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
      return p.engine == engine && p.inner == end.id;
    });
    if (it == pending_.end()) {
      early_.emplace_back(engine, end);
      if (early_.size() > 64) early_.erase(early_.begin());  // ends of ids never asked for
      return;
    }
    outer = {it->outer, end.outcome};
    pending_.erase(it);
    handler = handler_;
  }
  // Runs on a copy taken under the lock, so mutex_ is free while the handler works.
  if (handler) handler(outer);
}

void ReaderSpeechEngine::Stop() { Active().Stop(); }
bool ReaderSpeechEngine::Pause() { return Active().Pause(); }
void ReaderSpeechEngine::Resume() { Active().Resume(); }
bool ReaderSpeechEngine::ReadsPinyin() { return Active().ReadsPinyin(); }

void ReaderSpeechEngine::SetUtteranceEndHandler(UtteranceEndHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::unique_ptr<SpeechEngine> CreateSpeechEngine() {
  std::unique_ptr<SpeechEngine> dispatcher;
  // Otherwise slot 1 stays null, and its voices are neither listed nor selectable.
  if (SpeechDispatcherEngine::Available()) dispatcher = std::make_unique<SpeechDispatcherEngine>();
  return std::make_unique<ReaderSpeechEngine>(std::make_unique<EspeakSpeechEngine>(),
                                              std::move(dispatcher));
}

}  // namespace mz::platform
