# Sourced by every script that needs an X server: the window tests (scripts/test.sh), the reader
# benchmark, the screenshot and the package check.
#   start_private_xvfb [SCREEN]  starts Xvfb on a free display (it picks one with -displayfd) and
#                                returns once a client has connected to it; exports DISPLAY and
#                                sets XVFB_PID. SCREEN defaults to 1280x1024x24.
#   stop_private_xvfb            stops that server by its PID
# The server runs with -noreset. Without it Xvfb resets itself each time its last client
# disconnects, and a client that connects during the reset is dropped ("could not connect to
# display"), as a reader started just after an xdotool call or another reader ended would be. A
# server that ends before stop_private_xvfb is reported on stderr at once, with the last lines of
# its log. The web view gets software rendering (Xvfb has no GPU).

start_private_xvfb() {
  local screen="${1:-1280x1024x24}" dir
  command -v xdpyinfo >/dev/null || {
    echo "xvfb: xdpyinfo is needed (Debian package x11-utils)" >&2
    return 1
  }
  dir=$(mktemp -d)
  XVFB_DIR="$dir"
  # The watcher runs the server and reports when it ends unless stop_private_xvfb ended it.
  (
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" \
      >"$dir/log" 2>&1 &
    echo "$!" >"$dir/pid"
    status=0
    wait "$!" 2>/dev/null || status=$?
    if [ ! -e "$dir/stopping" ]; then
      display=$(head -n1 "$dir/display" 2>/dev/null || true)
      echo "xvfb: the private X server${display:+ :$display} ended (exit status $status)" \
        "while it was still needed" >&2
      # its last words, without the lines of the displays it tried before its own
      { grep -v '^_XSERVTrans' "$dir/log" || true; } | tail -n 5 | sed 's/^/xvfb:   /' >&2
    fi
  ) >/dev/null &
  XVFB_WATCH_PID=$!

  local display="" tries
  for tries in $(seq 1 300); do
    [ -s "$dir/display" ] && display=$(head -n1 "$dir/display") && [ -n "$display" ] && break
    kill -0 "$XVFB_WATCH_PID" 2>/dev/null || break
    sleep 0.1
  done
  XVFB_PID=$(cat "$dir/pid" 2>/dev/null || true)
  if [ -z "$display" ]; then
    # (a server that ended has said so)
    kill -0 "$XVFB_WATCH_PID" 2>/dev/null && echo "xvfb: Xvfb named no display in 30 s" >&2
    stop_private_xvfb
    return 1
  fi
  # The display is named once the server listens; a real client connecting shows it takes
  # connections.
  for tries in $(seq 1 100); do
    xdpyinfo -display ":$display" >/dev/null 2>&1 && break
    if ! kill -0 "$XVFB_WATCH_PID" 2>/dev/null || [ "$tries" -eq 100 ]; then
      echo "xvfb: no client could connect to the private X server :$display" >&2
      stop_private_xvfb
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
}

stop_private_xvfb() {
  if [ -n "${XVFB_DIR:-}" ]; then
    touch "$XVFB_DIR/stopping"
    if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait "$XVFB_WATCH_PID" 2>/dev/null || true
    rm -rf "$XVFB_DIR"
  fi
  XVFB_DIR=""
  XVFB_PID=""
  XVFB_WATCH_PID=""
}
