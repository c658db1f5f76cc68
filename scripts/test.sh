#!/usr/bin/env bash
# Installs what mzreader needs, builds it and runs every test (core, CLI, windows) through CTest.
# The window tests get a private X server (scripts/xvfb.sh): Xvfb picks a free display
# (-displayfd) and is stopped by its PID when the tests end. MZ_JOBS sets the number of build and
# test jobs (default: every processor).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

. "$root/scripts/xvfb.sh"
trap stop_private_xvfb EXIT
start_private_xvfb

cd "$root/build"
ctest --output-on-failure -j"${MZ_JOBS:-$(nproc)}"
