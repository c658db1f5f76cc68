/*
 * Decides between two sentences whether the reading stops, either by a deadline fixed in Set or by
 * the end of the chapter. The caller passes in the times, and no clock is read here.
 */
#include "core/listening/sleep_timer.h"

#include <algorithm>

namespace mz {

int SleepMinutes(SleepChoice choice) {
  switch (choice) {
    case SleepChoice::Minutes15:
      return 15;
    case SleepChoice::Minutes30:
      return 30;
    case SleepChoice::Minutes60:
      return 60;
    case SleepChoice::Minutes90:
      return 90;
    case SleepChoice::Off:
    case SleepChoice::EndOfChapter:
      break;
  }
  return 0;
}

void SleepTimer::Set(SleepChoice choice, ListeningClock::time_point now) {
  choice_ = choice;
  // For Off and EndOfChapter this is just now, and both queries below return before they look at
  // it.
  deadline_ = now + std::chrono::minutes(SleepMinutes(choice));
}

bool SleepTimer::StopsBeforeNext(bool nextInOtherItem, ListeningClock::time_point now) const {
  if (choice_ == SleepChoice::Off) return false;
  if (choice_ == SleepChoice::EndOfChapter) return nextInOtherItem;
  return now >= deadline_;
}

std::optional<ListeningClock::duration> SleepTimer::Remaining(
    ListeningClock::time_point now) const {
  if (SleepMinutes(choice_) == 0) return std::nullopt;
  return std::max(ListeningClock::duration::zero(), deadline_ - now);
}

}  // namespace mz
