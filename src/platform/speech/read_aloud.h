#pragma once
// Reading a novel aloud: the reading plan (core/listening/reading_plan.h) spoken sentence by
// sentence by a SpeechEngine, with pause, resume, stop, moving the reading and the sleep timer.
//
// Threads: every call, OnUtteranceEnd included, comes from one thread (the window's). The engine
// reports utterance ends on its own thread; the owner posts each one to its thread and hands it to
// OnUtteranceEnd there, after the call that started the utterance has returned (an engine may
// report a failed utterance from inside Speak, before its id is known to the caller). Tests with
// FakeSpeechEngine keep the ends its handler gets and hand them over afterwards.
//
//   ReadAloud reading(engine, pages, {.sentence = mark, .stopped = done});
//   engine.SetUtteranceEndHandler([&](const UtteranceEnd& end) { post([=] {
//     reading.OnUtteranceEnd(end, ListeningClock::now()); }); });
//   reading.Start(item, 0, position);
//
// The rate: the engine's SetRate takes effect at the next sentence, as every Speak reads with the
// rate set at that time.

#include <functional>

#include "core/listening/reading_plan.h"
#include "core/listening/sleep_timer.h"
#include "platform/speech/speech_engine.h"

namespace mz::platform {

enum class ReadingState { Idle, Reading, Paused };

// Why a reading ended by itself (Stop ends it without an event).
enum class ReadingEnd {
  Finished,     // the novel's last sentence has been read
  SleepTimer,   // the sleep timer ran out (time, or the end of the chapter)
  Failed,       // the engine could not read a sentence: engine.Problem() says why
  Interrupted,  // the engine stopped the sentence itself (another reading took the engine over)
};

class ReadAloud {
 public:
  struct Events {
    // A sentence is being spoken (its page and place, for the window to show the page when it
    // changed, mark the sentence and keep the reading position); also after Resume re-reads it.
    std::function<void(const PlannedSentence&)> sentence;
    // The reading ended by itself (not after Stop).
    std::function<void(ReadingEnd)> ended;
  };

  // REQUIRES: `engine` and `pages` outlive the object.
  ReadAloud(SpeechEngine& engine, const ListeningPages& pages, Events events);
  ReadAloud(const ReadAloud&) = delete;
  ReadAloud& operator=(const ReadAloud&) = delete;
  ~ReadAloud();  // stops the reading

  // Reads from page (item, subPage) at the sentence around byte `position` of its text (the first
  // sentence ending after it; 0: from the page title), on to the end of the novel. A reading
  // going on is replaced. False, with nothing read, when nothing is left to read from there.
  bool Start(int item, int subPage, int position);
  // Moves a reading (going on or paused) to another place, as Start does; a paused one stays
  // paused there. Nothing happens when idle; false when nothing is left to read from there.
  bool MoveTo(int item, int subPage, int position);
  // Pauses: the engine pauses where it can, else the sentence is stopped and read again from its
  // start on Resume.
  void Pause();
  // Goes on after Pause; when a timed sleep timer ran out meanwhile, the reading ends instead
  // (SleepTimer).
  void Resume(ListeningClock::time_point now);
  // Stops: silent as fast as the engine stops (within 100 ms), no `ended` event.
  void Stop();

  // The sleep timer, from `now` (Off clears it).
  void SetSleep(SleepChoice choice, ListeningClock::time_point now);
  [[nodiscard]] const SleepTimer& sleepTimer() const { return sleep_; }

  // An utterance end of the engine, on the owner's thread. Ends of utterances other than the
  // sentence being read are ignored.
  void OnUtteranceEnd(const UtteranceEnd& end, ListeningClock::time_point now);

  [[nodiscard]] ReadingState state() const { return state_; }
  // The sentence being read (or paused in); nullptr when idle.
  [[nodiscard]] const PlannedSentence* current() const;

 private:
  void SpeakCurrent();
  void End(ReadingEnd why);

  SpeechEngine& engine_;
  ReadingPlan plan_;
  Events events_;
  SleepTimer sleep_;
  ReadingState state_ = ReadingState::Idle;
  UtteranceId utterance_ = 0;  // of the sentence being spoken; 0 when none is
  bool enginePaused_ = false;  // Pause paused the engine (else Resume reads the sentence again)
};

}  // namespace mz::platform
