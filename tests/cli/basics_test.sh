#!/usr/bin/env bash
# mzreader-cli: help, version, usage errors and the name subcommand.
set -u
cli="$1"
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

check version "mzreader-cli 4.203" "$("$cli" --version)"
"$cli" --help | grep -q '^usage: mzreader-cli' || { echo "FAIL help"; fail=1; }
"$cli" >/dev/null 2>&1; check "no command" 2 $?
"$cli" bogus >/dev/null 2>&1; check "unknown command" 2 $?
"$cli" name >/dev/null 2>&1; check "name without file" 2 $?

check "name utf8" $'山海\n/书/《山海》-甲乙.mzcfg' "$("$cli" name '/书/《山海》-甲乙.txt')"
check "name upper-case extension" $'abc\n/书/abc.mzcfg' "$("$cli" name '/书/abc.TXT')"
expected=$(printf '山海\n/书/《山海》-甲乙.mzcfg\n' | iconv -f UTF-8 -t GBK | od -An -tx1)
actual=$("$cli" name '/书/《山海》-甲乙.txt' --gbk | od -An -tx1)
check "name gbk" "$expected" "$actual"

# A novel in a folder that takes no new files keeps its settings in the home folder.
library="$work/library"
mkdir "$library"
touch "$library/a.txt"
chmod 555 "$library"
settings=$("$cli" name "$library/a.txt" | sed -n 2p)
case "$settings" in
  "$home/小说设定/"*-a.mzcfg) ;;
  *) echo "FAIL read-only folder: $settings"; fail=1 ;;
esac

[ $fail -eq 0 ] && echo "cli basics: all passed"
exit $fail
