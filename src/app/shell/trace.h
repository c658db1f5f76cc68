#pragma once
// Milestones for measurements: with MZREADER_TRACE=1 in the environment the reader prints one line
// per milestone to stderr, "mzreader-trace <name>=<ms> at=<ms since process start>", and nothing
// otherwise.

#include <QtGlobal>

namespace mz {

// Milliseconds since the process started (from the kernel's start time of this process).
[[nodiscard]] qint64 MsSinceProcessStart();
// A monotonic clock in milliseconds for durations.
[[nodiscard]] qint64 MonotonicMs();
[[nodiscard]] bool TraceEnabled();
// Prints the milestone `name` (e.g. "open-ms") with its duration when tracing is on.
void TraceMilestone(const char* name, qint64 durationMs);

}  // namespace mz
