/*
 * Supplies the GBK messages the find shows when a search ends without a hit or a query is refused.
 * Fixed texts come from one macro line each. A pattern's compile error is put together at run
 * time: the PCRE2 code picks a reason, the character index picks the place, and the UTF-8 sum is
 * converted to GBK once at the end.
 */
#include "core/find/find_texts.h"

// PCRE2 requires the code unit width before its header is included; 8 selects the byte-based API.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

#include "core/text/encoding.h"

namespace mz::find_texts {
MZ_GBK_TEXT(FindEnded, "查找结束！")
MZ_GBK_TEXT(HintTitle, "提示")
MZ_GBK_TEXT(NoText, "请输入待查找内容！")
MZ_GBK_TEXT(PatternMatchesEmpty, "正则表达式能匹配空内容，无法查找")
MZ_GBK_TEXT(PatternTooComplex, "正则表达式过于复杂，查找已停止")

namespace {

// The reason of a PCRE2 compile error, UTF-8.
const char* Reason(int code) {
  // Codes that call for the same correction share one reason, so a missing “)” reads alike for a
  // group, a comment or a condition.
  switch (code) {
    case PCRE2_ERROR_END_BACKSLASH:
    case PCRE2_ERROR_END_BACKSLASH_C:
      return "表达式以“\\”结尾";
    case PCRE2_ERROR_UNKNOWN_ESCAPE:
    case PCRE2_ERROR_UNSUPPORTED_ESCAPE_SEQUENCE:
      return "无法识别“\\”后的字符";
    case PCRE2_ERROR_QUANTIFIER_OUT_OF_ORDER:
      return "“{}”中的数字顺序颠倒";
    case PCRE2_ERROR_QUANTIFIER_TOO_BIG:
      return "“{}”中的数字太大";
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
      return "缺少“]”";
    case PCRE2_ERROR_ESCAPE_INVALID_IN_CLASS:
      return "“[]”中的转义无效";
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
      return "“[]”中的范围无效";
    case PCRE2_ERROR_QUANTIFIER_INVALID:
      return "量词前面没有可重复的内容";
    case PCRE2_ERROR_INVALID_AFTER_PARENS_QUERY:
      return "“(?”后的字符无法识别";
    case PCRE2_ERROR_POSIX_CLASS_NOT_IN_CLASS:
    case PCRE2_ERROR_UNKNOWN_POSIX_CLASS:
      return "字符类的写法有误";
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
    case PCRE2_ERROR_MISSING_COMMENT_CLOSING:
    case PCRE2_ERROR_MISSING_CONDITION_CLOSING:
      return "缺少“)”";
    case PCRE2_ERROR_UNMATCHED_CLOSING_PARENTHESIS:
      return "多余的“)”";
    case PCRE2_ERROR_BAD_SUBPATTERN_REFERENCE:
    case PCRE2_ERROR_ZERO_RELATIVE_REFERENCE:
    case PCRE2_ERROR_BAD_RELATIVE_REFERENCE:
      return "引用了不存在的分组";
    case PCRE2_ERROR_PARENTHESES_NEST_TOO_DEEP:
      return "括号嵌套太深";
    case PCRE2_ERROR_PATTERN_TOO_LARGE:
    case PCRE2_ERROR_PATTERN_TOO_COMPLICATED:
    case PCRE2_ERROR_PATTERN_STRING_TOO_LONG:
      return "表达式太长或太复杂";
    case PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH:
    case PCRE2_ERROR_LOOKBEHIND_TOO_COMPLICATED:
    case PCRE2_ERROR_LOOKBEHIND_TOO_LONG:
      return "向后断言的长度必须固定";
    case PCRE2_ERROR_MISSING_NAME_TERMINATOR:
    case PCRE2_ERROR_INVALID_SUBPATTERN_NAME:
    case PCRE2_ERROR_SUBPATTERN_NAME_EXPECTED:
      return "分组名称的写法有误";
    case PCRE2_ERROR_DUPLICATE_SUBPATTERN_NAME:
      return "分组名称重复";
    case PCRE2_ERROR_MALFORMED_UNICODE_PROPERTY:
    case PCRE2_ERROR_UNKNOWN_UNICODE_PROPERTY:
      return "无法识别的字符属性";
    case PCRE2_ERROR_CODE_POINT_TOO_BIG:
    case PCRE2_ERROR_BACKSLASH_U_CODE_POINT_TOO_BIG:
    case PCRE2_ERROR_UNICODE_DISALLOWED_CODE_POINT:
      return "字符编码超出范围";
    // Keeps the result non-null for a code not listed above, since the caller appends it to a
    // std::string.
    default:
      return "语法错误";
  }
}

}  // namespace

Gbk PatternError(int code, std::size_t character, std::size_t characters) {
  // FindSearch::ok() reads an empty error as success, so this prefix also marks the pattern as
  // refused.
  std::string text = "正则表达式有误：";
  text += Reason(code);
  // Both numbers count code points of the user's pattern, without the inserted "(?i)". For "(ab",
  // index 3 of 3 is the end, while index 1 would give 第 2 个字符处.
  if (character >= characters) {
    text += "（在表达式末尾）";
  } else {
    text += "（第 " + std::to_string(character + 1) + " 个字符处）";
  }
  return Utf8ToGbk(text);
}

}  // namespace mz::find_texts
