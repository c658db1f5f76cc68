#!/usr/bin/env bash
# Measures what the scrolling notice of the reader window costs: the processor time of the reader
# and all its processes (the web engine's renderer and GPU processes included), taken from /proc,
# as a share of one core averaged over SECONDS seconds (default 20):
#   - while the notice scrolls (the reader started with no novel, the product site a local server
#     whose "/data.asp" has a notice);
#   - while the window is minimised;
#   - after the window is shown again (the notice scrolls again).
# Goal: at most 3 % of one core while it scrolls, next to nothing while minimised.
#
#   bench/notice_cpu.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/. Needs Xvfb, openbox, xdotool and python3; runs on a private X
# server with openbox as its window manager, so that minimising is real.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/xvfb.sh"
build="${1:-$root/build}"
seconds="${SECONDS_MEASURED:-20}"
reader="$build/src/app/mzreader"

for tool in Xvfb openbox xdotool python3; do
  command -v "$tool" >/dev/null || { echo "notice_cpu: $tool is needed" >&2; exit 1; }
done
[ -x "$reader" ] || { echo "notice_cpu: build $build first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb 1280x1024x24
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)

# The product site: "/data.asp" with the version of this build and a notice; 404 for the rest.
python3 - "$work/port" "$work/requests" <<'PY' &
import http.server, sys
reply = ("版本=4203\r\n公告=欢迎使用墨舟TXT小说阅读器！新版本增加了目录体检，"
         "打开小说后可在查看菜单中查看目录里可能的问题。\r\n").encode("gbk")
class Site(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], "a") as log:
            log.write(self.path + "\n")
        if self.path.startswith("/data.asp"):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
        else:
            self.send_error(404)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Site)
with open(sys.argv[1], "w") as f:
    f.write(str(server.server_address[1]))
server.serve_forever()
PY
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

mkdir -p "$work/home"
MZREADER_HOME="$work/home" MZREADER_SITE="http://127.0.0.1:$port" "$reader" >/dev/null 2>&1 &
reader_pid=$!
pids+=("$reader_pid")

for _ in $(seq 1 300); do
  grep -q '^/data.asp' "$work/requests" 2>/dev/null && break
  sleep 0.1
done
grep -q '^/data.asp' "$work/requests" || { echo "notice_cpu: the reader never asked for the notice" >&2; exit 1; }
sleep 5  # the notice page loaded and scrolling

# cpu_share: the processor time of the reader's process tree over $seconds s, in % of one core.
cpu_share() {
  python3 - "$reader_pid" "$seconds" <<'PY'
import os, sys, time
root, seconds = int(sys.argv[1]), float(sys.argv[2])
tick = os.sysconf("SC_CLK_TCK")
def tree_ticks():
    parents, ticks = {}, {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(name)] = int(fields[1])
        ticks[int(name)] = int(fields[11]) + int(fields[12])  # utime + stime
    members, todo = {root}, [root]
    while todo:
        pid = todo.pop()
        for child, parent in parents.items():
            if parent == pid and child not in members:
                members.add(child)
                todo.append(child)
    return {pid: ticks.get(pid, 0) for pid in members}
before = tree_ticks()
start = time.monotonic()
time.sleep(seconds)
after = tree_ticks()
elapsed = time.monotonic() - start
used = sum(after[p] - before.get(p, 0) for p in after)
print(f"{100.0 * used / tick / elapsed:.1f}")
PY
}

window=$(xdotool search --pid "$reader_pid" --name '墨舟' | head -n1)
scrolling=$(cpu_share)
xdotool windowminimize "$window"
sleep 2
minimised=$(cpu_share)
xdotool windowmap "$window" windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 3
again=$(cpu_share)

printf 'processor time of the reader and its processes, %% of one core over %s s:\n' "$seconds"
printf '  %-28s %6s %%\n' "the notice scrolling" "$scrolling" "window minimised" "$minimised" \
  "shown again, scrolling" "$again"
python3 - "$scrolling" "$minimised" <<'PY'
import sys
scrolling, minimised = map(float, sys.argv[1:3])
print(f"goal: at most 3 % while it scrolls: {'met' if scrolling <= 3 else 'missed'}; "
      f"minimised {minimised:.1f} %")
PY
