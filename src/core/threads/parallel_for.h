#pragma once
// Running independent pieces of work on several threads.

#include <cstddef>
#include <functional>

namespace mz {

// The number of processors this process may run on (its CPU affinity, so `taskset -c 0,1` gives
// 2), at least 1.
[[nodiscard]] unsigned UsableThreadCount() noexcept;

// Calls work(i, t) once for every piece i in [0, count), on T = min(threads, count) threads
// numbered t = 0 … T-1: the calling thread is thread 0 and takes pieces 0, T, 2T, …, thread t the
// pieces t, t + T, …. So a piece's result can go to a slot of its own, and a thread's scratch
// objects to a slot of the thread's, that no other thread touches. Returns when every piece is
// done (all threads joined). With one thread, or one piece, everything runs on the calling thread
// in order. `work` must not throw.
void ParallelFor(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t piece, unsigned thread)>& work);

}  // namespace mz
