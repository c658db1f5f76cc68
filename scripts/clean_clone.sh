#!/usr/bin/env bash
# The project stands on its own: a clone of this checkout's HEAD in a fresh temporary folder, with
# nothing beside it, builds the core, platform and CLI and passes their tests, and nothing of its
# build names the checkout it came from.
#   ./scripts/clean_clone.sh
# Warnings are errors when CI=true. MZ_JOBS sets the number of build and test jobs (default: every
# processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${MZ_JOBS:-$(nproc)}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
clone="$tmp/x/y/mzreader"
git clone --quiet --no-hardlinks "$root" "$clone"
unset MZ_CORPUS_DIR  # the clone's own corpus
cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMZ_BUILD_GUI=OFF -DMZ_WERROR="$werror" >/dev/null
cmake --build "$clone/build" -j"$jobs" >/dev/null
if grep -rIlF -- "$root/" "$clone/build" >"$tmp/reaching"; then
  echo "clean clone: the build names files of $root:" >&2
  sed 's/^/  /' "$tmp/reaching" >&2
  exit 1
fi
cd "$clone/build"
ctest -j"$jobs" -L 'core|cli|platform' --output-on-failure >"$tmp/ctest.log" 2>&1 || {
  cat "$tmp/ctest.log"
  exit 1
}
echo "clean clone: $(grep -E 'tests passed' "$tmp/ctest.log") in $clone"
