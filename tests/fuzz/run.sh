#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan (in build-fuzz/) and runs them at
# the same time, one process each, seeded from the corpus (make_seeds.sh).
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]     default: 600 seconds, every target
#
# Each target keeps what it learns in build-fuzz/fuzz/<target>/corpus (reused by the next run) and
# writes any failing input to build-fuzz/fuzz/<target>/ as crash-*, leak-*, timeout-* or oom-*.
# Prints per target how long it ran, its executions and what it found; exits 1 when anything was
# found. MZ_CORPUS_DIR names the corpus folder (default tests/corpus of the checkout), JOBS the
# build's parallel jobs (default: every processor). The targets that make files (fuzz_files,
# fuzz_lock) make them under TMPDIR; a memory file system (TMPDIR=/dev/shm) runs them faster.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-600}"
shift || true
all=(fuzz_ini fuzz_text fuzz_pagination fuzz_compose fuzz_encoding fuzz_navigation
  fuzz_html_escape fuzz_find fuzz_bookmarks fuzz_detect fuzz_files fuzz_lock fuzz_regex_work)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
corpus="${MZ_CORPUS_DIR:-$root/tests/corpus}"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZ_BUILD_FUZZ=ON -DMZ_SANITIZE=ON -DMZ_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"

work="$build/fuzz"
rm -rf "$work/seeds"
"$root/tests/fuzz/make_seeds.sh" "$corpus" "$work/seeds"

for t in "${targets[@]}"; do
  dir="$work/$t"
  mkdir -p "$dir/corpus"
  rm -f "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*
  # -timeout: an input that takes 10 s counts as a hang; halt_on_error keeps ASan's report.
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "$work/seeds/$t" \
    >"$dir/log" 2>&1 &
done
wait || true

found=0
printf '%-18s %8s %14s  %s\n' target seconds executions found
for t in "${targets[@]}"; do
  dir="$work/$t"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)"
  took="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -n 1)"
  artifacts="$(cd "$dir" && ls crash-* leak-* timeout-* oom-* 2>/dev/null | tr '\n' ' ' || true)"
  [ -z "$artifacts" ] || found=1
  printf '%-18s %8s %14s  %s\n' "$t" "${took:-?}" "${runs:-?}" "${artifacts:-nothing}"
done
exit $found
