#!/usr/bin/env bash
# Times `mzreader-cli toc` in mode "支持分卷" on the big file beside ripgrep counting the chapter
# headings of the same file, on all processors and on two (`taskset -c 0,1`, as on the smallest
# machines), and measures the CLI's peak memory. The ratios are of medians of the same run.
#
#   bench/toc_vs_ripgrep.sh CLI_PATH [BIG_FILE]
#
# BIG_FILE defaults to /tmp/big_shared.gbk.txt and is built with tests/corpus/make_big.sh when
# it does not exist. Goals: the CLI within 0.4x of ripgrep's time (aim: 0.3x), peak RSS within
# 1.5x the file size. Needs hyperfine, ripgrep, jq, taskset and GNU time (/usr/bin/time).
set -euo pipefail

cli="${1:?usage: toc_vs_ripgrep.sh CLI_PATH [BIG_FILE]}"
big="${2:-/tmp/big_shared.gbk.txt}"
. "$(dirname "${BASH_SOURCE[0]}")/big_file_setup.sh"
bench_setup toc_vs_ripgrep "$cli" "$big" hyperfine rg jq taskset /usr/bin/time

toc="$cli toc $big --mode 支持分卷"
rg_cmd="rg --encoding gbk -c '第[0-9零○一二三四五六七八九十百千两]{1,10}章' $big"

# What the CLI finds: top-level items with 卷 (volumes), their children, and a preface if any.
"$cli" toc "$big" --mode 支持分卷 >"$work/toc.txt"
volumes=$(awk -F'\t' '$2 == -1 && $4 != "序"' "$work/toc.txt" | wc -l)
preface=$(awk -F'\t' '$2 == -1 && $4 == "序"' "$work/toc.txt" | wc -l)
chapters=$(awk -F'\t' 'NR == FNR { if ($2 == -1 && $4 != "序") v[$1] = 1; next } ($2 in v)' \
  "$work/toc.txt" "$work/toc.txt" | wc -l)
echo "toc: $volumes volumes, $chapters chapters, preface: $preface; rg: $(eval "$rg_cmd") lines"

# time_pair NAME [PREFIX]: the medians (seconds) of the CLI and of ripgrep, each run with PREFIX.
time_pair() {
  local name=$1 prefix=${2:-}
  hyperfine --warmup 2 --runs 15 --export-json "$work/$name.json" -n toc "$prefix $toc" \
    -n rg "$prefix $rg_cmd" >/dev/null
  jq -r '[(.results[] | select(.command == "toc") | .median),
          (.results[] | select(.command == "rg") | .median)] | @tsv' "$work/$name.json"
}
read -r cli_all rg_all < <(time_pair all)
read -r cli_two rg_two < <(time_pair two "taskset -c 0,1")

/usr/bin/time -f '%M' -o "$work/rss" "$cli" toc "$big" --mode 支持分卷 >/dev/null
rss_kb=$(tail -n 1 "$work/rss")
size=$(stat -c %s "$big")

awk -v ca="$cli_all" -v ra="$rg_all" -v c2="$cli_two" -v r2="$rg_two" -v kb="$rss_kb" \
    -v size="$size" -v cpus="$(nproc)" 'BEGIN {
  printf "file:     %.1f MB\n", size / 1e6
  split("all two", names, " ")
  for (k = 1; k <= 2; ++k) {
    c = k == 1 ? ca : c2; r = k == 1 ? ra : r2; ratio = c / r
    label = k == 1 ? sprintf("%d processors", cpus) : "2 processors"
    printf "%-14s CLI toc %.1f ms, ripgrep %.1f ms, ratio %.2f (goal <= 0.4, aim 0.3: %s)\n",
           label ":", c * 1000, r * 1000, ratio, ratio <= 0.3 ? "aim met" : ratio <= 0.4 ? "met" : "missed"
  }
  mem = kb * 1024 / size
  printf "peak RSS: %.1f MB = %.2f x the file (goal <= 1.5: %s)\n", kb / 1024, mem,
         mem <= 1.5 ? "met" : "missed"
}'
