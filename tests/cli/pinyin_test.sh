#!/usr/bin/env bash
# mzreader-cli: the pinyin popup's cells of a text, and speech (voices, a WAV file, playback
# through an ALSA device that writes to a file).
set -u
cli="$1"
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

check "pinyin" $'nǐ\t你\nhǎo\t好\n\t，\nguó\t國\n\tＡ\n\t１\n\t　\nshuō\t說' \
  "$("$cli" pinyin '你好,國A1 說')"
expected=$(printf 'h\xc7\x8eo\t\xe5\xa5\xbd\n' | iconv -f UTF-8 -t GBK | od -An -tx1)
check "pinyin gbk" "$expected" "$("$cli" pinyin 好 --gbk | od -An -tx1)"

err=$("$cli" pinyin $'\r\n' 2>&1 >/dev/null); status=$?
check "pinyin nothing: status" 1 $status
check "pinyin nothing: message" "mzreader-cli: 无内容" "$err"
"$cli" pinyin >/dev/null 2>&1; check "pinyin without text" 2 $?

long=$(printf '中%.0s' $(seq 1 300))
lines=$("$cli" pinyin "$long" 2>"$work/err" | wc -l)
check "pinyin at most 255" 255 "$lines"
check "pinyin limit message" "mzreader-cli: 程序限制最多显示255全角字符！" "$(cat "$work/err")"

"$cli" speak --list-voices | grep -qx 'Chinese (Mandarin, latin as Pinyin)' ||
  { echo "FAIL speak --list-voices lacks the Mandarin voice"; fail=1; }
"$cli" speak >/dev/null 2>&1; check "speak without text" 2 $?
"$cli" speak 你好 --voice 'no such voice' >/dev/null 2>&1; check "speak unknown voice" 2 $?

"$cli" speak 你好 --wav "$work/x.wav"; check "speak --wav status" 0 $?
check "wav header" "RIFF" "$(head -c 4 "$work/x.wav")"
size=$(stat -c %s "$work/x.wav")
# 22050 samples of 2 bytes a second: 你好 takes about half a second.
[ "$size" -gt 10000 ] && [ "$size" -lt 200000 ] || { echo "FAIL wav size $size"; fail=1; }
"$cli" speak hello --voice 'English (Great Britain)' --wav "$work/en.wav"
check "speak --voice --wav status" 0 $?

# Playback: no sound server, and the default ALSA device writes what it plays to a file.
mkdir -p "$work/user"
cat >"$work/user/.asoundrc" <<ASOUND
pcm.!default { type file; slave.pcm "null"; file "$work/played.raw"; format "raw" }
ASOUND
HOME="$work/user" PULSE_SERVER="unix:$work/none" XDG_RUNTIME_DIR="$work/user" \
  "$cli" speak 你好
check "speak status" 0 $?
played=$(stat -c %s "$work/played.raw" 2>/dev/null || echo 0)
[ "$played" -gt 10000 ] || { echo "FAIL nothing played ($played bytes)"; fail=1; }

[ $fail -eq 0 ] && echo "cli pinyin: all passed"
exit $fail
