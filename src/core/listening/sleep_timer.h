#pragma once
// The sleep timer of reading aloud: it stops the reading after 15, 30, 60 or 90 minutes, or at the
// end of the chapter being read.
//
// The reading stops between two sentences, never inside one: the time is checked when a sentence
// has been read, so a reading stops at most one sentence after its time (a sentence is a few
// seconds long). "The chapter" is the contents item whose page is being read: the reading stops
// when its last sentence has been read, before the next item's first. Times are of the steady
// clock and come from the caller (tests pass their own).

#include <chrono>
#include <optional>

namespace mz {

using ListeningClock = std::chrono::steady_clock;

enum class SleepChoice { Off, Minutes15, Minutes30, Minutes60, Minutes90, EndOfChapter };

class SleepTimer {
 public:
  // Sets the timer at `now` (a new choice replaces the old one; Off clears it).
  void Set(SleepChoice choice, ListeningClock::time_point now);
  [[nodiscard]] SleepChoice choice() const { return choice_; }

  // True when the reading stops now, a sentence having been read at `now`: the time is up, or
  // the next sentence lies in another contents item (`nextInOtherItem`) and the timer ends the
  // chapter.
  [[nodiscard]] bool StopsBeforeNext(bool nextInOtherItem, ListeningClock::time_point now) const;

  // The time left for a timer of minutes (never negative); nullopt for Off and EndOfChapter.
  [[nodiscard]] std::optional<ListeningClock::duration> Remaining(
      ListeningClock::time_point now) const;

 private:
  SleepChoice choice_ = SleepChoice::Off;
  ListeningClock::time_point deadline_{};
};

// The minutes of a timed choice (15, 30, 60, 90); 0 for Off and EndOfChapter.
[[nodiscard]] int SleepMinutes(SleepChoice choice);

}  // namespace mz
