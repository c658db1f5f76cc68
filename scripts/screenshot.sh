#!/usr/bin/env bash
# Takes a screenshot of the reader with a corpus novel open (西游记, chapter 3), on a private X
# server, for the README.
#
#   scripts/screenshot.sh [OUTPUT.png] [BUILD_DIR]
#
# OUTPUT defaults to docs/screenshot.png, BUILD_DIR to build/. The reader runs with a temporary home
# folder: the novel's settings are prepared beside a link to the corpus file and the restore
# question of the start is answered Yes with xdotool. Needs Xvfb, xdotool and ImageMagick (import).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
. "$root/scripts/drive_reader.sh"
out="${1:-$root/docs/screenshot.png}"
build="${2:-$root/build}"
reader="$build/src/app/mzreader"
corpus="${MZ_CORPUS_DIR:-$root/tests/corpus}"

for tool in Xvfb xdotool import iconv; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is needed" >&2; exit 1; }
done
[ -x "$reader" ] || { echo "screenshot: no reader at $reader (build it first)" >&2; exit 1; }

work=$(mktemp -d)
reader_pid=""
cleanup() {
  if [ -n "$reader_pid" ]; then
    kill "$reader_pid" 2>/dev/null || true
    wait "$reader_pid" 2>/dev/null || true
  fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb 1024x768x24

# The home folder and the novel: chapter 3 is the reading position, the novel the last one read.
home="$work/home"
mkdir -p "$home" "$work/novels"
novel="$work/novels/西游记.txt"
ln -s "$corpus/xiyouji.gbk.txt" "$novel"
printf '[设定]\r\n小说名称=西游记\r\n分页方式=直接分页\r\n页表达式=%s\r\n分页字数=10000\r\n阅读位置=3\r\n' \
  '第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\n' | iconv -f UTF-8 -t GBK >"$work/novels/西游记.mzcfg"
printf '[历史]\r\n历史1=%s\r\n' "$novel" | iconv -f UTF-8 -t GBK >"$home/Config.ini"

MZREADER_HOME="$home" MZREADER_TRACE=1 "$reader" >"$work/reader.log" 2>&1 &
reader_pid=$!

# Answer "是否恢复上次阅读小说内容？" with its default button (Yes).
answer_restore_question "$work/reader.log"
for _ in $(seq 1 300); do grep -q 'page-ms=' "$work/reader.log" && break; sleep 0.1; done
grep -q 'page-ms=' "$work/reader.log" || { echo "screenshot: no page was shown" >&2; exit 1; }
sleep 0.5  # let the page paint after its text was written

window=$(xdotool search --name '西游记 - ' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$out")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "screenshot: $out"
