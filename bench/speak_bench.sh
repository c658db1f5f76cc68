#!/usr/bin/env bash
# Speech: how fast chapters become audio files, and how long from the speak command to its first
# sound.
#
#   bench/speak_bench.sh CLI_PATH [RUNS]
#
# 1. Renders chapter 1 of 西游记 (tests/corpus/xiyouji.gbk.txt) with
#    `speak FILE --items 1 --out DIR` in each format, RUNS times (default 3), and prints the
#    length of the sound against the time taken. Goal: at least 5x faster than real time.
# 2. Runs `speak 你好` RUNS x 5 times through ALSA into a file (the machine needs no sound
#    device: a private ~/.asoundrc makes the default device a file) with MZREADER_TRACE=1, which
#    prints the moment the first samples reach the sound output; the figure is from just before
#    the command starts to then. Goal: at most 300 ms.
# Measure a Release build (cmake -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail

cli="${1:?usage: speak_bench.sh CLI_PATH [RUNS]}"
runs="${2:-3}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
novel="$root/tests/corpus/xiyouji.gbk.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MZREADER_HOME="$work/home"
mkdir -p "$MZREADER_HOME"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() {  # "M:SS" or "H:MM:SS" -> seconds
  awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }'
}

echo "chapter 1 of 西游记 to audio files ($runs runs each):"
for format in wav flac ogg; do
  times=()
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/out" && mkdir "$work/out"
    start=$(date +%s%N)
    "$cli" speak "$novel" --page-expr '第X回 *' --items 1 --out "$work/out" --format "$format" \
      2>"$work/err"
    end=$(date +%s%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e9 }')")
  done
  sound=$(grep -o 'done, [0-9:]* of sound' "$work/err" | awk '{ print $2 }' | seconds)
  wall=$(printf '%s\n' "${times[@]}" | median)
  awk -v f="$format" -v s="$sound" -v w="$wall" 'BEGIN {
    printf "  %-4s %6.0f s of sound in %6.2f s (median): %5.1fx real time (goal >= 5x)\n", f, s, w, s / w }'
done

mkdir -p "$work/user"
cat >"$work/user/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$work/played.raw"; format "raw" }
ASOUND
latencies=()
for ((i = 0; i < runs * 5; i++)); do
  start=$(date +%s%N)
  HOME="$work/user" PULSE_SERVER="unix:$work/none" XDG_RUNTIME_DIR="$work/user" MZREADER_TRACE=1 \
    "$cli" speak 你好 2>"$work/trace"
  first=$(awk '/^first-sound-at/ { print $2 }' "$work/trace")
  latencies+=("$(awk -v a="$start" -v b="$first" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')")
done
awk -v m="$(printf '%s\n' "${latencies[@]}" | median)" \
  -v lo="$(printf '%s\n' "${latencies[@]}" | sort -n | head -1)" \
  -v hi="$(printf '%s\n' "${latencies[@]}" | sort -n | tail -1)" -v n="${#latencies[@]}" 'BEGIN {
  printf "speak 你好 to its first sound: median %.1f ms (min %.1f, max %.1f, %d runs; goal <= 300 ms)\n", m, lo, hi, n }'
