#!/usr/bin/env bash
# cmake --install puts the reader, its icons and a valid application entry under the prefix, and
# the entry runs the installed program. Arguments: the build folder.
set -uo pipefail
build="$1"
prefix=$(mktemp -d)/"my prefix"
trap 'rm -rf "$(dirname "$prefix")"' EXIT
fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
entry="$prefix/share/applications/mzreader.desktop"
check "program" yes "$([ -x "$prefix/bin/mzreader" ] && echo yes)"
for size in 16 32 48; do
  check "icon $size" yes "$([ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/mzreader.png" ] && echo yes)"
done
check "entry valid" "" "$(desktop-file-validate "$entry" 2>&1)"
check "Exec" "Exec=\"$prefix/bin/mzreader\" %f" "$(grep '^Exec=' "$entry")"
check "TryExec" "TryExec=$prefix/bin/mzreader" "$(grep '^TryExec=' "$entry")"
check "Name" "Name=墨舟TXT小说阅读器" "$(grep '^Name=' "$entry")"
check "Icon" "Icon=mzreader" "$(grep '^Icon=' "$entry")"
[ "$fail" -eq 0 ] && echo "install: 9 checks passed"
exit "$fail"
