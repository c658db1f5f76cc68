#!/usr/bin/env bash
# Makes the seed inputs of the fuzz targets from the novels of the corpus: small pieces of each
# novel (from the start, at headings and spread over the file), each with the leading bytes that
# the target reads as its choices, plus the inputs kept in tests/fuzz/inputs.
#
#   tests/fuzz/make_seeds.sh CORPUS_DIR OUT_DIR
#
# OUT_DIR/<target>/ receives the seeds of each target. Needs bash, coreutils, grep and iconv.
set -euo pipefail
corpus="$1"
out="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LC_ALL=C

targets=(fuzz_ini fuzz_text fuzz_pagination fuzz_compose fuzz_encoding fuzz_navigation
  fuzz_html_escape fuzz_find fuzz_bookmarks fuzz_detect fuzz_files fuzz_lock fuzz_regex_work)
for t in "${targets[@]}"; do
  mkdir -p "$out/$t"
  if [ -d "$here/inputs/$t" ]; then cp "$here/inputs/$t"/* "$out/$t/"; fi
done

piece_size=2048
pieces="$(mktemp -d)"
trap 'rm -rf "$pieces"' EXIT

# piece NAME FILE OFFSET: piece_size bytes of FILE from byte OFFSET.
piece() {
  dd if="$2" of="$pieces/$1" bs="$piece_size" count=1 skip="$3" iflag=skip_bytes status=none
}

for novel in "$corpus"/*.txt; do
  name="$(basename "$novel" .txt)"
  size="$(stat -c %s "$novel")"
  # The start, seven points spread over the file, and the first lines that look like headings
  # (第 in GBK is B5 DA, in UTF-8 E7 AC AC; English novels have "Chapter").
  offsets=(0)
  for k in 1 2 3 4 5 6 7; do offsets+=($((size * k / 8))); done
  while IFS=: read -r at _; do offsets+=("$at"); done < <(
    grep -boaE $'^(\xb5\xda|\xe7\xac\xac|Chapter| +\xd5\xfd\xce\xc4)' "$novel" | sed -n '1~7p' |
      head -n 4)
  for at in "${offsets[@]}"; do piece "$name-$at" "$novel" "$at"; done
done

# Prefixes: the targets' first bytes (see each target's source) followed by a piece.
gbk() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }
with_prefix() {  # with_prefix TARGET TAG PREFIX_FILE
  for p in "$pieces"/*; do
    cat "$3" "$p" >"$out/$1/$2-$(basename "$p")"
  done
}
prefix="$(mktemp)"
trap 'rm -rf "$pieces" "$prefix"' EXIT

cp "$pieces"/* "$out/fuzz_encoding/"
cp "$pieces"/* "$out/fuzz_html_escape/"
cp "$pieces"/* "$out/fuzz_detect/"
# The other encodings the reader detects, made from pieces of the GBK novels.
for p in "$pieces"/*.gbk-*; do
  base="$(basename "$p")"
  text="$(iconv -f GBK -t UTF-8 -c "$p" 2>/dev/null || true)"
  { printf '\xff\xfe'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE -c; } \
    >"$out/fuzz_encoding/utf16le-$base" || true
  { printf '\xfe\xff'; printf '%s' "$text" | iconv -f UTF-8 -t UTF-16BE -c; } \
    >"$out/fuzz_encoding/utf16be-$base" || true
  { printf '\xef\xbb\xbf'; printf '%s' "$text"; } >"$out/fuzz_encoding/utf8bom-$base"
  printf '%s' "$text" | iconv -f UTF-8 -t BIG5 -c >"$out/fuzz_encoding/big5-$base" 2>/dev/null || true
  printf '%s' "$text" | iconv -f UTF-8 -t GB18030 -c >"$out/fuzz_encoding/gb18030-$base" 2>/dev/null || true
done

# fuzz_text: cut = first byte % 6 needle bytes, then the text.
{ printf '\x02'; gbk '第'; } >"$prefix"
with_prefix fuzz_text di "$prefix"
{ printf '\x04'; printf '\r\n'; gbk '　'; } >"$prefix"
with_prefix fuzz_text crlf "$prefix"

# fuzz_pagination: mode byte (mode % 3; 4: default volume expression; page size 1 + byte / 8),
# expression length - 1, the expression, then the text.
for mode in 0 4 194; do  # direct; volumes with the default volume expression; 25-byte pages
  for expr in '第X回 *' '第X章 *'; do
    { printf "\\x$(printf %02x "$mode")\\x06"; gbk "$expr"; } >"$prefix"
    with_prefix fuzz_pagination "m$mode-$(gbk "$expr" | od -An -tx1 | tr -d ' \n')" "$prefix"
  done
done
{ printf '\x00\x08Chapter X'; } >"$prefix"
with_prefix fuzz_pagination chapter "$prefix"

# fuzz_compose: title length (byte % 8), 8 filter on, conversion (byte / 16 % 3), 64 reflow,
# 128 fold blank lines; title; text.
for mode in 4 28 44 68 196; do
  { printf "\\x$(printf %02x "$mode")"; gbk '第一'; } >"$prefix"
  with_prefix fuzz_compose "m$mode" "$prefix"
done

# fuzz_ini: name length (byte % 8), section, key, then the file.
ini="$(mktemp)"
trap 'rm -rf "$pieces" "$prefix" "$ini"' EXIT
printf '[程序]\r\n句柄=1234\r\n显示模板=默认\r\n分页方式=支持分卷\r\n页表达式=第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n\r\n[显示区]\r\n字体="宋体"\r\n; comment\r\n[历史]\r\n历史1=/书/甲.txt\r\n' |
  iconv -f UTF-8 -t GBK >"$ini"
{ printf '\x04'; gbk '程序句柄'; cat "$ini"; } >"$out/fuzz_ini/config-handle"
{ printf '\x06'; gbk '显示区'; gbk '背景图片'; cat "$ini"; } >"$out/fuzz_ini/config-display"
{ printf '\x04'; gbk '设定书签'; cat "$ini"; } >"$out/fuzz_ini/config-missing"
for p in "$pieces"/sanguo*-0 "$pieces"/xiyouji.gbk-0; do
  { printf '\x04'; gbk '程序句柄'; cat "$p"; } >"$out/fuzz_ini/novel-$(basename "$p")"
done

# fuzz_find: flags (1 match case, 2 up, 4 volumes), expression length - 1, needle length - 1, the
# selected item + 2, the expression, the needle, then the text.
find_seed() {  # find_seed TAG FLAGS SELECTED EXPRESSION NEEDLE
  local expr needle
  expr="$(gbk "$4" | od -An -tx1 | tr -d ' \n')"
  needle="$(gbk "$5" | od -An -tx1 | tr -d ' \n')"
  { printf "\\x$(printf %02x "$2")\\x$(printf %02x $((${#expr} / 2 - 1)))"
    printf "\\x$(printf %02x $((${#needle} / 2 - 1)))\\x$(printf %02x $(($3 + 2)))"
    gbk "$4"; gbk "$5"; } >"$prefix"
  with_prefix fuzz_find "$1" "$prefix"
}
find_seed down 0 3 '第X回 *' '之'
find_seed up-case 3 5 '第X回 *' '行者'
find_seed volumes 6 1 '第X章 *' '　　'
find_seed english 0 2 'Chapter X' 'the'
find_seed english-case 1 0 'Letter X' 'I'

# fuzz_regex_work: pattern length (byte % 64), the work limit's byte, the pattern, then the text:
# the default page pattern, and patterns that run away on long lines.
for pattern in '第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\n' '.*.*X' '(.*)*回' \
  '(?m)^第.*回.*$' '([一二])\1'; do
  bytes="$(gbk "$pattern" | od -An -tx1 | tr -d ' \n')"
  { printf "\\x$(printf %02x $((${#bytes} / 2)))\\x0c"; gbk "$pattern"; } >"$prefix"
  with_prefix fuzz_regex_work "p${#bytes}" "$prefix"
done

# fuzz_bookmarks: the operations, ten stored values, then contents items, one a line. The items
# are the first headings of each novel, the stored values bookmarks of some of them.
for novel in "$corpus"/*.gbk.txt; do
  name="$(basename "$novel" .txt)"
  headings="$(mktemp)"
  grep -aE $'^(\xb5\xda|Chapter|Letter)' "$novel" | tr -d '\r' | head -n 30 >"$headings" || true
  [ -s "$headings" ] || { rm -f "$headings"; continue; }
  {
    printf '\x00\x06\x0c\x01\x05\x04\x07\x02\x13\x0b\x05\n'
    for n in 2 5 7; do
      line="$(sed -n "${n}p" "$headings")"
      printf '%05d \xa1\xf9 %s\n' "$n" "$line"
    done
    printf '\n\n\n\n\n\n\n'
    printf '#\xd5\xfd\xce\xc4\n'  # 正文
    cat "$headings"
  } >"$out/fuzz_bookmarks/$name"
  rm -f "$headings"
done
