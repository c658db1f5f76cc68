#!/usr/bin/env bash
# Reading aloud in the reader window (bench/listen_bench.cpp) on a private X server, over 西游记:
# the time from "开始听书" to the first samples the speech engine hands to the sound output (goal:
# at most 300 ms), and a page turn while it reads against one without (goal: within 1.3x).
#
#   bench/listen_bench.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/ (configured with -DMZ_BUILD_BENCH=ON; measure an optimised build),
# RUNS to 9. SYSTEM=1 sends the sound through the system's output; on a machine without a sound
# device a private ALSA configuration makes the default device a file. Needs Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${1:-$root/build}"
runs="${2:-9}"
bench="$build/bench/listen_bench"
novel="${MZ_CORPUS_DIR:-$root/tests/corpus}/xiyouji.gbk.txt"
[ -x "$bench" ] || { echo "listen_bench: build $bench first (-DMZ_BUILD_BENCH=ON)" >&2; exit 1; }

work=$(mktemp -d)
cleanup() {
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb 1280x1024x24

options=()
if [ "${SYSTEM:-0}" = 1 ]; then
  options+=(--system)
  if ! pactl info >/dev/null 2>&1 && ! aplay -l 2>/dev/null | grep -q '^card'; then
    cat >"$work/asound.conf" <<ALSA
</usr/share/alsa/alsa.conf>
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/sound.raw"
  format "raw"
}
ALSA
    export ALSA_CONFIG_PATH="$work/asound.conf"
  fi
fi
"$bench" "$novel" '第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\n' "$runs" "${options[@]}" \
  2> >(grep -v -e '^Fontconfig' -e 'Sandboxing' -e '^$' >&2)
