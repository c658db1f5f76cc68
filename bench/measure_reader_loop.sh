#!/usr/bin/env bash
# Runs bench/measure_reader.sh TIMES times in a row (default 30) and counts the runs that failed:
# each run starts its own private X server and starts, drives and stops the reader six times in
# it (RUNS=3: the big file and xiyouji), so this shows whether the private X server ever drops a
# client. A failed run's output is printed.
#
#   bench/measure_reader_loop.sh [TIMES] [BUILD_DIR] [BIG_FILE]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
times="${1:-30}"
shift || true
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
for run in $(seq 1 "$times"); do
  if "$root/bench/measure_reader.sh" "$@" >"$log" 2>&1; then
    echo "run $run of $times: ok"
  else
    failed=$((failed + 1))
    echo "run $run of $times: FAILED"
    sed 's/^/    /' "$log"
  fi
done
echo "measure_reader.sh: $failed of $times runs failed"
[ "$failed" -eq 0 ]
