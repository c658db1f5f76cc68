# Sourced by the scripts that need a private X server.
#   start_private_xvfb [SCREEN]  starts Xvfb on a free display (it picks one with -displayfd),
#                                exports DISPLAY and sets XVFB_PID; SCREEN defaults to 1280x1024x24
#   stop_private_xvfb            stops that server by its PID
# The web view gets software rendering (Xvfb has no GPU).

start_private_xvfb() {
  local screen="${1:-1280x1024x24}" file
  file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  if [ ! -s "$file" ]; then
    rm -f "$file"
    echo "Xvfb did not start" >&2
    return 1
  fi
  local display
  display=$(head -n1 "$file")
  rm -f "$file"
  # The server is ready once its socket is there (and it is still running).
  for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || { echo "Xvfb ended at once" >&2; return 1; }
    sleep 0.05
  done
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
}

stop_private_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}
