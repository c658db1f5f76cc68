#!/usr/bin/env bash
# cmake --install puts the reader, the command-line tool, the icons, a valid application entry that
# runs the installed reader, the metainfo, the manual pages, the built-in template and the
# copyright file under the prefix. Arguments: the build folder.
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
for program in mzreader mzreader-cli; do
  check "program $program" yes "$([ -x "$prefix/bin/$program" ] && echo yes)"
done
for file in share/metainfo/io.github.mzreader.metainfo.xml share/man/man1/mzreader.1.gz \
  share/man/man1/mzreader-cli.1.gz share/mzreader/templates/默认/View.htm \
  share/doc/mzreader/copyright; do
  check "file $file" yes "$([ -s "$prefix/$file" ] && echo yes)"
done
check "metainfo version" 1 "$(grep -c '<release version="[0-9.]*" date="[0-9-]*"/>' \
  "$prefix/share/metainfo/io.github.mzreader.metainfo.xml")"
for size in 16 32 48; do
  check "icon $size" yes "$([ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/mzreader.png" ] && echo yes)"
done
check "entry valid" "" "$(desktop-file-validate "$entry" 2>&1)"
check "Exec" "Exec=\"$prefix/bin/mzreader\" %f" "$(grep '^Exec=' "$entry")"
check "TryExec" "TryExec=$prefix/bin/mzreader" "$(grep '^TryExec=' "$entry")"
check "Name" "Name=墨舟TXT小说阅读器" "$(grep '^Name=' "$entry")"
check "Icon" "Icon=mzreader" "$(grep '^Icon=' "$entry")"
[ "$fail" -eq 0 ] && echo "install: all checks passed"
exit "$fail"
