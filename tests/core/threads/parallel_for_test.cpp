// Tests of running pieces of work on several threads.
#include "core/threads/parallel_for.h"

#include <gtest/gtest.h>

#include <vector>

namespace mz {
namespace {

TEST(ParallelFor, RunsEveryPieceOnceOnTheThreadOfItsSlot) {
  struct Case {
    std::size_t pieces;
    unsigned threads;
  };
  for (const Case c : {Case{0, 4}, Case{1, 4}, Case{5, 1}, Case{10, 3}, Case{3, 8}, Case{7, 0}}) {
    SCOPED_TRACE(std::to_string(c.pieces) + " pieces on " + std::to_string(c.threads));
    // The lower bound of 1 keeps the modulus below from being zero: 7 pieces on 0 threads all
    // expect slot 0, while 3 pieces on 8 threads expect slots 0 to 2.
    const unsigned used = std::max(1u, std::min<unsigned>(c.threads, c.pieces));
    std::vector<int> runs(c.pieces, 0);
    std::vector<unsigned> thread(c.pieces, 99);
    // Pieces write only their own elements, so the threads need no lock.
    ParallelFor(c.pieces, c.threads, [&](std::size_t i, unsigned t) {
      ++runs[i];
      thread[i] = t;
    });
    for (std::size_t i = 0; i < c.pieces; ++i) {
      EXPECT_EQ(runs[i], 1) << i;
      // Slots take turns: of 10 pieces on 3 threads, slot 1 runs 1, 4 and 7.
      EXPECT_EQ(thread[i], i % used) << i;
    }
  }
  EXPECT_GE(UsableThreadCount(), 1u);
}

}  // namespace
}  // namespace mz
