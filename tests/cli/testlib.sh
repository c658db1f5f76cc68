# Sourced by the CLI test scripts: the failure flag, `check`, a scratch folder `$work` and a fresh
# home folder `$home` (exported as MZREADER_HOME), both removed at exit.
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}
home=$(mktemp -d)
work=$(mktemp -d)
# A test may make parts of $work read-only; give the write bits back before removing it.
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$home" "$work"' EXIT
export MZREADER_HOME="$home"
