# Sourced by the CLI test scripts: the failure flag, `check`, `require_corpus`, a scratch folder
# `$work` and a fresh home folder `$home` (exported as MZREADER_HOME), both removed at exit.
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
# require_corpus DIR NAME...: ends the test at once, with one line naming the path, when a corpus
# novel is not there (every later check would only fail on its absence).
require_corpus() {
  local dir="$1" name
  shift
  for name in "$@"; do
    [ -f "$dir/$name" ] && [ -r "$dir/$name" ] && continue
    echo "FAIL no corpus file at $dir/$name (the tests read their novels from MZ_CORPUS_DIR)"
    exit 1
  done
}
