#!/usr/bin/env bash
# Builds the core, the CLI, their tests and the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ (no windows), then runs through CTest the core, CLI and
# platform tests and each fuzz target over its kept inputs (tests/fuzz/inputs). Any sanitizer
# report ends the program with an error, so the test that triggered it fails, and so does this
# script. Leaks of system libraries listed in tests/sanitizers/lsan.supp are not reported. MZ_JOBS
# sets the number of build and test jobs (default: every processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZ_SANITIZE=ON -DMZ_BUILD_FUZZ=ON -DMZ_BUILD_GUI=OFF "$@"
cmake --build "$root/build-asan" -j"${MZ_JOBS:-$(nproc)}"

cd "$root/build-asan"
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
ctest --output-on-failure -j"${MZ_JOBS:-$(nproc)}" -L 'core|cli|platform|fuzz'
