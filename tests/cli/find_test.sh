#!/usr/bin/env bash
# mzreader-cli find: the whole-novel find from a contents item, its output and exit statuses.
#   bash find_test.sh CLI_PATH CORPUS_DIR
set -u
cli="$1"
corpus="${MZ_CORPUS_DIR:-$2}"  # MZ_CORPUS_DIR of the environment wins
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"
require_corpus "$corpus" xiyouji.gbk.txt
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }

# 牡钠 (C4 B5 C4 C6) holds the bytes of 的 (B5 C4): a byte search would stop there, on item 2.
novel="$work/小说.txt"
gbk '引子\r\n第一章 山\r\n甲abc牡钠\r\n第二章 海\r\n乙的ABC\r\n第三章 林\r\n丙abc\r\n' >"$novel"
check "aligned hit" $'42\t3\t第二章 海' "$("$cli" find "$novel" 的 --item 0)"
check "case ignored" $'20\t2\t第一章 山' "$("$cli" find "$novel" ABC --item 0)"
check "case kept" $'44\t3\t第二章 海' "$("$cli" find "$novel" ABC --item 0 --match-case)"
check "from the previous page" $'44\t3\t第二章 海' "$("$cli" find "$novel" abc --item 4)"
check "up from the last item" $'44\t3\t第二章 海' "$("$cli" find "$novel" abc --item 4 --up)"
check "gbk output" "$(gbk '42\t3\t第二章 海\n' | od -An -tx1)" \
  "$("$cli" find "$novel" 的 --item 0 --gbk | od -An -tx1)"
# A novel that the reader could not paginate gives the reader's prompt and no find.
out=$("$cli" find "$novel" 的 --item 0 --page-expr '第X回 *' 2>"$work/err")
check "no heading status" 3 $?
check "no heading output" "" "$out"

out=$("$cli" find "$novel" 无此 --item 0 2>"$work/err"); check "not found status" 1 $?
check "not found output" "" "$out"
check "not found message" "mzreader-cli: 查找结束！" "$(cat "$work/err")"

for args in "find $novel abc" "find $novel abc --item x" "find $novel abc --item 9" \
  "find $novel --item 0" "find $novel abc --item 0 --bogus" "find $novel abc --item"; do
  "$cli" $args >/dev/null 2>&1; check "usage: $args" 2 $?
done
"$cli" find "$novel" "" --item 0 2>"$work/err"; check "empty text status" 2 $?
check "empty text message" "mzreader-cli: 请输入待查找内容！" "$(cat "$work/err")"
"$cli" find "$work/missing.txt" abc --item 0 >/dev/null 2>&1; check "missing file" 1 $?

# A corpus novel: the first 悟空 of 西游记 is on the page of 第一回.
xiyouji="$corpus/xiyouji.gbk.txt"
out=$("$cli" find "$xiyouji" 悟空 --item 0 --page-expr "第X回 *")
check "corpus item" $'1\t第一回　灵根育孕源流出　心性修持大道生' "$(printf '%s' "$out" | cut -f2-)"

[ $fail -eq 0 ] && echo "cli find: all passed"
exit $fail
