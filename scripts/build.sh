#!/usr/bin/env bash
# Configures and builds mzreader in build/ (shared by run.sh and test.sh).
# Warnings are errors when CI=true. MZ_JOBS sets the number of build jobs (default: every
# processor).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMZ_WERROR="$werror" "$@"
cmake --build build -j"${MZ_JOBS:-$(nproc)}"
