#include "app/shell/trace.h"

#include <time.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cstdio>

namespace mz {
namespace {

// The start time of this process in milliseconds of CLOCK_BOOTTIME, read once.
qint64 ProcessStartBootMs() {
  static const qint64 start = [] {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return qint64(-1);
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line (starttime) is the 20th after the name.
    if (fields.size() < 20) return qint64(-1);
    const qint64 ticks = fields[19].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
  }();
  return start;
}

qint64 ClockMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

qint64 MsSinceProcessStart() {
  const qint64 start = ProcessStartBootMs();
  return start < 0 ? 0 : ClockMs(CLOCK_BOOTTIME) - start;
}

qint64 MonotonicMs() { return ClockMs(CLOCK_MONOTONIC); }

bool TraceEnabled() {
  static const bool enabled = qgetenv("MZREADER_TRACE") == "1";
  return enabled;
}

void TraceMilestone(const char* name, qint64 durationMs) {
  if (!TraceEnabled()) return;
  std::fprintf(stderr, "mzreader-trace %s=%lld at=%lld\n", name, static_cast<long long>(durationMs),
               static_cast<long long>(MsSinceProcessStart()));
  std::fflush(stderr);
}

}  // namespace mz
