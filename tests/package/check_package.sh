#!/usr/bin/env bash
# Checks a Debian package of mzreader:
#   tests/package/check_package.sh DEB CORPUS_DIR
# - it holds the programs, the icons, the application entry, the metainfo, the manual pages, the
#   built-in template and the copyright file, and depends on what
#   dpkg-shlibdeps found;
# - lintian reports no error; apt could install it here (a simulated install);
# - unpacked into a throw-away root (dpkg -x): desktop-file-validate, appstreamcli validate and
#   man pass; the entry runs /usr/bin/mzreader; the unpacked mzreader-cli gives the contents of a
#   corpus novel; the unpacked reader, started as the menu starts it on a private X server,
#   reopens the novel read last and shows its page.
set -uo pipefail
deb="$1"
corpus="$2"
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail=0
say_fail() {
  echo "FAIL $*"
  fail=1
}
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"
    fail=1
  fi
}
novel="$corpus/xiyouji.gbk.txt"
[ -f "$novel" ] || { echo "FAIL no corpus file at $novel"; exit 1; }
[ -f "$deb" ] || { echo "FAIL no package at $deb"; exit 1; }
work=$(mktemp -d)
reader_pid=""
. "$root_dir/scripts/xvfb.sh"
. "$root_dir/scripts/drive_reader.sh"
cleanup() {
  if [ -n "$reader_pid" ]; then
    kill "$reader_pid" 2>/dev/null
    wait "$reader_pid" 2>/dev/null
  fi
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# The files and the control data.
files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/bin/mzreader /usr/bin/mzreader-cli /usr/share/applications/mzreader.desktop \
  /usr/share/metainfo/io.github.mzreader.metainfo.xml /usr/share/man/man1/mzreader-cli.1.gz /usr/share/man/man1/mzreader.1.gz \
  /usr/share/icons/hicolor/16x16/apps/mzreader.png /usr/share/icons/hicolor/32x32/apps/mzreader.png \
  /usr/share/icons/hicolor/48x48/apps/mzreader.png /usr/share/mzreader/templates/默认/View.htm \
  /usr/share/doc/mzreader/copyright /usr/share/doc/mzreader/changelog.gz; do
  printf '%s\n' "$files" | grep -qxF "$path" || say_fail "the package has no $path"
done
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6webenginewidgets6 libqt6widgets6 libpcre2-8-0 libespeak-ng1 libc6; do
  case "$depends" in
    *"$library "* | *"$library,"* | *"$library") ;;
    *) say_fail "Depends lacks $library: $depends" ;;
  esac
done

# lintian: no error (warnings and notes are printed).
lintian_out=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1)
lintian_status=$?
lintian_out=$(printf '%s\n' "$lintian_out" | grep -v 'running with root privileges')
[ -n "$lintian_out" ] && printf 'lintian:\n%s\n' "$lintian_out" | sed 's/^/  /'
[ "$lintian_status" -eq 0 ] || say_fail "lintian (status $lintian_status)"
# apt would install it with its dependencies (a simulation changes nothing).
if ! apt_out=$(apt-get install --simulate --no-install-recommends "$(realpath "$deb")" 2>&1); then
  say_fail "apt-get install --simulate: $(printf '%s\n' "$apt_out" | tail -n 5)"
fi

# The unpacked files.
dpkg -x "$deb" "$work/root" || { echo "FAIL dpkg -x"; exit 1; }
entry="$work/root/usr/share/applications/mzreader.desktop"
check "desktop-file-validate" "" "$(desktop-file-validate "$entry" 2>&1)"
check "entry Exec" "Exec=/usr/bin/mzreader %f" "$(grep '^Exec=' "$entry")"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/io.github.mzreader.metainfo.xml" \
  >"$work/appstream.txt" 2>&1 || { say_fail "appstreamcli validate"; sed 's/^/  /' "$work/appstream.txt"; }
for page in mzreader-cli mzreader; do
  check "man $page" "" "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
    "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
done

# The unpacked mzreader-cli on a corpus novel: "正文" and the 100 chapters of 西游记.
export MZREADER_HOME="$work/home"
mkdir -p "$MZREADER_HOME"
toc=$("$work/root/usr/bin/mzreader-cli" toc "$novel" --page-expr "第X回 *")
check "cli toc status" 0 $?
check "cli toc items" 101 "$(printf '%s\n' "$toc" | wc -l)"
check "cli toc item 1" $'1\t0\t2\t第一回　灵根育孕源流出　心性修持大道生' "$(printf '%s\n' "$toc" | sed -n 2p)"

# The unpacked reader, started as the menu starts it (the entry's Exec without a file), opens the
# novel read last at its reading position when asked, and shows the page.
mkdir -p "$work/novels"
cp "$novel" "$work/novels/西游记.txt"
printf '[设定]\r\n分页方式=直接分页\r\n页表达式=%s\r\n阅读位置=3\r\n' \
  '第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\n' | iconv -f UTF-8 -t GBK \
  >"$work/novels/西游记.mzcfg"
printf '[历史]\r\n历史1=%s\r\n' "$work/novels/西游记.txt" | iconv -f UTF-8 -t GBK \
  >"$MZREADER_HOME/Config.ini"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program="$work/root${exec_line%% *}"
if start_private_xvfb 1024x768x24; then
  MZREADER_SITE=http://127.0.0.1:9 MZREADER_TRACE=1 "$program" >"$work/reader.log" 2>&1 &
  reader_pid=$!
  answer_restore_question "$work/reader.log" 60
  for _ in $(seq 1 600); do
    grep -q 'page-ms=' "$work/reader.log" && break
    kill -0 "$reader_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q 'page-ms=' "$work/reader.log"; then
    say_fail "the unpacked reader showed no page; its output:"
    tail -n 20 "$work/reader.log" | sed 's/^/  /'
  fi
  check "reader window" 1 "$(xdotool search --onlyvisible --name '^第三回.* - 西游记 - ' 2>/dev/null | wc -l)"
else
  say_fail "no private X server for the reader"
fi

size=$(stat -c %s "$deb")
installed=$(dpkg-deb --field "$deb" Installed-Size)
if [ "$fail" -eq 0 ]; then
  echo "package: all checks passed ($((size / 1024)) KiB, installed $installed KiB)"
  echo "Depends: $depends"
fi
exit "$fail"
