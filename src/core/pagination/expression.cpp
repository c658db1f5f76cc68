#include "core/pagination/expression.h"

#include "core/pagination/texts.h"
#include "core/text/encoding.h"

using namespace mz::literals;

namespace mz {

namespace texts = pagination_texts;

namespace {

// The space class "[ |　]" back to a space, then every space to the class: an expression that
// already holds the class does not get it twice (the class itself holds a space).
Gbk NormaliseSpaces(std::string_view text) {
  return ReplaceAll(ReplaceAll(text, texts::SpaceClass(), " "), " ", texts::SpaceClass());
}

}  // namespace

Gbk DefaultDigitClass() {
  static const Gbk k = "([0-9|零○一二三四五六七八九十百千两]{1,10})"_gbk;
  return k;
}

Gbk ExpressionToPattern(std::string_view expression, std::string_view digitClass) {
  Gbk pattern = NormaliseSpaces(expression);
  pattern = ReplaceAll(pattern, "*", "(.*?)");
  pattern = ReplaceAll(pattern, "X", digitClass);
  pattern += "\\n";
  return pattern;
}

ExpressionParts PatternToExpression(std::string_view pattern) {
  Gbk text = NormaliseSpaces(pattern);
  text = RemoveAll(text, texts::LineBreakWord());
  text = RemoveAll(text, "\\n");
  text = ReplaceAll(text, "(.*?)", "*");
  ExpressionParts parts;
  const int open = Find(text, "(");
  const int close = open == kNone ? kNone : Find(text, ")", open);
  if (close == kNone) {
    parts.expression = std::move(text);
    return parts;
  }
  parts.digitClass =
      text.substr(static_cast<std::size_t>(open - 1), static_cast<std::size_t>(close - open + 1));
  parts.expression = ReplaceAll(text, parts.digitClass, "X");
  return parts;
}

Gbk DigitClassAfter(const ExpressionParts& parts, std::string_view inForce) {
  if (!parts.digitClass.empty()) return parts.digitClass;
  if (!inForce.empty()) return Gbk(inForce);
  return DefaultDigitClass();
}

}  // namespace mz
