#!/usr/bin/env bash
# Times `mzreader-cli detect` (finding the headings, best first) against `mzreader-cli toc` (one
# pagination with the built-in settings) on the big file, both as whole processes that read the
# file themselves, and checks what detect finds there.
#
#   bench/detect_vs_toc.sh CLI_PATH [BIG_FILE]
#
# BIG_FILE defaults to /tmp/big_shared.gbk.txt and is built with tests/corpus/make_big.sh when
# it does not exist. Goal: detect within 1.5x of toc. Measure a Release build
# (cmake -DCMAKE_BUILD_TYPE=Release). Needs hyperfine and jq.
set -euo pipefail

cli="${1:?usage: detect_vs_toc.sh CLI_PATH [BIG_FILE]}"
big="${2:-/tmp/big_shared.gbk.txt}"
. "$(dirname "${BASH_SOURCE[0]}")/big_file_setup.sh"
bench_setup detect_vs_toc "$cli" "$big" hyperfine jq

# What detect finds: the best way first, and the volumes that come with it.
"$cli" detect "$big" >"$work/detect.txt"
echo "detect: $(head -n 1 "$work/detect.txt" | tr '\t' ' '); volumes: $("$cli" detect "$big" --volumes | tr '\t' ' ')"

hyperfine -N --warmup 2 --runs 15 --export-json "$work/times.json" \
  -n toc "$cli toc $big" -n "toc 支持分卷" "$cli toc $big --mode 支持分卷" -n detect "$cli detect $big" \
  >/dev/null
mean() { jq --arg n "$1" '.results[] | select(.command == $n) | .mean' "$work/times.json"; }
toc_s=$(mean toc)
volumes_s=$(mean "toc 支持分卷")
detect_s=$(mean detect)

awk -v t="$toc_s" -v v="$volumes_s" -v d="$detect_s" -v size="$(stat -c %s "$big")" 'BEGIN {
  ratio = d / t
  printf "file:              %.1f MB\n", size / 1e6
  printf "toc:               %.1f ms\n", t * 1000
  printf "toc --mode 支持分卷: %.1f ms\n", v * 1000
  printf "detect:            %.1f ms\n", d * 1000
  printf "ratio detect/toc:  %.2f (goal <= 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "missed"
}'
