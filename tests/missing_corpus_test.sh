#!/usr/bin/env bash
# A test program whose corpus novel is missing fails at once: status 1 (no crash, no time-out) and
# one line naming the path it looked for.
#   bash missing_corpus_test.sh COMMAND [ARGUMENTS...]
# runs COMMAND with MZ_CORPUS_DIR naming a folder that does not exist.
set -u
missing=$(mktemp -d)
trap 'rm -rf "$missing"' EXIT
export MZ_CORPUS_DIR="$missing/no corpus"
out=$(timeout 60 "$@" 2>&1)
status=$?
fail=0
if [ "$status" -ne 1 ]; then
  echo "FAIL status: expected 1, got $status"
  fail=1
fi
lines=$(printf '%s\n' "$out" | grep -c "no corpus file at $MZ_CORPUS_DIR")
if [ "$lines" -ne 1 ]; then
  echo "FAIL expected one line naming $MZ_CORPUS_DIR, got $lines"
  fail=1
fi
if [ "$fail" -ne 0 ]; then
  printf '%s\n' "$out" | tail -n 20
  exit 1
fi
echo "missing corpus: $(printf '%s\n' "$out" | grep "no corpus file at")"
