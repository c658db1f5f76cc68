#!/usr/bin/env bash
# mzreader-cli toc and contents: output formats, the settings resolution of the reader, prompts and
# exit statuses.   bash pagination_test.sh CLI_PATH CORPUS_DIR
set -u
cli="$1"
corpus="${MZ_CORPUS_DIR:-$2}"  # MZ_CORPUS_DIR of the environment wins
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"
contains() {  # contains NAME NEEDLE HAYSTACK
  case "$3" in
    *"$2"*) ;;
    *) printf 'FAIL %s\n  %q does not contain %q\n' "$1" "$3" "$2"; fail=1 ;;
  esac
}
gbk() { printf "$1" | iconv -f UTF-8 -t GBK; }  # GBK bytes from a UTF-8 printf format
gbk_text() { printf '%s' "$1" | iconv -f UTF-8 -t GBK; }  # GBK bytes of a UTF-8 text

require_corpus "$corpus" xiyouji.gbk.txt frankenstein.gbk.txt
xiyouji="$corpus/xiyouji.gbk.txt"

# The Done-when example: "正文" and the 100 chapters of 西游记.
out=$("$cli" toc "$xiyouji" --page-expr "第X回 *"); check "xiyouji status" 0 $?
check "xiyouji items" 101 "$(printf '%s\n' "$out" | wc -l)"
check "xiyouji first" $'0\t-1\t3\t正文' "$(printf '%s\n' "$out" | sed -n 1p)"
check "xiyouji chapter 1" $'1\t0\t2\t第一回　灵根育孕源流出　心性修持大道生' \
  "$(printf '%s\n' "$out" | sed -n 2p)"
check "xiyouji last index" 100 "$(printf '%s\n' "$out" | tail -n 1 | cut -f1)"
check "xiyouji gbk" "$(printf '%s\n' "$out" | md5sum)" \
  "$("$cli" toc "$xiyouji" --page-expr "第X回 *" --gbk | iconv -f GBK -t UTF-8 | md5sum)"

# Without options: the built-in page pattern finds no 第X章 in 西游记; the prompt goes to stderr.
out=$("$cli" toc "$xiyouji" 2>"$work/err"); check "no heading status" 3 $?
check "no heading items" $'0\t-1\t3\t正文' "$out"
check "no heading prompt" \
  $'mzreader-cli: 分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？' \
  "$(cat "$work/err")"

# A small novel with a preface, two volumes and a title that needs escaping.
novel="$work/小说.txt"
gbk '引子\r\n第一卷 山\r\n第一章 <甲>\r\n文\r\n第二卷 海\r\n第一章 乙\r\n文' >"$novel"
out=$("$cli" toc "$novel" --mode 支持分卷); check "volumes status" 0 $?
check "volumes toc" $'0\t-1\t3\t序\n1\t0\t2\t第1节\n2\t-1\t3\t第一卷 山\n3\t2\t2\t第一章 <甲>\n4\t-1\t3\t第二卷 海\n5\t4\t2\t第一章 乙' "$out"
sec="<tr><td colspan='2' align='center' bgcolor='#F8FCFE'><a href='?Goto="
expected="<table border=1 width=100%>${sec}0'>序</a></td></tr><tr><td>　<a href=\"?Goto=1\">第1节</a></td><td>　</td></tr>${sec}2'>第一卷 山</a></td></tr><tr><td>　<a href=\"?Goto=3\">第一章 &lt;甲&gt;"$'\r\n'"</a></td><td>　</td></tr>${sec}4'>第二卷 海</a></td></tr><tr><td>　<a href=\"?Goto=5\">第一章 乙"$'\r\n'"</a></td><td>　</td></tr></table>"
check "volumes contents" "$expected" "$("$cli" contents "$novel" --mode 支持分卷)"
check "contents gbk" "$(gbk_text "$expected" | md5sum)" \
  "$("$cli" contents "$novel" --mode 支持分卷 --gbk | md5sum)"
check "size mode" $'0\t-1\t3\t正文\n1\t0\t2\t第1节\n2\t0\t2\t第2节' \
  "$("$cli" toc "$novel" --mode 按字数分 --size 30)"
check "volume expression" $'0\t-1\t3\t序\n1\t0\t2\t第1节\n2\t-1\t3\t第一卷 山\n3\t2\t2\t第一章 <甲>\n4\t2\t2\t第一章 乙' \
  "$("$cli" toc "$novel" --mode 支持分卷 --volume-expr "第X卷 山*")"

# Settings as the reader resolves them: NovelConfig beside the novel, then Config.ini of the home
# folder; options on top.
gbk '[程序]\r\n分页方式=支持分卷\r\n' >"$home/Config.ini"
check "program mode" 6 "$("$cli" toc "$novel" | wc -l)"
gbk '[设定]\r\n分页方式=按字数分\r\n分页字数=30\r\n' >"$work/小说.mzcfg"
check "novel mode" $'0\t-1\t3\t正文\n1\t0\t2\t第1节\n2\t0\t2\t第2节' "$("$cli" toc "$novel")"
check "option over novel" 4 "$("$cli" toc "$novel" --mode 直接分页 | wc -l)"

# An invalid mode: the message, and only the offending key goes.
gbk '[设定]\r\n分页方式=随便\r\n分页字数=30\r\n' >"$work/小说.mzcfg"
out=$("$cli" toc "$novel" 2>"$work/err"); check "invalid mode status" 3 $?
check "invalid mode items" "" "$out"
contains "invalid mode message" "程序配置文件被非法修改，程序将自动关闭并调用默认选项！" "$(cat "$work/err")"
check "invalid mode repair" $'[设定]\r\n分页字数=30\r' "$(iconv -f GBK -t UTF-8 "$work/小说.mzcfg")"
check "config kept" $'[程序]\r\n分页方式=支持分卷\r' "$(iconv -f GBK -t UTF-8 "$home/Config.ini")"

# A pattern that does not compile finds nothing and says why.
"$cli" toc "$novel" --mode 直接分页 --page-pattern '第(' >/dev/null 2>"$work/err"
check "bad pattern status" 3 $?
contains "bad pattern error" "the pattern found nothing: missing closing parenthesis" "$(cat "$work/err")"

# Usage errors and unusable files.
for args in "toc" "toc $novel $novel" "toc $novel --mode 随便" "toc $novel --size abc" \
  "toc $novel --size" "toc $novel --page-pattern x --page-expr y" "toc $novel --bogus" \
  "contents"; do
  "$cli" $args >/dev/null 2>&1; check "usage: $args" 2 $?
done
"$cli" toc "$work/missing.txt" >/dev/null 2>&1; check "missing file" 1 $?
MZREADER_HOME="$novel" "$cli" toc "$novel" >/dev/null 2>&1; check "home is a file" 1 $?

# detect: the ways to paginate, best first; each reproduces its count through toc.
out=$("$cli" detect "$xiyouji"); check "detect status" 0 $?
check "detect xiyouji" $'100\t第X回 *\texpression' "$(printf '%s\n' "$out" | head -n 1)"
frank="$corpus/frankenstein.gbk.txt"
IFS=$'\t' read -r count pattern kind < <("$cli" detect "$frank")
check "detect frankenstein" "24 pattern" "$count $kind"
check "detect reproduces" $((count + 2)) "$("$cli" toc "$frank" --mode 直接分页 --page-pattern "$pattern" | wc -l)"
check "detect first chapter" $'2\t0\t2\tChapter 1' "$("$cli" toc "$frank" --mode 直接分页 --page-pattern "$pattern" | sed -n 3p)"
para=$(printf '天地人%.0s' $(seq 20))
gbk "第一卷 山\\r\\n第一章 甲\\r\\n$para\\r\\n第二章 乙\\r\\n$para\\r\\n第二卷 海\\r\\n第三章 丙\\r\\n$para\\r\\n" \
  >"$work/卷.txt"
check "detect volumes" $'2\t第X卷 *\texpression' "$("$cli" detect "$work/卷.txt" --volumes)"
check "detect chapters" $'3\t第X章 *\texpression\n2\t第X卷 *\texpression' "$("$cli" detect "$work/卷.txt")"
printf 'plain text\r\n' >"$work/plain.txt"
"$cli" detect "$work/plain.txt" >"$work/out" 2>"$work/err"; check "detect none status" 1 $?
check "detect none message" "mzreader-cli: detect: no headings found in $work/plain.txt" "$(cat "$work/err")"
check "detect none output" "" "$(cat "$work/out")"
"$cli" detect "$work/plain.txt" --volumes >/dev/null 2>"$work/err"; check "detect no volumes" 1 $?
for args in "detect" "detect $novel $novel" "detect $novel --bogus"; do
  "$cli" $args >/dev/null 2>&1; check "usage: $args" 2 $?
done
"$cli" detect "$work/missing.txt" >/dev/null 2>&1; check "detect missing file" 1 $?
"$cli" detect "$novel" --volumes --report >/dev/null 2>&1; check "usage: --volumes --report" 2 $?

# detect --report: the contents check of the best way, one finding per line.
check "report yulihun" $'gap	21	第二十章缺失' "$("$cli" detect "$corpus/yulihun.gbk.txt" --report)"
check "report xiyouji" "" "$("$cli" detect "$xiyouji" --report)"

# A contents list, then a 凡例, then the body: pagination leaves the list to "序" by itself, so
# detect's own expression gives detect's count and the body's first chapter, as toc --detected and
# --body-line do.
listed="$work/列表.txt"
gbk "目录\r\n第一章 甲\r\n第二章 乙\r\n第三章 丙\r\n凡例\r\n$para\r\n第一章 甲\r\n$para\r\n第二章 乙\r\n$para\r\n第三章 丙\r\n$para\r\n" >"$listed"
check "detected toc" $'0\t-1\t3\t正文\n1\t0\t2\t序\n2\t0\t2\t第一章 甲\n3\t0\t2\t第二章 乙\n4\t0\t2\t第三章 丙' \
  "$(rm -f "$work/列表.mzcfg"; "$cli" toc "$listed" --detected)"
check "list detect" $'3\t第X章 *\texpression' "$("$cli" detect "$listed")"
check "list toc by the expression" "$("$cli" toc "$listed" --detected)" \
  "$("$cli" toc "$listed" --mode 直接分页 --page-expr "第X章 *")"
check "list page by the expression" "$("$cli" page "$listed" 2 --mode 直接分页 --page-expr "第X章 *" | md5sum)" \
  "$("$cli" page "$listed" 2 --mode 直接分页 --page-expr "第X章 *" --body-line 7 | md5sum)"
check "list contents by the expression" "$("$cli" contents "$listed" --detected)" \
  "$("$cli" contents "$listed" --mode 直接分页 --page-expr "第X章 *")"
check "list report" "" "$("$cli" detect "$listed" --report)"
# The same with volumes named in the list, in mode 支持分卷.
gbk "目录\r\n第一卷 山\r\n第一章 甲\r\n第二章 乙\r\n第二卷 海\r\n第三章 丙\r\n序\r\n$para\r\n第一卷 山\r\n第一章 甲\r\n$para\r\n第二章 乙\r\n$para\r\n第二卷 海\r\n第三章 丙\r\n$para\r\n" >"$work/分卷列表.txt"
check "volume list toc" $'0\t-1\t3\t序\n1\t0\t2\t第1节\n2\t-1\t3\t第一卷 山\n3\t2\t2\t第一章 甲\n4\t2\t2\t第二章 乙\n5\t-1\t3\t第二卷 海\n6\t5\t2\t第三章 丙' \
  "$("$cli" toc "$work/分卷列表.txt" --mode 支持分卷)"
check "body line toc" "$("$cli" toc "$listed" --detected)" \
  "$("$cli" toc "$listed" --mode 直接分页 --page-expr "第X章 *" --body-line 7)"
check "detected page" "$("$cli" page "$listed" 2 --detected | md5sum)" \
  "$("$cli" page "$listed" 2 --mode 直接分页 --page-expr "第X章 *" --body-line 7 | md5sum)"
# A list that gives each chapter's page is no list pagination knows by itself: detect names the
# body line its count begins at, and toc with it gives that count.
gbk "目录\r\n第一章 甲……1\r\n第二章 乙……3\r\n第三章 丙……5\r\n凡例\r\n$para\r\n第一章 甲\r\n$para\r\n第二章 乙\r\n$para\r\n第三章 丙\r\n$para\r\n" >"$work/页码.txt"
check "paged list detect" $'3\t第X章 *\texpression\t7' "$("$cli" detect "$work/页码.txt" | head -n 1)"
check "paged list toc" 5 "$("$cli" toc "$work/页码.txt" --mode 直接分页 --page-expr "第X章 *" --body-line 7 | wc -l)"
gbk '[设定]\r\n分页方式=直接分页\r\n正文起始行=7\r\n' >"$work/列表.mzcfg"
check "body line from the settings" 5 "$("$cli" toc "$listed" --page-expr "第X章 *" | wc -l)"
rm -f "$work/列表.mzcfg"
"$cli" toc "$listed" --detected --mode 直接分页 >/dev/null 2>&1; check "usage: --detected --mode" 2 $?
"$cli" toc "$listed" --body-line -1 >/dev/null 2>&1; check "usage: --body-line -1" 2 $?

# Patterns that match an empty line are refused; past one heading per 200 characters toc asks
# for --many.
for pattern in '' '(.*?)\n' '(?m)^'; do
  out=$("$cli" toc "$xiyouji" --page-pattern "$pattern" 2>"$work/err"); check "empty refused: $pattern" 4 $?
  check "empty refused output: $pattern" "" "$out"
  check "empty refused message: $pattern" "mzreader-cli: 分页表达式能匹配空行，会把空行当作章节标题，请修改分页表达式！" "$(cat "$work/err")"
done
"$cli" toc "$novel" --mode 支持分卷 --volume-pattern '\n' >/dev/null 2>"$work/err"
check "empty volume refused" 4 $?
contains "empty volume message" "分卷表达式能匹配空行" "$(cat "$work/err")"
"$cli" find "$xiyouji" 悟空 --item 0 --page-pattern '' >/dev/null 2>&1; check "find refuses" 4 $?
out=$("$cli" toc "$xiyouji" --mode 直接分页 --page-pattern '。' 2>"$work/err"); check "too many status" 4 $?
check "too many output" "" "$out"
contains "too many question" "个标题，超过了合理的数目（每 200 字一个，本书最多 " "$(cat "$work/err")"
contains "too many hint" "give --many" "$(cat "$work/err")"
"$cli" toc "$xiyouji" --mode 直接分页 --page-pattern '。' --many >"$work/out"; check "--many status" 0 $?
[ "$(wc -l <"$work/out")" -gt 10000 ] || { echo "FAIL --many builds every item"; fail=1; }

[ $fail -eq 0 ] && echo "cli pagination: all passed"
exit $fail
