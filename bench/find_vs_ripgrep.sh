#!/usr/bin/env bash
# Times a whole-novel `mzreader-cli find` on the big file, for a word the file does not hold (the
# search reads the whole text; reading and paginating the novel are included), beside ripgrep
# counting the same word in the same file.
#
#   bench/find_vs_ripgrep.sh CLI_PATH [BIG_FILE] [WORD]
#
# BIG_FILE defaults to /tmp/big_shared.gbk.txt and is built with tests/corpus/make_big.sh when
# it does not exist; WORD (UTF-8) defaults to 量子计算机. Use a Release build of the CLI. Goal: the
# CLI within 1.5x of ripgrep (1.0x hoped for). Needs hyperfine, ripgrep, jq.
set -euo pipefail

cli="${1:?usage: find_vs_ripgrep.sh CLI_PATH [BIG_FILE] [WORD]}"
big="${2:-/tmp/big_shared.gbk.txt}"
word="${3:-量子计算机}"
. "$(dirname "${BASH_SOURCE[0]}")/big_file_setup.sh"
bench_setup find_vs_ripgrep "$cli" "$big" hyperfine rg jq
if rg --encoding gbk -q -- "$word" "$big"; then
  echo "find_vs_ripgrep: $big holds '$word'; pick a word it does not hold" >&2
  exit 1
fi

# From contents item 1 (near the start) to the end: the search reads the whole text.
find_cmd="$cli find $big $word --item 1"
rg_cmd="rg --encoding gbk -c $word $big"
set +e
"$cli" find "$big" "$word" --item 1 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "查找结束！" "$work/err" ||
  { echo "find_vs_ripgrep: the CLI did not end with 查找结束！ (status $status)" >&2; exit 1; }

# Both commands end with status 1 (nothing found), which hyperfine is told to accept.
hyperfine -N -i --warmup 3 --runs 20 --export-json "$work/times.json" -n find "$find_cmd" \
  -n rg "$rg_cmd" >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
figure() { jq ".results[] | select(.command == \"$1\") | .$2" "$work/times.json"; }

awk -v cm="$(figure find mean)" -v cn="$(figure find min)" -v rm="$(figure rg mean)" \
  -v rn="$(figure rg min)" -v size="$(stat -c %s "$big")" 'BEGIN {
  ratio = cm / rm
  printf "file:       %.1f MB\n", size / 1e6
  printf "CLI find:   %.1f ms (min %.1f)\n", cm * 1000, cn * 1000
  printf "ripgrep -c: %.1f ms (min %.1f)\n", rm * 1000, rn * 1000
  printf "ratio:      %.2f of means, %.2f of minima (goal <= 1.5: %s; hoped for <= 1.0: %s)\n",
         ratio, cn / rn, ratio <= 1.5 ? "met" : "missed", ratio <= 1.0 ? "met" : "missed"
}'
