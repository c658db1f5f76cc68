/*
 * Pins both directions between a digit class, a pattern group such as "([0-9]{1,3})", and the
 * dialog form that edits it. ReadDigitClass fills the form; BuildDigitClass gives back a class or
 * an error, together with the form as it was corrected on the way. Texts that may hold Chinese
 * characters are compared as UTF-8, so a failure prints readably.
 */
#include "core/pagination/digit_class.h"

#include <gtest/gtest.h>

#include "core/pagination/expression.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

TEST(DigitClassDialog, ReadsAClassIntoTheForm) {
  struct Case {
    Gbk digitClass;
    // By index: 0 is 0-9, 1 the plain numerals from 零○一, 2 the formal ones from 零壹贰, 3 the
    // full-width digits.
    std::array<bool, 4> builtIn;
    bool custom;
    Gbk customText;
    Gbk min;
    Gbk max;
  };
  const Case cases[] = {
      {"", {true, true, false, false}, false, "", "1", "10"},
      {DefaultDigitClass(), {true, true, false, false}, false, "", "1", "10"},
      {"([0-9|０１２３４５６７８９]{2,3})"_gbk, {true, false, false, true}, false, "", "2", "3"},
      {"([零壹贰叁肆伍陆柒捌玖拾佰仟]{1,5})"_gbk, {false, false, true, false}, false, "", "1", "5"},
      // Parts that are no caption join the custom text without separators.
      {"([0-9|甲乙|丙]{1,3})"_gbk, {true, false, false, false}, true, "甲乙丙"_gbk, "1", "3"},
      // Without two counts the dialog keeps its initial counts.
      {"([0-9])", {true, false, false, false}, false, "", "1", "10"},
      {"([0-9]{7})", {true, false, false, false}, false, "", "1", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.digitClass));
    const DigitClassForm form = ReadDigitClass(c.digitClass);
    EXPECT_EQ(form.builtIn, c.builtIn);
    EXPECT_EQ(form.custom, c.custom);
    EXPECT_EQ(GbkToUtf8(form.customText), GbkToUtf8(c.customText));
    EXPECT_EQ(form.minText, c.min);
    EXPECT_EQ(form.maxText, c.max);
  }
}

TEST(DigitClassDialog, OkWithoutChangesGivesTheClassBack) {
  // The comparison is exact, so each class lists its parts in the order they are built: built-in
  // sets by index, then the custom text as one part. "甲乙|丙" would come back as "甲乙丙".
  for (const Gbk& digitClass :
       {DefaultDigitClass(), "([0-9|０１２３４５６７８９]{2,3})"_gbk, "([0-9|甲乙丙]{1,3})"_gbk}) {
    SCOPED_TRACE(GbkToUtf8(digitClass));
    const DigitClassBuild build = BuildDigitClass(ReadDigitClass(digitClass));
    EXPECT_EQ(build.error, DigitClassError::None);
    EXPECT_EQ(GbkToUtf8(build.digitClass), GbkToUtf8(digitClass));
  }
}

TEST(DigitClassDialog, BuildsAClassFromTheForm) {
  DigitClassForm form;
  form.builtIn = {false, false, true, false};
  form.minText = "1";
  form.maxText = "5";
  EXPECT_EQ(GbkToUtf8(BuildDigitClass(form).digitClass), "([零壹贰叁肆伍陆柒捌玖拾佰仟]{1,5})");

  // A custom text is trimmed; a custom text of spaces only does not count and is unchecked.
  form.builtIn = {false, true, false, false};
  form.custom = true;
  // One full-width and one ASCII space: trimming has to take both kinds.
  form.customText = "　 "_gbk;
  // An empty minimum builds as 0, hence {0,3} below.
  form.minText = "";
  form.maxText = "3";
  DigitClassBuild build = BuildDigitClass(form);
  EXPECT_EQ(GbkToUtf8(build.digitClass), "([零○一二三四五六七八九十百千两]{0,3})");
  EXPECT_FALSE(build.form.custom);

  // The earlier build unchecked the box only in its returned form, so custom is still true here.
  // Trimming takes the ends and leaves the inner space.
  form.customText = " 甲 乙 "_gbk;
  EXPECT_EQ(GbkToUtf8(BuildDigitClass(form).digitClass),
            "([零○一二三四五六七八九十百千两|甲 乙]{0,3})");
}

TEST(DigitClassDialog, RefusesAnEmptyChoiceOrALowMaximum) {
  DigitClassForm nothing;
  nothing.custom = true;
  nothing.customText = "  ";
  // The blank custom text is unchecked first, which leaves no part at all and so gives
  // NothingChosen.
  DigitClassBuild build = BuildDigitClass(nothing);
  EXPECT_EQ(build.error, DigitClassError::NothingChosen);
  EXPECT_TRUE(build.digitClass.empty());
  EXPECT_FALSE(build.form.custom);
  EXPECT_TRUE(build.form.builtIn[0]);  // checked for the user
  EXPECT_EQ(GbkToUtf8(DigitClassErrorMessage(build.error)), "最少要有一个项目被选中！");

  // Text that is no number is refused with the same error as a maximum below 1.
  for (const char* max : {"0", "", "abc", "-3"}) {
    SCOPED_TRACE(max);
    DigitClassForm form;
    form.builtIn[0] = true;
    form.maxText = max;
    build = BuildDigitClass(form);
    EXPECT_EQ(build.error, DigitClassError::MaxTooLow);
    EXPECT_TRUE(build.digitClass.empty());
  }
  EXPECT_EQ(GbkToUtf8(DigitClassErrorMessage(DigitClassError::MaxTooLow)),
            "最大次数过低，请重置！");
  EXPECT_EQ(DigitClassErrorMessage(DigitClassError::None), "");
}

}  // namespace
}  // namespace mz
