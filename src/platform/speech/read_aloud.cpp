/*
 * Reads a plan aloud as a chain of utterances: SpeakCurrent announces the current sentence and
 * hands it to the engine, and its Completed end, passed to OnUtteranceEnd, advances the plan and
 * speaks the next. utterance_ links the two; a deliberate stop sets it to 0, so the end that
 * arrives later matches nothing and is ignored.
 */
#include "platform/speech/read_aloud.h"

#include "core/text/encoding.h"

namespace mz::platform {

ReadAloud::ReadAloud(SpeechEngine& engine, const ListeningPages& pages, Events events)
    : engine_(engine), plan_(pages), events_(std::move(events)) {}

ReadAloud::~ReadAloud() { Stop(); }

const PlannedSentence* ReadAloud::current() const {
  return state_ == ReadingState::Idle ? nullptr : plan_.Current();
}

bool ReadAloud::Start(int item, int subPage, int position) {
  Stop();
  if (!plan_.Start(item, subPage, position)) return false;
  state_ = ReadingState::Reading;
  SpeakCurrent();
  return true;
}

bool ReadAloud::MoveTo(int item, int subPage, int position) {
  if (state_ == ReadingState::Idle) return false;
  const ReadingState before = state_;
  const UtteranceId stopped = utterance_;
  utterance_ = 0;
  // A paused engine is stopped too, since it still holds the old sentence.
  if (stopped != 0 || enginePaused_) engine_.Stop();
  enginePaused_ = false;
  if (!plan_.Start(item, subPage, position)) {
    state_ = ReadingState::Idle;
    return false;
  }
  if (before == ReadingState::Reading) {
    SpeakCurrent();
  } else if (events_.sentence) {
    // A paused reading only announces its new place; Resume speaks it, as enginePaused_ is now
    // false.
    events_.sentence(*plan_.Current());
  }
  return true;
}

void ReadAloud::Pause() {
  if (state_ != ReadingState::Reading) return;
  state_ = ReadingState::Paused;
  enginePaused_ = engine_.Pause();
  if (!enginePaused_) {
    utterance_ = 0;  // its Stopped end is not the sentence's end
    engine_.Stop();
  }
}

void ReadAloud::Resume(ListeningClock::time_point now) {
  if (state_ != ReadingState::Paused) return;
  // Going on with the same sentence enters no other item, hence false.
  if (sleep_.StopsBeforeNext(false, now)) {  // the time ran out while it was paused
    if (enginePaused_) engine_.Stop();
    sleep_.Set(SleepChoice::Off, now);
    End(ReadingEnd::SleepTimer);
    return;
  }
  state_ = ReadingState::Reading;
  if (enginePaused_) {
    enginePaused_ = false;
    engine_.Resume();
    return;
  }
  SpeakCurrent();
}

void ReadAloud::Stop() {
  if (state_ == ReadingState::Idle) return;
  state_ = ReadingState::Idle;
  utterance_ = 0;
  enginePaused_ = false;
  engine_.Stop();
}

void ReadAloud::SetSleep(SleepChoice choice, ListeningClock::time_point now) {
  sleep_.Set(choice, now);
}

void ReadAloud::OnUtteranceEnd(const UtteranceEnd& end, ListeningClock::time_point now) {
  // An end from a replaced sentence is dropped here: with utterance_ at 8, a late end of 7 changes
  // nothing.
  if (state_ == ReadingState::Idle || end.id == 0 || end.id != utterance_) return;
  utterance_ = 0;
  switch (end.outcome) {
    case UtteranceOutcome::Failed:
      End(ReadingEnd::Failed);
      return;
    case UtteranceOutcome::Stopped:
      End(ReadingEnd::Interrupted);
      return;
    case UtteranceOutcome::Completed:
      break;
  }
  // Asked before plan_.Next(), while the plan still stands on the finished sentence and can tell
  // whether the following one lies in another item.
  if (sleep_.StopsBeforeNext(plan_.NextIsInOtherItem(), now)) {
    sleep_.Set(SleepChoice::Off, now);
    End(ReadingEnd::SleepTimer);
    return;
  }
  if (!plan_.Next()) {
    End(ReadingEnd::Finished);
    return;
  }
  if (state_ == ReadingState::Reading) SpeakCurrent();
}

void ReadAloud::SpeakCurrent() {
  const PlannedSentence* sentence = plan_.Current();
  if (sentence == nullptr) return;
  if (events_.sentence) events_.sentence(*sentence);
  utterance_ = engine_.Speak(GbkToUtf8(sentence->text));
}

// The state is cleared before the event, so the handler sees an idle reading and may start a new
// one.
void ReadAloud::End(ReadingEnd why) {
  state_ = ReadingState::Idle;
  utterance_ = 0;
  enginePaused_ = false;
  if (events_.ended) events_.ended(why);
}

}  // namespace mz::platform
