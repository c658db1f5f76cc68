#!/usr/bin/env bash
# mzreader-cli speak FILE --items … --out DIR: chapters into audio files, named by index and
# title, written whole or not at all, kept on a rerun.
set -u
cli="$1"
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

# Three chapters: a short one, one whose title is hostile as a file name, a long one.
{
  printf '第1章 开始\r\n天亮了。他走了。\r\n'
  printf '第2章 ../../etc/passwd:*?\r\n你好。\r\n'
  printf '第3章 长篇\r\n'
  for i in $(seq 1 400); do printf '山高水长，日月同辉。\r\n'; done
} | iconv -f UTF-8 -t GBK >"$work/novel.txt"
options=(--page-expr '第X章 *')
out="$work/out"
mkdir "$out"

"$cli" speak "$work/novel.txt" "${options[@]}" --items 1-2 --out "$out" 2>"$work/err"
check "speak chapters: status" 0 $?
check "speak chapters: files" $'1 第1章 开始.wav\n2 第2章 .._.._etc_passwd___.wav' "$(ls "$out")"
check "speak chapters: progress" 4 "$(grep -c '^mzreader-cli: chapter [12] of 2' "$work/err")"
grep -q 'chapter 2 of 2: done, 0:0[0-9] of sound; 0:[0-9][0-9] so far, about 0:00 left' \
  "$work/err" || { echo "FAIL speak chapters: progress"; cat "$work/err"; fail=1; }
check "speak chapters: wav" "RIFF" "$(head -c 4 "$out/1 第1章 开始.wav")"
size=$(stat -c %s "$out/1 第1章 开始.wav")
# 天亮了。他走了。 and the title take a few seconds of 22050 samples of 2 bytes.
[ "$size" -gt 50000 ] && [ "$size" -lt 500000 ] || { echo "FAIL wav size $size"; fail=1; }

# A rerun keeps what is there; other formats.
touch -d '2001-01-01' "$out/1 第1章 开始.wav"
"$cli" speak "$work/novel.txt" "${options[@]}" --items 1-2 --out "$out" 2>"$work/err"
check "rerun: status" 0 $?
check "rerun: skipped" 2 "$(grep -c 'already there, skipped' "$work/err")"
check "rerun: kept" 2001 "$(date -r "$out/1 第1章 开始.wav" +%Y)"
for format in flac:fLaC ogg:OggS; do
  "$cli" speak "$work/novel.txt" "${options[@]}" --items 1 --out "$out" --format "${format%:*}" \
    --rate 5 --voice 'Chinese (Mandarin, latin as Pinyin)' 2>/dev/null
  check "format ${format%:*}" "${format#*:}" "$(head -c 4 "$out/1 第1章 开始.${format%:*}")"
done

# Interrupted in the long chapter: only whole files are left, and a rerun finishes the work.
mkfifo "$work/progress"
"$cli" speak "$work/novel.txt" "${options[@]}" --items 2-3 --out "$out" --format flac \
  2>"$work/progress" &
pid=$!
exec 3<"$work/progress"
while IFS= read -r line <&3; do
  case "$line" in *"chapter 2 of 2: 3 第3章 长篇.flac") kill -TERM $pid; break ;; esac
done
cat <&3 >"$work/rest"
wait $pid
check "interrupted: status" 130 $?
check "interrupted: message" "mzreader-cli: speak: interrupted; chapter 2 of 2: 3 第3章 长篇.flac was not written" \
  "$(cat "$work/rest")"
check "interrupted: whole files only" $'1 第1章 开始.flac\n1 第1章 开始.ogg\n1 第1章 开始.wav\n2 第2章 .._.._etc_passwd___.flac\n2 第2章 .._.._etc_passwd___.wav' \
  "$(ls -A "$out")"
"$cli" speak "$work/novel.txt" "${options[@]}" --items 2-3 --out "$out" --format flac 2>"$work/err"
check "after the interruption: status" 0 $?
check "after the interruption: skipped" 1 "$(grep -c 'already there, skipped' "$work/err")"
check "after the interruption: long chapter" "fLaC" "$(head -c 4 "$out/3 第3章 长篇.flac")"

# Usage errors.
for bad in "--items 0-x" "--items 3-1" "--items 1 --format mp3" "--items 1 --rate 11" \
  "--items 1 --rate x" "--out"; do
  # shellcheck disable=SC2086
  "$cli" speak "$work/novel.txt" "${options[@]}" $bad --out "$out" >/dev/null 2>&1
  check "usage: $bad" 2 $?
done
"$cli" speak "$work/novel.txt" "${options[@]}" --items 1-9 --out "$out" >/dev/null 2>&1
check "items beyond the contents" 2 $?
"$cli" speak "$work/novel.txt" "${options[@]}" --items 1 --out "$work/none" >/dev/null 2>&1
check "no such folder" 1 $?

[ $fail -eq 0 ] && echo "cli speak: all passed"
exit $fail
