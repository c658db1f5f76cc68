#include "core/pagination/expression.h"

#include <gtest/gtest.h>

#include "core/config/program_config.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

TEST(ExpressionToPattern, ConvertsEachElement) {
  struct Case {
    Gbk expression;
    Gbk digitClass;
    Gbk pattern;
  };
  const Case cases[] = {
      {"第X章 *"_gbk, DefaultDigitClass(), DefaultPageExpr()},
      {"第X卷 *"_gbk, DefaultDigitClass(), DefaultVolumeExpr()},
      // The space class is not expanded a second time.
      {"第X章[ |　]*"_gbk, DefaultDigitClass(), DefaultPageExpr()},
      {"Chapter X"_gbk, "([0-9]{1,3})", "Chapter[ |　]([0-9]{1,3})\\n"_gbk},
      // 乆 is 81 58: its trail byte is an "X" that is not a character.
      {"乆X回"_gbk, "(D)", "乆(D)回\\n"_gbk},
      {""_gbk, DefaultDigitClass(), "\\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.expression));
    EXPECT_EQ(GbkToUtf8(ExpressionToPattern(c.expression, c.digitClass)), GbkToUtf8(c.pattern));
  }
}

TEST(PatternToExpression, SplitsOffTheFirstGroup) {
  struct Case {
    Gbk pattern;
    Gbk expression;
    Gbk digitClass;
  };
  const Case cases[] = {
      {DefaultPageExpr(), "第X章[ |　]*"_gbk, DefaultDigitClass()},
      {DefaultVolumeExpr(), "第X卷[ |　]*"_gbk, DefaultDigitClass()},
      {"第([0-9]{1,3})章(.*?)&换行符\\n"_gbk, "第X章*"_gbk, "([0-9]{1,3})"},
      // Every occurrence of the group becomes X.
      {"([一二])之([一二])"_gbk, "X之X"_gbk, "([一二])"_gbk},
      // No group: a preset expression comes back with the first steps applied only.
      {"第X章 *"_gbk, "第X章[ |　]*"_gbk, ""},
      {"第(一章"_gbk, "第(一章"_gbk, ""},
      {"a)b(c", "a)b(c", ""},
      // 乗 is 81 5C: its trail byte and the "n" after it are no "\n".
      {"第([一二]{1,2})章乗n\\n"_gbk, "第X章乗n"_gbk, "([一二]{1,2})"_gbk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.pattern));
    const ExpressionParts parts = PatternToExpression(c.pattern);
    EXPECT_EQ(GbkToUtf8(parts.expression), GbkToUtf8(c.expression));
    EXPECT_EQ(GbkToUtf8(parts.digitClass), GbkToUtf8(c.digitClass));
  }
}

TEST(Expressions, RoundTripThroughThePattern) {
  const Gbk expressions[] = {"第X章 *"_gbk, "第X回 *"_gbk, "第X卷[ |　]*"_gbk, "Chapter X"_gbk,
                             "第X节"_gbk};
  const Gbk classes[] = {DefaultDigitClass(), "([零壹贰叁肆伍陆柒捌玖拾佰仟]{1,5})"_gbk};
  for (const Gbk& expression : expressions) {
    for (const Gbk& digitClass : classes) {
      SCOPED_TRACE(GbkToUtf8(expression + " " + digitClass));
      const Gbk pattern = ExpressionToPattern(expression, digitClass);
      const ExpressionParts parts = PatternToExpression(pattern);
      EXPECT_EQ(parts.digitClass, digitClass);
      EXPECT_EQ(GbkToUtf8(ExpressionToPattern(parts.expression, parts.digitClass)),
                GbkToUtf8(pattern));
    }
  }
}

}  // namespace
}  // namespace mz
