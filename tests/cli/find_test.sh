#!/usr/bin/env bash
# mzreader-cli find: the whole-novel find from a contents item and the list of every hit, their
# output and exit statuses.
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

# The page of a hit is the one that holds it: inside a heading, and with a repeated title.
twice="$work/两章.txt"
gbk '引子\r\n第一章 山\r\n甲abc\r\n第二章 海\r\n乙的ABC\r\n第三章 林\r\n丙abc\r\n第二章 海\r\n丁的 abc\r\n' >"$twice"
check "hit in a heading" $'27\t3\t第二章 海' "$("$cli" find "$twice" 二章 --item 0)"
check "repeated title" $'65\t5\t第二章 海' "$("$cli" find "$twice" 二章 --item 5)"
check "regular expression" $'36\t3\t第二章 海' "$("$cli" find "$twice" '乙.' --item 0 --regex)"

# Every hit: ITEM<TAB>POSITION<TAB>CONTEXT, then the total.
check "every hit" $'2\t20\t甲abc\n3\t40\t乙的ABC\n4\t58\t丙abc\n5\t79\t丁的 abc\nTOTAL\t4' \
  "$("$cli" find "$twice" abc --all)"
check "every hit, case kept" $'2\t20\t甲abc\n4\t58\t丙abc\n5\t79\t丁的 abc\nTOTAL\t3' \
  "$("$cli" find "$twice" abc --all --match-case)"
check "every hit of a pattern" $'2\t18\t甲abc\n3\t36\t乙的ABC\nTOTAL\t2' \
  "$("$cli" find "$twice" '[甲乙].' --all --regex)"
check "every hit, gbk" "$(gbk '3\t38\t乙的ABC\n5\t76\t丁的 abc\nTOTAL\t2\n' | od -An -tx1)" \
  "$("$cli" find "$twice" 的 --all --gbk | od -An -tx1)"
out=$("$cli" find "$twice" 无此 --all 2>"$work/err"); check "no hit status" 1 $?
check "no hit output" $'TOTAL\t0' "$out"
check "no hit message" "mzreader-cli: 查找结束！" "$(cat "$work/err")"
out=$("$cli" find "$twice" 'a(' --all --regex 2>"$work/err"); check "bad pattern status" 2 $?
check "bad pattern message" "mzreader-cli: 正则表达式有误：缺少“)”（在表达式末尾）" "$(cat "$work/err")"
for args in "find $twice abc --all --item 1" "find $twice abc --all --up"; do
  "$cli" $args >/dev/null 2>&1; check "usage: $args" 2 $?
done

# A corpus novel: the first 悟空 of 西游记 is on the page of 第一回.
xiyouji="$corpus/xiyouji.gbk.txt"
out=$("$cli" find "$xiyouji" 悟空 --item 0 --page-expr "第X回 *")
check "corpus item" $'1\t第一回　灵根育孕源流出　心性修持大道生' "$(printf '%s' "$out" | cut -f2-)"
# Every 悟空 of 西游记, as many as there are, each on a page of the novel.
out=$("$cli" find "$xiyouji" 悟空 --all --page-expr "第X回 *")
check "corpus total" "TOTAL	$(iconv -f GBK -t UTF-8 "$xiyouji" | grep -o 悟空 | wc -l)" "$(printf '%s\n' "$out" | tail -1)"
check "corpus items" "" "$(printf '%s\n' "$out" | head -n -1 | awk -F'\t' '$1 < 1 || $1 > 100 || $3 !~ /悟空/')"

[ $fail -eq 0 ] && echo "cli find: all passed"
exit $fail
