#!/usr/bin/env bash
# mzreader-cli: page, style and convert.
set -u
cli="$1"
corpus="${MZ_CORPUS_DIR:-$2}"  # MZ_CORPUS_DIR of the environment wins
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"
require_corpus "$corpus" xiyouji.gbk.txt
contains() {  # contains NAME TEXT NEEDLE
  case "$2" in
    *"$3"*) ;;
    *) printf 'FAIL %s\n  no %q in output\n' "$1" "$3"; fail=1 ;;
  esac
}
gbk() { iconv -f UTF-8 -t GBK; }
utf8() { iconv -f GBK -t UTF-8; }

# convert
check "convert simplified" "这个国家发展" "$(printf '這個國家發展' | gbk | "$cli" convert --simplified | utf8)"
check "convert traditional" "這個國家發展" "$(printf '这个国家发展' | gbk | "$cli" convert --traditional | utf8)"
check "convert keeps bytes" "$(printf 'ab\r\n书' | gbk | wc -c)" \
  "$(printf 'ab\r\n书' | gbk | "$cli" convert --traditional | wc -c)"
"$cli" convert </dev/null >/dev/null 2>&1; check "convert without mode" 2 $?
"$cli" convert --simplified --traditional </dev/null >/dev/null 2>&1
check "convert with both modes" 2 $?

# style
"$cli" style >/dev/null; check "style exit" 0 $?
css=$(printf 'body,tr,td {\r\n\tfont-family: "WenQuanYi Micro Hei";\r\n\tfont-size: 16px;\r\n\tline-height: 1.5;\r\n\tfont-weight: normal;\r\n\tcolor: #000000;\r\n}\r\nbody{\r\n\tbackground-color: #E1EEFD;\r\n\tbackground-repeat: no-repeat;\r\n\tbackground-image: url();\t\r\n\tbackground-attachment: fixed;\r\n}\r\nhtml {\r\n\tcolor-scheme: light;\r\n}\r\nhtml body a:link, html body a:visited, html body a:active {\r\n\tcolor: #000000;\r\n}\r\nhtml body a:hover {\r\n\tcolor: #D90000;\r\n}\r\nhtml body td[bgcolor] {\r\n\tbackground-color: #CFDBE9;\r\n}\r\nhtml body #BookName, html body #BookContent {\r\n\toverflow-wrap: break-word;\r\n\tword-wrap: break-word;\r\n}\r\n' | od -An -tx1)
check "style default css" "$css" "$(od -An -tx1 "$home/模板/css.css")"
check "style default script size" 891 "$(wc -c <"$home/模板/AutoScroll.js")"
printf '[显示区]\r\n滚动速度=80\r\n字体大小=20\r\n' | gbk >"$home/Config.ini"
"$cli" style >/dev/null
contains "style speed" "$(cat "$home/模板/AutoScroll.js")" 'speed=80; '
contains "style font size" "$(cat "$home/模板/css.css")" 'font-size: 20px;'
rm "$home/Config.ini"

# page: a chapter of a real novel
out=$("$cli" page "$corpus/xiyouji.gbk.txt" 5 --page-expr "第X回 *")
check "page exit" 0 $?
title='第五回　乱蟠桃大圣偷丹　反天宫诸神捉怪'
contains "page title" "$out" "\"title\": \"$title\","
contains "page book name" "$out" "\"bookName\": \"$title\","
contains "page content" "$out" '"bookContent": "&nbsp;&nbsp;&nbsp;&nbsp;<span data-at=\"42\">话表齐天大圣到底是个妖猴，'
contains "page status" "$out" '"status": ["小说名：xiyouji.gbk", "字数：720548", "进度：3.86%", "行:54", "字:6473"],'
contains "page caption" "$out" "\"caption\": \"$title - 正文 - xiyouji.gbk - 墨舟TXT小说阅读器 v4.203\","
contains "page sub-page state" "$out" $'"subPage": 0,\n  "subPageCount": 0\n}'
case "$out" in *"第五回"*"第五回"*"第五回"*"第五回"*) printf 'FAIL page heading kept in the content\n'; fail=1 ;; esac

# page: novel text is text, the filter and the conversion of the home folder apply
novel="$home/书.txt"
printf '第1章 A&B\r\n　　<script>alert(1)</script>广告。\r\n　　国家\r\n第2章 尾\r\n完\r\n' | gbk >"$novel"
out=$("$cli" page "$novel" 1 --page-expr "第X章 *")
contains "page escaped title" "$out" '"bookName": "第1章 A&amp;B",'
contains "page escaped text" "$out" \
  '"bookContent": "&nbsp;&nbsp;&nbsp;&nbsp;<span data-at=\"15\">&lt;script&gt;alert(1)&lt;/script&gt;广告。</span><br><br>&nbsp;&nbsp;&nbsp;&nbsp;<span data-at=\"52\">国家</span><br><br>",'
printf '本站\r\n广告' | gbk >"$home/过滤.dll"
printf '[程序]\r\n简繁=始终繁体\r\n' | gbk >"$home/Config.ini"
out=$("$cli" page "$novel" 1 --page-expr "第X章 *")
contains "page filtered and converted" "$out" \
  '"bookContent": "&nbsp;&nbsp;&nbsp;&nbsp;<span data-at=\"15\">&lt;script&gt;alert(1)&lt;/script&gt;。</span><br><br>&nbsp;&nbsp;&nbsp;&nbsp;<span data-at=\"52\">國家</span><br><br>",'
contains "page counts" "$out" '"行:4", "字:40"],'
printf '[程序]\r\n文本过滤=关闭\r\n' | gbk >"$home/Config.ini"
contains "page filter off" "$("$cli" page "$novel" 1 --page-expr "第X章 *")" '广告'
rm "$home/Config.ini" "$home/过滤.dll"

# page: an over-long page and its sub-pages
{
  printf '第1章 长\r\n'
  for i in $(seq 290); do printf '%098d\r\n' "$i"; done
  printf '第2章 尾\r\n完\r\n'
} | gbk >"$novel"
out=$("$cli" page "$novel" 1 --page-expr "第X章 *")
contains "page long bar" "$out" \
  " <div align='Center' width='90%'>[<u><b>1</b></u>] [<a href='?Page=2'>2</a>] [<a href='?Page=3'>3</a>]</div><br><br>\","
contains "page long state" "$out" $'"subPage": 0,\n  "subPageCount": 3\n}'
out=$("$cli" page "$novel" 1 --sub 2 --page-expr "第X章 *")
contains "page sub-page bar" "$out" \
  " <div align='Center' width='90%'> [<a href='?Page=1'>1</a>] [<u><b>2</b></u>] [<a href='?Page=3'>3</a>]</div><br><br>\","
contains "page sub-page state" "$out" $'"subPage": 2,\n  "subPageCount": 3\n}'
"$cli" page "$novel" 1 --sub 4 --page-expr "第X章 *" >/dev/null 2>&1; check "page missing sub-page" 2 $?

# page: usage and unusable input
"$cli" page "$novel" 0 --page-expr "第X章 *" >/dev/null 2>&1; check "page item 0" 2 $?
"$cli" page "$novel" x >/dev/null 2>&1; check "page bad index" 2 $?
"$cli" page "$novel" >/dev/null 2>&1; check "page without index" 2 $?
"$cli" page "$home/none.txt" 1 >/dev/null 2>&1; check "page missing file" 1 $?

[ $fail -eq 0 ] && echo "cli display: all passed"
exit $fail
