#!/usr/bin/env bash
# Measures the reader window on a private X server, for the big file of the corpus (about 67 MB,
# built by tests/corpus/make_big.sh) and for xiyouji (1.4 MB):
#   - process start -> first page written: the reader starts with no argument, the restore question
#     is answered Yes with xdotool, the novel opens and its reading position is shown; also without
#     the time the question stood on the screen;
#   - open -> first page written: the same from the start of OpenNovel, without the question, and
#     what it is made of (reading, the loading window, pagination, the contents tree, the page);
#   - a page turn at the end of the novel: the Right arrow key in the page, from the next-to-last
#     item to the last one ("page" is the reader's own display time, "key" the time from the key
#     press to the page written as this script sees it);
#   - the start-up floor: bench/startup_floor (a bare web view) loading the first page of the big
#     file as one local HTML page, process start -> page loaded.
# The figures come from the reader's MZREADER_TRACE=1 lines (open-ms, paginate-ms, page-ms, ...).
# Each case runs RUNS times (default 3); the median is printed. REFLOW=1 opens both novels with
# reflow on ("段落重排=启用" in their settings files). Goals: open -> first page of the
# big file within 1.5x `iconv -f GBK -t UTF-8` of it (aim: 1.2x); the page turn at the end of the
# big file within 1.3x the one of the 1 MB novel; process start -> first page of the big file
# (without the question) within 1.5x the start-up floor.
#
#   bench/measure_reader.sh [BUILD_DIR] [BIG_FILE]
#
# BUILD_DIR defaults to build/ (an optimised build: RelWithDebInfo or Release; the floor needs
# -DMZ_BUILD_BENCH=ON), BIG_FILE to /tmp/big_shared.gbk.txt (built when missing). Needs Xvfb,
# xdotool, iconv and python3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
. "$root/scripts/drive_reader.sh"
build="${1:-$root/build}"
big="${2:-/tmp/big_shared.gbk.txt}"
corpus="${MZ_CORPUS_DIR:-$root/tests/corpus}"
runs="${RUNS:-3}"
reader="$build/src/app/mzreader"
cli="$build/src/cli/mzreader-cli"
floor="$build/bench/startup_floor"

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
  for _ in $(seq 1 6000); do  # 30 s at most
    [ "$(grep -c "$1=" "$3" || true)" -ge "$2" ] && return 0
    sleep 0.005
  done
  echo "measure_reader: no $1 line $2 in $3" >&2
  cat "$3" >&2
  return 1
}

# run_case NAME NOVEL MODE [PAGE_PATTERN]: one start and one page turn; appends to $work/NAME.txt
# the line "start_ms open_ms page_ms key_ms paginate_ms read_ms loading_ms tree_ms page1_ms
# question_ms" (a milestone the reader does not print gives -).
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
    if [ "${REFLOW:-0}" = 1 ]; then printf '段落重排=启用\r\n'; fi
  } | iconv -f UTF-8 -t GBK >"$dir/novel.mzcfg"
  printf '[历史]\r\n历史1=%s\r\n' "$dir/novel.txt" | iconv -f UTF-8 -t GBK >"$home/Config.ini"

  local log="$dir/trace.log"
  MZREADER_HOME="$home" MZREADER_TRACE=1 "$reader" >/dev/null 2>"$log" &
  reader_pid=$!
  # The restore question: answered with its default button (Yes) as soon as it is there.
  answer_restore_question "$log"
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

  python3 - "$log" "$key_ms" >>"$work/$name.txt" <<'PY'
import re, sys
lines = open(sys.argv[1], encoding='utf-8', errors='replace').read().splitlines()
found = {}
for line in lines:
    m = re.match(r'mzreader-trace (\S+)=(\d+) at=(\d+)', line)
    if m:
        found.setdefault(m.group(1), []).append((int(m.group(2)), int(m.group(3))))
def ms(name, n=0):
    return found[name][n][0] if name in found and len(found[name]) > n else None
open_ms, open_at = found['open-ms'][0]
page1_ms, page1_at = found['page-ms'][0]
open_start = open_at - open_ms
values = [page1_at, page1_at - open_start, ms('page-ms', 1), sys.argv[2], ms('paginate-ms'),
          open_ms, ms('loading-window-ms'), ms('tree-ms'), page1_ms, ms('question-ms')]
print(' '.join('-' if v is None else str(v) for v in values))
PY
}

# floor_case PAGE_HTML: one run of the start-up floor; appends its "at" to $work/floor.txt.
floor_case() {
  "$floor" "$1" 2>/dev/null | sed -n 's/^startup-floor at=\([0-9]*\).*/\1/p' >>"$work/floor.txt"
}

median() { { grep -v '^-$' || true; } | sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "-")}'; }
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

# The floor loads the page the reader shows first (the big file's next-to-last item) as one page.
floor_ms=-
if [ -x "$floor" ]; then
  count=$(MZREADER_HOME="$work" "$cli" toc "$big" --mode 支持分卷 | wc -l)
  MZREADER_HOME="$work" "$cli" page "$big" $((count - 2)) --mode 支持分卷 | python3 -c '
import json, sys
page = json.load(sys.stdin)
sys.stdout.write("<html><head><meta charset=\"utf-8\"><title>floor</title></head><body>"
                 "<span id=\"BookName\">%s</span><br><span id=\"BookContent\">%s</span>"
                 "</body></html>" % (page["bookName"], page["bookContent"]))' >"$work/floor.html"
  for _ in $(seq 1 "$runs"); do floor_case "$work/floor.html"; done
  floor_ms=$(median <"$work/floor.txt")
fi
# Process start -> first page without the time the restore question stood on the screen.
for name in big small; do
  awk '{print ($10 == "-" ? "-" : $1 - $10)}' "$work/$name.txt" >"$work/$name.net"
done

printf 'iconv -f GBK -t UTF-8 of the big file: %s ms\n' "$iconv_ms"
printf 'start-up floor (bare web view, one local page): %s ms\n' "$floor_ms"
printf '%-36s %12s %12s\n' "median of $runs runs (ms)" "big 67 MB" "xiyouji 1.4 MB"
printf '%-36s %12s %12s\n' "process start -> first page" "$(column_median "$work/big.txt" 1)" \
  "$(column_median "$work/small.txt" 1)"
printf '%-36s %12s %12s\n' "  the same without the question" "$(median <"$work/big.net")" \
  "$(median <"$work/small.net")"
for column in 2:"open -> first page" 6:"  of which reading" 7:"  of which the loading window" \
              5:"  of which paginate" 8:"  of which the contents tree" 9:"  of which the page" \
              3:"page turn at the end (page)" 4:"page turn at the end (key)"; do
  c=${column%%:*}
  printf '%-36s %12s %12s\n' "${column#*:}" "$(column_median "$work/big.txt" "$c")" \
    "$(column_median "$work/small.txt" "$c")"
done
big_open=$(column_median "$work/big.txt" 2)
big_turn=$(column_median "$work/big.txt" 3)
small_turn=$(column_median "$work/small.txt" 3)
big_start=$(median <"$work/big.net")
python3 - "$big_open" "$iconv_ms" "$big_turn" "$small_turn" "$big_start" "$floor_ms" <<'PY'
import sys
open_ms, iconv_ms, big_turn, small_turn = map(float, sys.argv[1:5])
ratio1 = open_ms / max(iconv_ms, 1)
ratio2 = big_turn / max(small_turn, 1)
print(f"open -> first page / iconv: {ratio1:.2f} (goal <= 1.5, aim 1.2): "
      f"{'met' if ratio1 <= 1.5 else 'missed'}")
print(f"page turn big / 1 MB: {ratio2:.2f} (goal <= 1.3): {'met' if ratio2 <= 1.3 else 'missed'}")
if sys.argv[5] != '-' and sys.argv[6] != '-':
    ratio3 = float(sys.argv[5]) / max(float(sys.argv[6]), 1)
    print(f"process start -> first page (without the question) / start-up floor: {ratio3:.2f} "
          f"(goal <= 1.5): {'met' if ratio3 <= 1.5 else 'missed'}")
else:
    print("process start -> first page / start-up floor: not measured (no startup_floor, or a "
          "reader without the question-ms milestone)")
PY
