# Sourced by the bench scripts that run the CLI on the big file of tests/corpus/make_big.sh.
#   bench_setup NAME CLI BIG TOOL...
# checks that the tools and the CLI are there, builds BIG when it does not exist, and makes a
# fresh home folder (exported as MZREADER_HOME: built-in defaults only) and a scratch folder
# `$work`, both removed at exit. Failures end the script with a message naming NAME.
bench_setup() {
  local name="$1" cli="$2" big="$3" tool
  shift 3
  local make_big="${MZ_CORPUS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/corpus}/make_big.sh"
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is needed" >&2; exit 1; }
  done
  [ -x "$cli" ] || { echo "$name: no CLI at $cli" >&2; exit 1; }
  if [ ! -f "$big" ]; then
    [ -x "$make_big" ] || { echo "$name: no $big and no $make_big to build it" >&2; exit 1; }
    "$make_big" "$big"
  fi
  home=$(mktemp -d)
  work=$(mktemp -d)
  trap 'rm -rf "$home" "$work"' EXIT
  export MZREADER_HOME="$home"
}
