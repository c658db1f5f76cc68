#!/usr/bin/env bash
# Measures the reader window on a private X server, for the big file of the corpus (about 67 MB,
# built by ../shared/corpus/make_big.sh) and for xiyouji (1.4 MB):
#   - process start -> first page written: the reader starts with no argument, the restore question
#     is answered Yes with xdotool, the novel opens and its reading position is shown;
#   - open -> first page written: the same from the start of OpenNovel, without the question;
#   - a page turn at the end of the novel: the Right arrow key in the page, from the next-to-last
#     item to the last one ("page" is the reader's own display time, "key" the time from the key
#     press to the page written as this script sees it).
# The figures come from the reader's MZREADER_TRACE=1 lines (open-ms, paginate-ms, page-ms). Each
# case runs RUNS times (default 3); the median is printed. Goals: open -> first page of the big file
# within 4x `iconv -f GBK -t UTF-8` of it; the page turn at the end of the big file within 1.3x the
# one of the 1 MB novel.
#
#   bench/measure_reader.sh [BUILD_DIR] [BIG_FILE]
#
# BUILD_DIR defaults to build/ (an optimised build: RelWithDebInfo or Release), BIG_FILE to
# /tmp/big_shared.gbk.txt (built when missing). Needs Xvfb, xdotool, iconv and python3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${1:-$root/build}"
big="${2:-/tmp/big_shared.gbk.txt}"
corpus="${MZ_CORPUS_DIR:-$root/../shared/corpus}"
runs="${RUNS:-3}"
reader="$build/src/app/mzreader"
cli="$build/src/cli/mzreader-cli"

for tool in Xvfb xdotool iconv python3; do
  command -v "$tool" >/dev/null || { echo "measure_reader: $tool is needed" >&2; exit 1; }
done
[ -x "$reader" ] && [ -x "$cli" ] || { echo "measure_reader: build $build first" >&2; exit 1; }
[ -f "$big" ] || "$corpus/make_big.sh" "$big" >/dev/null

work=$(mktemp -d)
reader_pid=""
stop_reader() {
  if [ -n "$reader_pid" ]; then
    kill "$reader_pid" 2>/dev/null || true
    wait "$reader_pid" 2>/dev/null || true
    reader_pid=""
  fi
}
cleanup() {
  stop_reader
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb 1280x1024x24

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# value NAME N LOG: the value of the N-th line "mzreader-trace NAME=<ms> at=<ms>" (field ms or at).
trace() { grep -o "$1=[0-9]* at=[0-9]*" "$3" | sed -n "${2}p"; }
wait_trace() {  # wait_trace NAME COUNT LOG: waits until COUNT lines of NAME are there
  for _ in $(seq 1 1200); do
    [ "$(grep -c "$1=" "$3" || true)" -ge "$2" ] && return 0
    sleep 0.005
  done
  echo "measure_reader: no $1 line $2 in $3" >&2
  cat "$3" >&2
  return 1
}

# run_case NAME NOVEL MODE [PAGE_PATTERN]: one start and one page turn; appends to $work/NAME.txt
# the line "start_ms open_ms page_ms key_ms paginate_ms".
run_case() {
  local name=$1 novel=$2 mode=$3 pattern=${4:-}
  local dir="$work/$name" home="$work/$name/home"
  rm -rf "$dir"
  mkdir -p "$home"
  ln -s "$novel" "$dir/novel.txt"
  local options=(--mode "$mode")
  [ -n "$pattern" ] && options+=(--page-pattern "$pattern")
  local count
  count=$(MZREADER_HOME="$home" "$cli" toc "$dir/novel.txt" "${options[@]}" | wc -l)
  {
    printf '[设定]\r\n分页方式=%s\r\n' "$mode"
    [ -n "$pattern" ] && printf '页表达式=%s\r\n' "$pattern"
    printf '阅读位置=%s\r\n' $((count - 2))
  } | iconv -f UTF-8 -t GBK >"$dir/novel.mzcfg"
  printf '[历史]\r\n历史1=%s\r\n' "$dir/novel.txt" | iconv -f UTF-8 -t GBK >"$home/Config.ini"

  local log="$dir/trace.log"
  MZREADER_HOME="$home" MZREADER_TRACE=1 "$reader" >/dev/null 2>"$log" &
  reader_pid=$!
  # The restore question: answered with its default button (Yes) as soon as it is there.
  for _ in $(seq 1 1500); do xdotool search --name '询问' >/dev/null 2>&1 && break; sleep 0.02; done
  xdotool key Return
  wait_trace page-ms 1 "$log"
  # The page turn: focus the page with a click, then the Right arrow key.
  local window
  window=$(xdotool search --name ' - 墨舟TXT小说阅读器' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH * 2 / 3)) $((Y + HEIGHT / 2)) click 1
  sleep 0.3
  local key_start
  key_start=$(now_ms)
  xdotool key Right
  wait_trace page-ms 2 "$log"
  local key_ms=$(( $(now_ms) - key_start ))
  stop_reader

  local open page1 page2 paginate
  open=$(trace open-ms 1 "$log")
  page1=$(trace page-ms 1 "$log")
  page2=$(trace page-ms 2 "$log")
  paginate=$(trace paginate-ms 1 "$log")
  python3 - "$open" "$page1" "$page2" "$paginate" "$key_ms" >>"$work/$name.txt" <<'PY'
import sys
def parse(s):
    name, at = s.split(' ')
    return int(name.split('=')[1]), int(at.split('=')[1])
open_ms, open_at = parse(sys.argv[1])
page1_ms, page1_at = parse(sys.argv[2])
page2_ms, _ = parse(sys.argv[3])
paginate_ms, _ = parse(sys.argv[4])
open_start = open_at - open_ms
print(page1_at, page1_at - open_start, page2_ms, sys.argv[5], paginate_ms)
PY
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
column_median() { awk -v c="$2" '{print $c}' "$1" | median; }

iconv_times=()
for _ in $(seq 1 "$runs"); do
  t=$(now_ms)
  iconv -f GBK -t UTF-8 "$big" >/dev/null
  iconv_times+=($(( $(now_ms) - t )))
done
iconv_ms=$(printf '%s\n' "${iconv_times[@]}" | median)

xiyouji_pattern='第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\n'
for _ in $(seq 1 "$runs"); do
  run_case big "$big" 支持分卷
  run_case small "$corpus/xiyouji.gbk.txt" 直接分页 "$xiyouji_pattern"
done

printf 'iconv -f GBK -t UTF-8 of the big file: %s ms\n' "$iconv_ms"
printf '%-28s %12s %12s\n' "median of $runs runs (ms)" "big 67 MB" "xiyouji 1.4 MB"
for column in 1:"process start -> first page" 2:"open -> first page" 5:"  of which paginate" \
              3:"page turn at the end (page)" 4:"page turn at the end (key)"; do
  c=${column%%:*}
  printf '%-28s %12s %12s\n' "${column#*:}" "$(column_median "$work/big.txt" "$c")" \
    "$(column_median "$work/small.txt" "$c")"
done
big_open=$(column_median "$work/big.txt" 2)
big_turn=$(column_median "$work/big.txt" 3)
small_turn=$(column_median "$work/small.txt" 3)
python3 - "$big_open" "$iconv_ms" "$big_turn" "$small_turn" <<'PY'
import sys
open_ms, iconv_ms, big_turn, small_turn = map(float, sys.argv[1:])
ratio1 = open_ms / max(iconv_ms, 1)
ratio2 = big_turn / max(small_turn, 1)
print(f"open -> first page / iconv: {ratio1:.2f} (goal <= 4): {'met' if ratio1 <= 4 else 'missed'}")
print(f"page turn big / 1 MB: {ratio2:.2f} (goal <= 1.3): {'met' if ratio2 <= 1.3 else 'missed'}")
PY
