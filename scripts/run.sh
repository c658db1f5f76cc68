#!/usr/bin/env bash
# Installs what mzreader needs, builds it and starts the reader: ./scripts/run.sh [NOVEL.txt]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exec "$root/build/src/app/mzreader" "$@"
