/*
 * Counts the processors open to this process and shares out numbered pieces by a fixed stride, so
 * no queue or lock is needed.
 */
#include "core/threads/parallel_for.h"

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace mz {

unsigned UsableThreadCount() noexcept {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  // hardware_concurrency may return 0 when the number is unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

void ParallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t piece, unsigned thread)>& work) {
  // A count of 0 makes this 0; run(0) then ends before its stride matters.
  const std::size_t used = std::min<std::size_t>(std::max(1u, threads), count);
  auto run = [&](std::size_t first) {
    for (std::size_t i = first; i < count; i += used) work(i, static_cast<unsigned>(first));
  };
  if (used <= 1) {
    run(0);
    return;
  }
  std::vector<std::jthread> helpers;
  helpers.reserve(used - 1);
  for (std::size_t t = 1; t < used; ++t) helpers.emplace_back(run, t);
  run(0);
}  // the helpers join here

}  // namespace mz
