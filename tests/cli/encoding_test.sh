#!/usr/bin/env bash
# --encoding NAME for every command that reads a novel, and the novel's own choice kept in its
# settings file ("文字编码").
#   bash encoding_test.sh CLI_PATH CORPUS_DIR
set -u
cli="$1"
corpus="${MZ_CORPUS_DIR:-$2}"  # MZ_CORPUS_DIR of the environment wins
. "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"
require_corpus "$corpus" yulihun.utf8.txt

text='第一章 山\r\n甲abc\r\n第二章 海\r\n乙的\r\n'
# The same novel in UTF-16 LE without a BOM (found as such), and in Big5 (read as Big5 only when
# chosen: two chapters are too little for its detection to be sure).
printf "$text" | iconv -f UTF-8 -t UTF-16LE >"$work/le.txt"
printf "$text" | iconv -f UTF-8 -t BIG5-HKSCS >"$work/big5.txt"
toc=$'0\t-1\t3\t正文\n1\t0\t2\t第一章 山\n2\t0\t2\t第二章 海'
check "utf-16 without bom, found" "$toc" "$("$cli" toc "$work/le.txt")"
check "big5 chosen" "$toc" "$("$cli" toc "$work/big5.txt" --encoding big5)"
check "find in big5" $'2\t32\t乙的\nTOTAL\t1' "$("$cli" find "$work/big5.txt" 的 --all --encoding Big5)"
iconv -f UTF-8 -t UTF-16BE "$corpus/yulihun.utf8.txt" >"$work/be.txt"
check "detect in utf-16 be" $'29\t第X章 *\texpression' \
  "$("$cli" detect "$work/be.txt" --encoding UTF-16BE | head -1)"
# A wrong choice reads something else: the headings are not found.
"$cli" toc "$work/le.txt" --encoding GBK >/dev/null 2>&1; check "wrong choice" 3 $?

# The novel's own choice, as the reader keeps it; --encoding goes before it.
printf '[设定]\r\n文字编码=Big5\r\n' | iconv -f UTF-8 -t GBK >"$work/big5.mzcfg"
check "stored choice" "$toc" "$("$cli" toc "$work/big5.txt")"
"$cli" toc "$work/big5.txt" --encoding GBK >/dev/null 2>&1; check "option over stored" 3 $?

"$cli" toc "$work/le.txt" --encoding latin1 2>"$work/err"; check "unknown name status" 2 $?
check "unknown name message" \
  "mzreader-cli: --encoding must be GBK, GB18030, UTF-8, Big5, UTF-16LE, UTF-16BE or 自动, not 'latin1'" \
  "$(cat "$work/err")"
"$cli" toc "$work/le.txt" --encoding 2>/dev/null; check "missing name" 2 $?

[ $fail -eq 0 ] && echo "cli encoding: all passed"
exit $fail
