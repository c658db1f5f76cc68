#!/usr/bin/env bash
# Installs what mzreader needs, builds it and runs every test (core, CLI, windows) through CTest.
# The window tests get a private X server: Xvfb picks a free display (-displayfd) and is stopped
# by its PID when the tests end.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

. "$root/scripts/xvfb.sh"
trap stop_private_xvfb EXIT
start_private_xvfb

cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
