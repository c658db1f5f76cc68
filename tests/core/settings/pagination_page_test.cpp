/*
 * Checks the pagination settings page without any window: a form is loaded with the program's
 * values and, optionally, the open novel's, edited as a user would, and compared through its
 * control states, box texts and the choice Accept returns. Expressions have two spellings, a short
 * one where X stands for the number group and * for the rest of the line, and the full pattern;
 * much of the testing is about moving between the two without losing anything. The last tests
 * write a choice to settings files and read the bytes or keys back.
 */
#include "core/settings/pagination_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/expression.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

// The mode is given in UTF-8 and converted, because the form compares GBK texts. The body line is
// not set here, so a test that needs one assigns it afterwards. Tests also use this to build a
// novel's values.
PaginationValues Program(const char* mode) {
  return {Utf8ToGbk(mode), DefaultPageExpr(), DefaultVolumeExpr(), "10000"};
}

PaginationPageForm Loaded(const char* mode) {
  PaginationPageForm form;
  form.Load(Program(mode), std::nullopt);
  return form;
}

// The controls of the expression mode without volumes; the other rows say what differs.
PaginationPageControls Direct() {
  // What is not assigned keeps the struct's initial value, so a change of those initial values
  // changes what the tests expect. The same holds for the other control sets built in this file.
  PaginationPageControls c;
  c.byExpressionChecked = true;
  c.sizeEditEnabled = false;
  c.volumesChecked = false;
  c.volumeComboEnabled = false;
  c.volumeLinkEnabled = false;
  return c;
}

TEST(PaginationPageForm, LoadFollowsTheProgramMode) {
  PaginationPageControls volumes = Direct();
  volumes.volumesChecked = true;
  volumes.volumeComboEnabled = true;
  volumes.volumeLinkEnabled = true;
  // volumesChecked and sizeEditEnabled are left at their initial values, so this row covers them
  // as well.
  PaginationPageControls bySize;
  bySize.bySizeChecked = true;
  bySize.advancedEnabled = false;
  bySize.volumesEnabled = false;
  bySize.pageComboEnabled = false;
  bySize.volumeComboEnabled = false;
  bySize.pageLinkEnabled = false;
  bySize.volumeLinkEnabled = false;
  const struct {
    const char* mode;
    PaginationPageControls controls;
  } cases[] = {{"直接分页", Direct()},
               {"支持分卷", volumes},
               {"按字数分", bySize},
               {"随便", volumes},
               {"", volumes}};
  // A mode text that is none of the three known ones has to load like 支持分卷, not fail or fall back
  // to 直接分页.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const PaginationPageForm form = Loaded(c.mode);
    EXPECT_EQ(form.controls(), c.controls);
    // The form shows the short spelling of the default pattern: the digit group has become X and
    // is held apart in pageDigits, and the closing (.*?)\n has become *.
    EXPECT_EQ(form.pageText(), "第X章[ |　]*"_gbk);
    EXPECT_EQ(form.volumeText(), "第X卷[ |　]*"_gbk);
    EXPECT_EQ(form.pageDigits(), DefaultDigitClass());
    EXPECT_EQ(form.volumeDigits(), DefaultDigitClass());
    EXPECT_EQ(form.pageSizeText(), "10000");
  }
}

TEST(PaginationPageForm, TheOpenNovelsValuesWinOverTheProgramOnes) {
  PaginationPageForm form;
  // Each value differs from the program's, so a mix-up shows. The page pattern splits into the
  // text ^第X回* and the class ([0-9]{1,3}); the size " 500abc" loads as "500", with the leading
  // blank and the trailing letters dropped.
  const PaginationValues novel{"直接分页"_gbk, "^第([0-9]{1,3})回(.*?)\\n"_gbk, "卷(.*?)\\n"_gbk,
                               " 500abc"};
  form.Load(Program("支持分卷"), novel);
  EXPECT_EQ(form.controls(), Direct());
  EXPECT_EQ(form.pageText(), "^第X回*"_gbk);
  EXPECT_EQ(form.pageDigits(), "([0-9]{1,3})");
  // A pattern without a digit group goes on with the default class.
  EXPECT_EQ(form.volumeText(), "卷*"_gbk);
  EXPECT_EQ(form.volumeDigits(), DefaultDigitClass());
  EXPECT_EQ(form.pageSizeText(), "500");
}

// The page shows the open novel's own mode, so that OK writes it back as it was.
TEST(PaginationPageForm, TheOpenNovelsModeWinsOverTheProgramOne) {
  const struct {
    const char* program;
    const char* novel;
  } cases[] = {
      {"直接分页", "支持分卷"}, {"支持分卷", "直接分页"}, {"直接分页", "按字数分"},
      {"按字数分", "支持分卷"}, {"按字数分", "直接分页"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " / " + c.novel);
    PaginationPageForm form;
    PaginationValues novel = Program(c.novel);
    // Differs from the program's "10000", so the check on the accepted size tells which of the two
    // sources was used.
    novel.pageSize = "800";
    form.Load(Program(c.program), novel);
    EXPECT_EQ(form.controls(), Loaded(c.novel).controls());
    const PaginationChoice choice = form.Accept();
    EXPECT_EQ(GbkToUtf8(choice.mode), c.novel);
    EXPECT_EQ(choice.pageSize, "800");
  }
}

TEST(PaginationPageForm, EnableRulesOfTheRadioButtonsAndCheckBoxes) {
  PaginationPageForm form = Loaded("直接分页");
  form.ToggleVolumes(true);
  PaginationPageControls expected = Direct();
  expected.volumesChecked = true;
  expected.volumeComboEnabled = true;
  expected.volumeLinkEnabled = true;
  EXPECT_EQ(form.controls(), expected);

  // The volumes box was checked before this switch. Size mode disables the controls but must not
  // forget that check, which is why the same expected set holds again after ChooseByExpression.
  form.ChooseBySize();
  const PaginationPageControls& c = form.controls();
  EXPECT_TRUE(c.bySizeChecked);
  EXPECT_FALSE(c.byExpressionChecked);
  EXPECT_TRUE(c.sizeEditEnabled);
  // One check for six flags: the OR is false just when all six controls are disabled.
  EXPECT_FALSE(c.advancedEnabled || c.volumesEnabled || c.pageComboEnabled ||
               c.volumeComboEnabled || c.pageLinkEnabled || c.volumeLinkEnabled);

  form.ChooseByExpression();
  EXPECT_EQ(form.controls(), expected);

  // With the advanced mode on, coming back from the size mode leaves both links disabled.
  form.ToggleAdvanced(true);
  form.ChooseBySize();
  form.ChooseByExpression();
  EXPECT_TRUE(form.controls().pageComboEnabled);
  EXPECT_TRUE(form.controls().volumeComboEnabled);
  EXPECT_FALSE(form.controls().pageLinkEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);

  // Two conditions meet at the volume link: it needs volumes on and the advanced mode off. Turning
  // volumes off here and the advanced mode off next therefore brings back the page link alone.
  form.ToggleVolumes(false);
  EXPECT_FALSE(form.controls().volumeComboEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);
  form.ToggleAdvanced(false);
  EXPECT_TRUE(form.controls().pageLinkEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);  // volumes are off
}

TEST(PaginationPageForm, AdvancedModeRoundTrip) {
  PaginationPageForm form = Loaded("支持分卷");
  form.SetPageDigits("([0-9]{1,4})");
  form.ToggleAdvanced(true);
  EXPECT_EQ(form.pageText(), "第([0-9]{1,4})章[ |　](.*?)\\n"_gbk);
  EXPECT_EQ(form.volumeText(), DefaultVolumeExpr());
  EXPECT_FALSE(form.controls().pageLinkEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);

  form.ToggleAdvanced(false);
  EXPECT_EQ(form.pageText(), "第X章[ |　]*"_gbk);
  EXPECT_EQ(form.volumeText(), "第X卷[ |　]*"_gbk);
  EXPECT_EQ(form.pageDigits(), "([0-9]{1,4})");  // the pattern's own class is kept
  EXPECT_EQ(form.volumeDigits(), DefaultDigitClass());
  EXPECT_TRUE(form.controls().pageLinkEnabled);
  EXPECT_TRUE(form.controls().volumeLinkEnabled);

  // A pattern typed without a group leaves the class in force.
  form.ToggleAdvanced(true);
  form.SetPageText("^Chapter (.*?)\\n");
  // This one does have a group, which replaces the default volume class. Page and volume classes
  // are independent, so the page keeps its own.
  form.SetVolumeText("^卷([一二三]{1,2})(.*?)\\n"_gbk);
  form.ToggleAdvanced(false);
  EXPECT_EQ(form.pageText(), "^Chapter[ |　]*"_gbk);
  EXPECT_EQ(form.pageDigits(), "([0-9]{1,4})");
  EXPECT_EQ(form.volumeText(), "^卷X*"_gbk);
  EXPECT_EQ(form.volumeDigits(), "([一二三]{1,2})"_gbk);

  // Picking a preset leaves the advanced mode.
  form.ToggleAdvanced(true);
  // The advanced mode is shared by both boxes: a preset for the page also turns the volume box
  // back to its short spelling.
  form.ChoosePagePreset("第X节 *"_gbk);
  EXPECT_FALSE(form.controls().advancedChecked);
  EXPECT_EQ(form.pageText(), "第X节[ |　]*"_gbk);
  EXPECT_EQ(form.volumeText(), "^卷X*"_gbk);
}

TEST(PaginationPageForm, ReloadWithTheAdvancedModeStillCheckedKeepsPatterns) {
  PaginationPageForm form = Loaded("直接分页");
  form.ToggleAdvanced(true);
  // An edit the reload must discard: afterwards the class is the default one again, though the
  // advanced check itself survives.
  form.SetPageDigits("([0-9]{1,2})");
  form.Load(Program("直接分页"), std::nullopt);
  EXPECT_TRUE(form.controls().advancedChecked);
  EXPECT_FALSE(form.controls().pageLinkEnabled);
  EXPECT_EQ(form.pageText(), DefaultPageExpr());
  EXPECT_EQ(form.pageDigits(), DefaultDigitClass());
  // The other modes uncheck it or leave it unusable.
  form.Load(Program("支持分卷"), std::nullopt);
  EXPECT_FALSE(form.controls().advancedChecked);
  EXPECT_EQ(form.pageText(), "第X章[ |　]*"_gbk);
}

// A detected pattern that has no expression of its own opens in the advanced mode, and OK
// without changes, or after leaving the advanced mode and coming back, stores it unchanged.
TEST(PaginationPageForm, APatternWithoutAnExpressionIsStoredAsItWas) {
  // The number group holds Roman numerals and a lookahead follows it. The form has to keep such a
  // pattern itself, since rebuilding it from a short text could not be relied on to give the same
  // bytes.
  const Gbk english = "(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n";
  const struct {
    const char* name;
    std::function<void(PaginationPageForm&)> edit;
  } cases[] = {
      {"unchanged", [](PaginationPageForm&) {}},
      {"advanced off", [](PaginationPageForm& f) { f.ToggleAdvanced(false); }},
      {"advanced off and on",
       [](PaginationPageForm& f) {
         f.ToggleAdvanced(false);
         f.ToggleAdvanced(true);
       }},
      {"a volume preset", [](PaginationPageForm& f) { f.ChooseVolumePreset("第X部 *"_gbk); }},
  };
  // None of the edits touches the page expression itself, so Accept must return the loaded pattern
  // whichever way the advanced mode was switched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaginationPageForm form;
    form.Load(Program("直接分页"),
              PaginationValues{"直接分页"_gbk, english, DefaultVolumeExpr(), "10000"});
    EXPECT_TRUE(form.controls().advancedChecked);
    EXPECT_FALSE(form.controls().pageLinkEnabled);
    EXPECT_EQ(form.pageText(), english);
    c.edit(form);
    EXPECT_EQ(form.Accept().pagePattern, english);
  }
}

TEST(PaginationPageForm, AcceptGivesTheModeAndThePatterns) {
  struct Case {
    const char* name;
    std::function<void(PaginationPageForm&)> edit;
    PaginationChoice choice;
  };
  // Every case starts from a fresh form in 直接分页 with the default patterns, and the expected
  // choices leave the body line at its initial value.
  const Case cases[] = {
      {"unchanged direct",
       [](PaginationPageForm&) {},
       {"直接分页"_gbk, DefaultPageExpr(), DefaultVolumeExpr(), "10000"}},
      {"volumes and a typed size",
       [](PaginationPageForm& f) {
         f.ToggleVolumes(true);
         // Typed sizes pass through Accept as they are; the trimming seen when " 500abc" is loaded
         // does not happen here.
         f.SetPageSizeText("5000x");
       },
       {"支持分卷"_gbk, DefaultPageExpr(), DefaultVolumeExpr(), "5000x"}},
      {"by size",
       [](PaginationPageForm& f) {
         // Size mode wins over the checked volumes box, and both patterns are still handed out, so
         // they are not lost while unused.
         f.ToggleVolumes(true);
         f.ChooseBySize();
       },
       {"按字数分"_gbk, DefaultPageExpr(), DefaultVolumeExpr(), "10000"}},
      {"an edited expression with its class",
       [](PaginationPageForm& f) {
         f.SetPageText("第X回 *"_gbk);
         f.SetPageDigits("([0-9]{1,3})");
       },
       {"直接分页"_gbk, "第([0-9]{1,3})回[ |　](.*?)\\n"_gbk, DefaultVolumeExpr(), "10000"}},
      {"advanced patterns as typed",
       [](PaginationPageForm& f) {
         f.ToggleAdvanced(true);
         f.SetPageText("^第(.*?)回");
         // In the advanced mode X and * are plain pattern characters, so "X*" must come out
         // unexpanded.
         f.SetVolumeText("X*");
       },
       {"直接分页"_gbk, "^第(.*?)回", "X*", "10000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaginationPageForm form = Loaded("直接分页");
    c.edit(form);
    EXPECT_EQ(form.Accept(), c.choice);
  }
}

// The novel's body line belongs to the patterns it was stored with (the rule of BodyLineChoice,
// whose cases the first-open form's test walks through): an edit of an expression makes it stale
// and OK then deletes it; a typed line and "按字数" count too.
TEST(PaginationPageForm, TheBodyLineGoesWithItsPatterns) {
  PaginationValues novel = Program("直接分页");
  novel.bodyLine = 57;
  PaginationPageForm form;
  form.Load(Program("直接分页"), novel);
  EXPECT_EQ(form.Accept().bodyLine, 57);
  EXPECT_EQ(form.Accept().Settings().bodyLine, 57);
  form.SetVolumeText("第X部 *"_gbk);
  EXPECT_EQ(form.Accept().bodyLine, 0);
  // Typed after the edit, so it counts for the new expressions. The size mode below discards even
  // a typed line.
  form.SetBodyLine(9);
  EXPECT_EQ(form.Accept().bodyLine, 9);
  form.ChooseBySize();
  EXPECT_EQ(form.Accept().bodyLine, 0);
  // Without a novel there is none.
  EXPECT_EQ(Loaded("直接分页").Accept().bodyLine, 0);
}

TEST(PaginationPageForm, ASuggestionGoesIntoTheBoxes) {
  HeadingSuggestion volumes;
  volumes.page = {"第X回 *"_gbk, false, 100};
  volumes.volume = HeadingForm{"第X部 *"_gbk, false, 3};
  volumes.bodyLine = 12;
  HeadingSuggestion pattern;
  // The true flag marks a full pattern, which goes into the box in the advanced mode. No volume
  // and no body line are set.
  pattern.page = {"(?m)^Chapter ([0-9]{1,4})(.*?)\\n"_gbk, true, 24};

  // Starts in size mode, so applying a suggestion also has to switch back to the expression mode.
  PaginationPageForm form = Loaded("按字数分");
  form.ApplySuggestion(volumes);
  PaginationPageControls c;  // 支持分卷, the expressions usable
  c.byExpressionChecked = true;
  c.sizeEditEnabled = false;
  EXPECT_EQ(form.controls(), c);
  EXPECT_EQ(form.pageText(), "第X回 *"_gbk);
  EXPECT_EQ(form.volumeText(), "第X部 *"_gbk);
  PaginationChoice choice = form.Accept();
  EXPECT_EQ(choice.mode, ModeVolumes());
  EXPECT_EQ(choice.pagePattern, volumes.page.Pattern());
  EXPECT_EQ(choice.volumePattern, volumes.volume->Pattern());
  EXPECT_EQ(choice.bodyLine, 12);

  form.ApplySuggestion(pattern);
  c = Direct();
  c.advancedChecked = true;
  c.pageLinkEnabled = false;
  EXPECT_EQ(form.controls(), c);
  choice = form.Accept();
  EXPECT_EQ(choice.mode, ModeDirect());
  EXPECT_EQ(choice.pagePattern, pattern.page.text);
  EXPECT_EQ(choice.bodyLine, 0);
}

TEST(WritePaginationChoice, WritesTheFourKeysAtOnceAndKeepsTheRest) {
  TempFolder folder;
  const std::string path =
      folder.Write("a.mzcfg", "[设定]\r\n小说名称=山海\r\n分页方式=按字数分\r\n"_gbk);
  const PaginationChoice choice{"支持分卷"_gbk, "^第(.*?)回"_gbk, DefaultVolumeExpr(), "800"};
  // The existing mode key is replaced where it stands, the novel's name is untouched, and the
  // three missing keys are appended to the section in a fixed order.
  ASSERT_TRUE(WritePaginationChoice(path, "设定"_gbk, choice));
  EXPECT_EQ(folder.Read("a.mzcfg"),
            "[设定]\r\n小说名称=山海\r\n分页方式=支持分卷\r\n页表达式=^第(.*?)回\r\n卷表达式="_gbk +
                DefaultVolumeExpr() + "\r\n分页字数=800\r\n"_gbk);

  // A new file gets the section.
  ASSERT_TRUE(WritePaginationChoice(folder.File("Config.ini"), "程序"_gbk, choice));
  EXPECT_EQ(ProgramConfig(folder.File("Config.ini")).PagePattern(), "^第(.*?)回"_gbk);

  // A failed write and a value with a line break leave the file whole.
  const std::string before = folder.Read("a.mzcfg");
  SetWriteFaultForTesting(10);
  EXPECT_FALSE(WritePaginationChoice(path, "设定"_gbk, {"直接分页"_gbk, "a", "b", "1"}));
  // The fault stays set until it is cleared. Clearing it here makes sure the next refusal comes
  // from the line break in the value, which would otherwise start a section [x] in the file.
  SetWriteFaultForTesting(std::nullopt);
  EXPECT_FALSE(WritePaginationChoice(path, "设定"_gbk, {"直接分页"_gbk, "a\r\n[x]", "b", "1"}));
  EXPECT_EQ(folder.Read("a.mzcfg"), before);
}

TEST(WritePaginationChoice, TheNovelsFileGetsItsBodyLineOrLosesIt) {
  TempFolder folder;
  const std::string path = folder.Write("a.mzcfg", "[设定]\r\n正文起始行=57\r\n"_gbk);
  // The fifth value is the body line, which replaces the stored 57.
  PaginationChoice choice{"直接分页"_gbk, DefaultPageExpr(), DefaultVolumeExpr(), "10000", 80};
  ASSERT_TRUE(WriteNovelPaginationChoice(path, choice));
  EXPECT_EQ(IniRead(path, "设定"_gbk, "正文起始行"_gbk), "80");
  EXPECT_EQ(IniRead(path, "设定"_gbk, "分页方式"_gbk), "直接分页"_gbk);
  choice.bodyLine = 0;
  ASSERT_TRUE(WriteNovelPaginationChoice(path, choice));
  // Looks for the key itself: a body line of 0 removes it and does not store "0".
  EXPECT_FALSE(IniLookup(folder.Read("a.mzcfg"), "设定"_gbk, "正文起始行"_gbk));
  // The program-wide file never gets one.
  choice.bodyLine = 80;
  // The choice carries 80, but the general writer leaves the body line out;
  // WriteNovelPaginationChoice is the one that stores it.
  ASSERT_TRUE(WritePaginationChoice(folder.File("Config.ini"), "程序"_gbk, choice));
  EXPECT_FALSE(IniLookup(folder.Read("Config.ini"), "程序"_gbk, "正文起始行"_gbk));
}

}  // namespace
}  // namespace mz
