#!/usr/bin/env bash
# The manual page of mzreader-cli names every command and option that `mzreader-cli --help` lists,
# and man formats it without a warning.
#   bash man_page_test.sh CLI_PATH MAN_PAGE
set -u
cli="$1"
page="$2"
fail=0
help=$("$cli" --help) || { echo "FAIL $cli --help"; exit 1; }
[ -r "$page" ] || { echo "FAIL no manual page at $page"; exit 1; }

# The commands: the first word of each indented line of the "commands:" block.
commands=$(printf '%s\n' "$help" | sed -n '/^commands:/,/^$/p' | sed -n 's/^  \([a-z]\+\) .*/\1/p;s/^  \([a-z]\+\)$/\1/p')
[ -n "$commands" ] || { echo "FAIL no commands in --help"; fail=1; }
for command in $commands; do
  grep -qE "^\.B[IR]? $command( |\$)" "$page" || { echo "FAIL command $command is not in $page"; fail=1; }
done
# The options, as roff writes them: every "-" escaped.
for option in $(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$page" || { echo "FAIL option $option is not in $page"; fail=1; }
done
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { printf 'FAIL man warns:\n%s\n' "$warnings"; fail=1; }
fi
[ "$fail" -eq 0 ] && echo "man page: $(printf '%s\n' $commands | wc -l) commands and their options"
exit "$fail"
