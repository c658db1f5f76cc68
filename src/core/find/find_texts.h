#pragma once
// The system texts of the find that the core gives out, as GBK, in one place. Each is converted
// once.

#include <string_view>

#include "core/text/gbk.h"

namespace mz::find_texts {

[[nodiscard]] const Gbk& FindEnded();  // 查找结束！ (flags 64, title HintTitle)
[[nodiscard]] const Gbk& HintTitle();  // 提示
[[nodiscard]] const Gbk& NoText();     // 请输入待查找内容！

// The reasons a regular expression cannot be searched with.
[[nodiscard]] const Gbk& PatternMatchesEmpty();  // 正则表达式能匹配空内容，无法查找
[[nodiscard]] const Gbk& PatternTooComplex();    // 正则表达式过于复杂，查找已停止
// "正则表达式有误：" + the reason for PCRE2 compile error `code` ("缺少“)”", …; "语法错误" for
// the rarer ones) + where, for the character at 0-based index `character` of a pattern of
// `characters` characters: "（第 N 个字符处）" (N = character + 1), "（在表达式末尾）" past its
// last.
[[nodiscard]] Gbk PatternError(int code, std::size_t character, std::size_t characters);

}  // namespace mz::find_texts
