#!/usr/bin/env bash
# Times `mzreader-cli toc` in mode "支持分卷" on the big file beside ripgrep counting the chapter
# headings of the same file, and measures the CLI's peak memory.
#
#   bench/toc_vs_ripgrep.sh CLI_PATH [BIG_FILE]
#
# BIG_FILE defaults to /tmp/big_shared.gbk.txt and is built with ../shared/corpus/make_big.sh when
# it does not exist. Goals: the CLI within 2x of ripgrep, peak RSS within 3x the file size.
# Needs hyperfine, ripgrep, jq and GNU time (/usr/bin/time).
set -euo pipefail

cli="${1:?usage: toc_vs_ripgrep.sh CLI_PATH [BIG_FILE]}"
big="${2:-/tmp/big_shared.gbk.txt}"
. "$(dirname "${BASH_SOURCE[0]}")/big_file_setup.sh"
bench_setup toc_vs_ripgrep "$cli" "$big" hyperfine rg jq /usr/bin/time

toc="$cli toc $big --mode 支持分卷"
rg_cmd="rg --encoding gbk -c '第[0-9零○一二三四五六七八九十百千两]{1,10}章' $big"

# What the CLI finds: top-level items with 卷 (volumes), their children, and a preface if any.
"$cli" toc "$big" --mode 支持分卷 >"$work/toc.txt"
volumes=$(awk -F'\t' '$2 == -1 && $4 != "序"' "$work/toc.txt" | wc -l)
preface=$(awk -F'\t' '$2 == -1 && $4 == "序"' "$work/toc.txt" | wc -l)
chapters=$(awk -F'\t' 'NR == FNR { if ($2 == -1 && $4 != "序") v[$1] = 1; next } ($2 in v)' \
  "$work/toc.txt" "$work/toc.txt" | wc -l)
echo "toc: $volumes volumes, $chapters chapters, preface: $preface; rg: $(eval "$rg_cmd") lines"

hyperfine --warmup 2 --runs 10 --export-json "$work/times.json" -n toc "$toc" -n rg "$rg_cmd" \
  >/dev/null
cli_s=$(jq '.results[] | select(.command == "toc") | .mean' "$work/times.json")
rg_s=$(jq '.results[] | select(.command == "rg") | .mean' "$work/times.json")

/usr/bin/time -f '%M' -o "$work/rss" "$cli" toc "$big" --mode 支持分卷 >/dev/null
rss_kb=$(tail -n 1 "$work/rss")
size=$(stat -c %s "$big")

awk -v c="$cli_s" -v r="$rg_s" -v kb="$rss_kb" -v size="$size" 'BEGIN {
  ratio = c / r; mem = kb * 1024 / size
  printf "file:     %.1f MB\n", size / 1e6
  printf "CLI toc:  %.1f ms\n", c * 1000
  printf "ripgrep:  %.1f ms\n", r * 1000
  printf "ratio:    %.2f (goal <= 2: %s)\n", ratio, ratio <= 2 ? "met" : "missed"
  printf "peak RSS: %.1f MB = %.2f x the file (goal <= 3: %s)\n", kb / 1024, mem,
         mem <= 3 ? "met" : "missed"
}'
