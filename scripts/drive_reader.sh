# Sourced by the scripts that drive the reader window with xdotool on the private X server of
# scripts/xvfb.sh (the reader benchmark, the screenshot, the package check).
#   answer_restore_question LOG [SECONDS]
#       answers the start's question "是否恢复上次阅读小说内容？" with its default button (Yes).
#       LOG is the reader's standard error with MZREADER_TRACE=1, whose question-ms line says the
#       question was answered. Fails, saying so, when that takes more than SECONDS (default 60).
# A key pressed while the question's window is not yet shown or has no focus is lost (there is no
# window manager to give it the focus), so the answer gives the visible window the focus first,
# and presses Return again when the first one did not reach it.

answer_restore_question() {
  local log="$1" seconds="${2:-60}" start window
  start=$(date +%s)
  while ! grep -q 'question-ms=' "$log" 2>/dev/null; do
    if [ $(($(date +%s) - start)) -ge "$seconds" ]; then
      echo "drive_reader: the restore question was not answered in $seconds s" >&2
      return 1
    fi
    window=$(xdotool search --onlyvisible --name '^询问$' 2>/dev/null | head -n1 || true)
    if [ -z "$window" ]; then
      sleep 0.02
      continue
    fi
    timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || continue
    xdotool key Return
    # The answer closes the window: no second Return while that is under way.
    for _ in $(seq 1 150); do
      grep -q 'question-ms=' "$log" && return 0
      sleep 0.02
    done
  done
}
