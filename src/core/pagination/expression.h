#pragma once
// Heading expressions (the user form "第X章 *") and patterns (the regular expressions stored in the
// settings files), and digit classes (the group that stands for X).
//
// Every replacement here is character-aligned: an "X", "*" or "(" inside a double-byte character
// is never touched.

#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// "([0-9|零○一二三四五六七八九十百千两]{1,10})".
[[nodiscard]] Gbk DefaultDigitClass();

// The pattern of an expression: "[ |　]" back to " " first (so it is not expanded twice), then
// every " " -> "[ |　]", "*" -> "(.*?)", "X" -> digitClass, and "\n" (backslash n) appended.
// "第X章 *" -> "第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\n".
[[nodiscard]] Gbk ExpressionToPattern(std::string_view expression, std::string_view digitClass);

struct ExpressionParts {
  Gbk expression;
  Gbk digitClass;  // empty when the pattern holds no "(" with a ")" after it
};

// The expression of a pattern: the space class normalised as above, every "&换行符" and "\n"
// removed, "(.*?)" -> "*", then the first group "(" … ")" taken as the digit class and every
// occurrence of it replaced by "X". Without a "(" followed by a ")" the text comes back with only
// the first steps applied and an empty digit class.
// Default page pattern -> {"第X章[ |　]*", DefaultDigitClass()}.
[[nodiscard]] ExpressionParts PatternToExpression(std::string_view pattern);

// The digit class an expression goes on with after PatternToExpression gave `parts`: the
// pattern's own group when it has one, else `inForce` (the class used so far), else
// DefaultDigitClass() (an empty class would make the "X" vanish from the pattern).
[[nodiscard]] Gbk DigitClassAfter(const ExpressionParts& parts, std::string_view inForce);

}  // namespace mz
