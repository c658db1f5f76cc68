#!/usr/bin/env bash
# Times `mzreader-cli find` on the big file beside ripgrep counting the same word in the same file
# (reading and paginating the novel are included in the CLI's time), in two measures:
#   1. the whole-novel find of a word the file does not hold, from contents item 1 (the search
#      reads the whole text): goal within 1.5x ripgrep (1.0x hoped for);
#   2. the list of every hit (`find --all`) of a word the file holds some 10 000 times: goal within
#      0.5x ripgrep (0.3x hoped for). Its TOTAL must be ripgrep's --count-matches.
#
#   bench/find_vs_ripgrep.sh CLI_PATH [BIG_FILE] [WORD] [LIST_WORD]
#
# BIG_FILE defaults to /tmp/big_shared.gbk.txt and is built with tests/corpus/make_big.sh when
# it does not exist; WORD (UTF-8) defaults to 量子计算机, LIST_WORD to 云长 (10 189 hits in the
# big file). Use a Release build of the CLI. Needs hyperfine, ripgrep, jq.
set -euo pipefail

cli="${1:?usage: find_vs_ripgrep.sh CLI_PATH [BIG_FILE] [WORD] [LIST_WORD]}"
big="${2:-/tmp/big_shared.gbk.txt}"
word="${3:-量子计算机}"
list_word="${4:-云长}"
. "$(dirname "${BASH_SOURCE[0]}")/big_file_setup.sh"
bench_setup find_vs_ripgrep "$cli" "$big" hyperfine rg jq
if rg --encoding gbk -q -- "$word" "$big"; then
  echo "find_vs_ripgrep: $big holds '$word'; pick a word it does not hold" >&2
  exit 1
fi

# From contents item 1 (near the start) to the end: the search reads the whole text.
set +e
"$cli" find "$big" "$word" --item 1 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "查找结束！" "$work/err" ||
  { echo "find_vs_ripgrep: the CLI did not end with 查找结束！ (status $status)" >&2; exit 1; }
hits=$(rg --encoding gbk --count-matches -- "$list_word" "$big")
total=$("$cli" find "$big" "$list_word" --all | tail -1)
[ "$total" = "TOTAL	$hits" ] ||
  { echo "find_vs_ripgrep: the list ends '$total', ripgrep counts $hits" >&2; exit 1; }

# Runs NAME COMMAND and RG_COMMAND with hyperfine, prints both and the ratio against GOAL, HOPE.
# The find of a word that is not there ends with status 1, which hyperfine is told to accept.
compare() {
  local name="$1" cmd="$2" rg_cmd="$3" goal="$4" hope="$5"
  hyperfine -N -i --warmup 3 --runs 20 --export-json "$work/$name.json" -n find "$cmd" \
    -n rg "$rg_cmd" >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
  figure() { jq ".results[] | select(.command == \"$1\") | .$2" "$work/$name.json"; }
  awk -v name="$name" -v cm="$(figure find mean)" -v cn="$(figure find min)" \
    -v rm="$(figure rg mean)" -v rn="$(figure rg min)" -v goal="$goal" -v hope="$hope" 'BEGIN {
    ratio = cm / rm
    printf "%s\n", name
    printf "  CLI:        %.1f ms (min %.1f)\n", cm * 1000, cn * 1000
    printf "  ripgrep -c: %.1f ms (min %.1f)\n", rm * 1000, rn * 1000
    printf "  ratio:      %.2f of means, %.2f of minima (goal <= %s: %s; hoped for <= %s: %s)\n",
           ratio, cn / rn, goal, ratio <= goal ? "met" : "missed", hope,
           ratio <= hope ? "met" : "missed"
  }'
}

awk -v size="$(stat -c %s "$big")" 'BEGIN { printf "file: %.1f MB\n", size / 1e6 }'
compare "find of a word the file does not hold" "$cli find $big $word --item 1" \
  "rg --encoding gbk -c $word $big" 1.5 1.0
compare "list of every hit ($hits of $list_word)" "$cli find $big $list_word --all" \
  "rg --encoding gbk -c $list_word $big" 0.5 0.3
