#pragma once
// The utterance ends an engine reports to its handler, from whichever thread reports them, for
// the tests to take or wait for.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/speech/speech_engine.h"

namespace mz::platform {

class UtteranceEnds {
 public:
  UtteranceEndHandler Handler() {
    return [this](const UtteranceEnd& end) {
      std::lock_guard lock(mutex_);
      ends_.push_back(end);
      changed_.notify_all();
    };
  }
  // The ends reported so far, taken out.
  std::vector<UtteranceEnd> Taken() {
    std::lock_guard lock(mutex_);
    return std::exchange(ends_, {});
  }
  // The outcome of utterance `id`, waiting up to 30 s for its end; nullopt when it did not come.
  std::optional<UtteranceOutcome> WaitFor(UtteranceId id) {
    std::unique_lock lock(mutex_);
    const auto find = [&] {
      return std::find_if(ends_.begin(), ends_.end(), [id](const auto& e) { return e.id == id; });
    };
    if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return find() != ends_.end(); }))
      return std::nullopt;
    return find()->outcome;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<UtteranceEnd> ends_;
};

}  // namespace mz::platform
