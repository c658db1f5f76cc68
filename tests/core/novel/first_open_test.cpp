/*
 * Follows the settings of a newly opened novel from the program's defaults to the novel's own ini
 * file. A FirstOpenForm starts from FirstOpenDefaults, takes toggles, typed texts, presets or a
 * HeadingSuggestion, and Accept turns its state into the FirstOpenChoice that WriteFirstOpenChoice
 * stores. The heading boxes use one of two notations: an expression such as 第X章, whose X stands
 * for a digit class kept beside it, or the full pattern in advanced mode. Switching the mode
 * converts the boxes, while Accept yields patterns in either mode. Size, volume and advanced mode
 * act on the same controls, so many tests are about the order of toggles.
 */
#include "core/novel/first_open.h"

#include <gtest/gtest.h>

#include "core/config/ini.h"
#include "core/config/novel_config.h"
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

// The volume pattern comes before the page pattern in this struct. Both are plain texts, so
// swapping them would compile.
FirstOpenDefaults BuiltInDefaults(const Gbk& mode) {
  return {mode, DefaultVolumeExpr(), DefaultPageExpr(), "10000"};
}

TEST(FirstOpenForm, StartsFromTheProgramModeWithExpressions) {
  struct Case {
    const char* mode;  // UTF-8
    FirstOpenControls controls;
  };
  FirstOpenControls direct;  // the defaults of the struct are the direct mode
  FirstOpenControls volumes = direct;
  volumes.volumeComboEnabled = true;
  volumes.volumeLinkEnabled = true;
  volumes.volumeChecked = true;
  // Size mode turns off whatever deals with headings and opens only the size box.
  FirstOpenControls bySize = direct;
  bySize.pageComboEnabled = false;
  bySize.pageLinkEnabled = false;
  bySize.volumeCheckEnabled = false;
  bySize.advancedCheckEnabled = false;
  bySize.sizeChecked = true;
  bySize.sizeEditEnabled = true;
  // A mode text that is unknown or empty falls back to the direct mode.
  const Case cases[] = {{"直接分页", direct},
                        {"支持分卷", volumes},
                        {"按字数分", bySize},
                        {"随便", direct},
                        {"", direct}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const FirstOpenForm form("山海"_gbk, BuiltInDefaults(Utf8ToGbk(c.mode)));
    EXPECT_EQ(form.controls(), c.controls);
    EXPECT_EQ(form.novelName(), "山海"_gbk);
    // The default pattern is shown with X for its digit group and * for its tail (.*?)\n, and the
    // class itself goes into pageDigits. The boxes are filled in size mode too, ready for when it
    // is unchecked.
    EXPECT_EQ(form.pageText(), "第X章[ |　]*"_gbk);
    EXPECT_EQ(form.volumeText(), "第X卷[ |　]*"_gbk);
    EXPECT_EQ(form.pageDigits(), DefaultDigitClass());
    EXPECT_EQ(form.volumeDigits(), DefaultDigitClass());
    EXPECT_EQ(form.pageSizeText(), "10000");
  }
}

// The mode that OK writes follows from the form's state, not from the stored text, so 乱写 is
// replaced by 直接分页. The patterns are turned into expressions for the boxes and back again by
// Accept, and have to survive that unchanged, in size mode as well.
TEST(FirstOpenForm, OkWithoutChangesWritesTheModeAndTheDefaultPatterns) {
  const struct {
    const char* programMode;
    const char* written;
  } cases[] = {{"直接分页", "直接分页"},
               {"支持分卷", "支持分卷"},
               {"按字数分", "按字数分"},
               {"乱写", "直接分页"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.programMode);
    const FirstOpenChoice choice =
        FirstOpenForm("书"_gbk, BuiltInDefaults(Utf8ToGbk(c.programMode))).Accept();
    EXPECT_EQ(choice.mode, Utf8ToGbk(c.written));
    EXPECT_EQ(choice.novelName, "书"_gbk);
    EXPECT_EQ(choice.pagePattern, DefaultPageExpr());
    EXPECT_EQ(choice.volumePattern, DefaultVolumeExpr());
    EXPECT_EQ(choice.pageSize, "10000");
  }
}

// Leading digits count and the rest is dropped, so 5000abc gives 5000. A text without a number
// gives 0, which is shown as it is and not replaced by the default size.
TEST(FirstOpenForm, PageSizeIsTheIntegerValueOfTheStoredText) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {{"10000", "10000"}, {"5000abc", "5000"}, {"abc", "0"}, {"", "0"}, {" 42", "42"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const FirstOpenForm form("", {ModeBySize(), DefaultVolumeExpr(), DefaultPageExpr(), c.stored});
    EXPECT_EQ(form.pageSizeText(), c.shown);
  }
}

TEST(FirstOpenForm, SizeModeToggleDisablesAndRestoresThePaginationControls) {
  FirstOpenForm form("", BuiltInDefaults(ModeDirect()));
  // A copy, since the form's own controls change below and the last comparison needs the state
  // from before.
  const FirstOpenControls start = form.controls();

  form.ToggleSizeMode(true);
  FirstOpenControls size = start;
  size.sizeChecked = true;
  size.sizeEditEnabled = true;
  size.pageComboEnabled = false;
  size.pageLinkEnabled = false;
  size.volumeComboEnabled = false;
  size.volumeLinkEnabled = false;
  size.advancedCheckEnabled = false;
  size.volumeCheckEnabled = false;
  // Comparing the whole struct also catches a control that changed when it should not have.
  EXPECT_EQ(form.controls(), size);
  EXPECT_EQ(form.Accept().mode, ModeBySize());

  form.ToggleSizeMode(false);
  EXPECT_EQ(form.controls(), start);
  EXPECT_EQ(form.Accept().mode, ModeDirect());
}

// Leaving size mode cannot simply enable everything. What comes back depends on the volume check
// and the advanced check, and both were set before size mode came on.
TEST(FirstOpenForm, LeavingSizeModeRunsTheVolumeToggleAndHonoursAdvancedMode) {
  FirstOpenForm form("", BuiltInDefaults(ModeVolumes()));
  form.UpdateAdvancedMode(true);
  form.ToggleSizeMode(true);
  form.ToggleSizeMode(false);
  // Volumes are still checked, so the volume box comes back; with "高级模式" the links stay off.
  EXPECT_TRUE(form.controls().volumeChecked);
  EXPECT_TRUE(form.controls().volumeComboEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);
  EXPECT_FALSE(form.controls().pageLinkEnabled);
  EXPECT_TRUE(form.controls().pageComboEnabled);
}

// The volume box follows the volume check alone, while the volume link also needs advanced mode to
// be off.
TEST(FirstOpenForm, VolumeToggle) {
  FirstOpenForm form("", BuiltInDefaults(ModeDirect()));
  form.ToggleVolumes(true);
  EXPECT_TRUE(form.controls().volumeComboEnabled);
  EXPECT_TRUE(form.controls().volumeLinkEnabled);
  EXPECT_EQ(form.Accept().mode, ModeVolumes());
  form.UpdateAdvancedMode(true);
  // Off and on again, so that the volume toggle itself has to work out the link's state with
  // advanced mode in force.
  form.ToggleVolumes(false);
  form.ToggleVolumes(true);
  EXPECT_TRUE(form.controls().volumeComboEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);  // gray while "高级模式" is checked
  form.ToggleVolumes(false);
  EXPECT_FALSE(form.controls().volumeComboEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);
  EXPECT_EQ(form.Accept().mode, ModeDirect());
}

TEST(FirstOpenForm, AdvancedModeShowsPatternsAndStoresTypedPatternsAsTheyAre) {
  FirstOpenForm form("", BuiltInDefaults(ModeVolumes()));
  form.UpdateAdvancedMode(true);
  EXPECT_EQ(form.pageText(), DefaultPageExpr());
  EXPECT_EQ(form.volumeText(), DefaultVolumeExpr());
  EXPECT_FALSE(form.controls().pageLinkEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);

  const Gbk typedPage = "^第([0-9]{1,4})回 (.*?)\\n"_gbk;
  // This text has a literal X. In an expression it would be replaced by the digit class, but a
  // pattern typed in advanced mode has to reach the choice with its X.
  const Gbk typedVolume = "卷(X)"_gbk;
  form.SetPageText(typedPage);
  form.SetVolumeText(typedVolume);
  const FirstOpenChoice choice = form.Accept();
  EXPECT_EQ(choice.pagePattern, typedPage);
  EXPECT_EQ(choice.volumePattern, typedVolume);
}

// On leaving, the digit group is cut out of the pattern: ([0-9]{1,4}) goes to pageDigits and X
// takes its place in the box. Accept puts it back, so the written pattern equals the typed one.
// Falling back to the default class would change which headings match.
TEST(FirstOpenForm, LeavingAdvancedModeKeepsTheDigitClassOfATypedPattern) {
  FirstOpenForm form("", BuiltInDefaults(ModeVolumes()));
  form.UpdateAdvancedMode(true);
  form.SetPageText("第([0-9]{1,4})回[ |　](.*?)\\n"_gbk);
  form.UpdateAdvancedMode(false);
  EXPECT_EQ(form.pageText(), "第X回[ |　]*"_gbk);
  EXPECT_EQ(form.pageDigits(), "([0-9]{1,4})");
  EXPECT_EQ(form.volumeText(), "第X卷[ |　]*"_gbk);
  EXPECT_EQ(form.volumeDigits(), DefaultDigitClass());
  EXPECT_TRUE(form.controls().pageLinkEnabled);
  EXPECT_TRUE(form.controls().volumeLinkEnabled);
  EXPECT_EQ(form.Accept().pagePattern, "第([0-9]{1,4})回[ |　](.*?)\\n"_gbk);
}

// Direct mode leaves the volumes unchecked, so of the two links only the one for pages may come
// back.
TEST(FirstOpenForm, LeavingAdvancedModeWithoutVolumesKeepsTheVolumeLinkOff) {
  FirstOpenForm form("", BuiltInDefaults(ModeDirect()));
  form.UpdateAdvancedMode(true);
  form.UpdateAdvancedMode(false);
  EXPECT_TRUE(form.controls().pageLinkEnabled);
  EXPECT_FALSE(form.controls().volumeLinkEnabled);
}

TEST(FirstOpenForm, APresetShowsAsAnExpressionAndKeepsTheDigitClassInForce) {
  FirstOpenForm form("", BuiltInDefaults(ModeVolumes()));
  // Two different classes show that page and volume digits are kept apart, and that a preset
  // replaces the text of its box but not the class.
  form.SetPageDigits("([0-9]{1,3})");
  form.SetVolumeDigits("([一二三]{1,2})"_gbk);
  // Presets are picked by index and their texts are expected below, so a change in the order of
  // the preset lists breaks these tests.
  form.ChoosePagePreset(FirstOpenPagePresets()[1]);
  EXPECT_EQ(form.pageText(), "第X节[ |　]*"_gbk);
  EXPECT_EQ(form.pageDigits(), "([0-9]{1,3})");
  EXPECT_EQ(form.volumeDigits(), "([一二三]{1,2})"_gbk);
  const FirstOpenChoice choice = form.Accept();
  EXPECT_EQ(choice.pagePattern, "第([0-9]{1,3})节[ |　](.*?)\\n"_gbk);
  EXPECT_EQ(choice.volumePattern, "第([一二三]{1,2})卷[ |　](.*?)\\n"_gbk);
}

// Both boxes share one notation. Choosing a preset for the volume therefore ends advanced mode for
// the page box too, whose pattern turns back into an expression.
TEST(FirstOpenForm, APresetLeavesAdvancedMode) {
  FirstOpenForm form("", BuiltInDefaults(ModeVolumes()));
  form.UpdateAdvancedMode(true);
  form.ChooseVolumePreset(FirstOpenVolumePresets()[2]);
  EXPECT_FALSE(form.controls().advancedChecked);
  EXPECT_TRUE(form.controls().volumeLinkEnabled);
  EXPECT_EQ(form.volumeText(), "第X集[ |　]*"_gbk);
  EXPECT_EQ(form.pageText(), "第X章[ |　]*"_gbk);  // the page pattern back to its expression
  EXPECT_EQ(form.Accept().volumePattern,
            "第([0-9|零○一二三四五六七八九十百千两]{1,10})集[ |　](.*?)\\n"_gbk);
}

TEST(FirstOpenForm, APatternWithoutDigitGroupGetsTheDefaultClass) {
  // An empty class would make the "X" of a later preset vanish from the pattern.
  FirstOpenForm form("", {ModeDirect(), "卷(.*?)\\n"_gbk, "回(.*?)\\n"_gbk, "10000"});
  // There is no digit group to cut out here, so only the tail changes, from (.*?)\n to *.
  EXPECT_EQ(form.pageText(), "回*"_gbk);
  EXPECT_EQ(form.pageDigits(), DefaultDigitClass());
  form.ChoosePagePreset(FirstOpenPagePresets()[0]);
  EXPECT_EQ(form.Accept().pagePattern, DefaultPageExpr());
}

// A pattern that has no expression of its own, from the program defaults or found in the novel,
// opens in "高级模式" and comes back unchanged from every change between the modes.
TEST(FirstOpenForm, APatternWithoutAnExpressionSurvivesTheModes) {
  // The inline flags and the lookahead cannot be written in the X notation, so this text has to be
  // carried along as a pattern.
  const Gbk english = "(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n";
  HeadingSuggestion found;
  // The flag tells the notation of the text: true for a finished pattern, false for an expression
  // whose X still needs a digit class.
  found.page = {english, true, 24};
  HeadingSuggestion chapters;
  chapters.page = {"第X回 *"_gbk, false, 100};
  const struct {
    const char* name;
    Gbk pagePattern, volumePattern;       // the program defaults
    const HeadingSuggestion* suggestion;  // found in the novel, if any
    Gbk page, volume;                     // what OK writes after leaving 高级模式
  } cases[] = {
      {"found", DefaultPageExpr(), DefaultVolumeExpr(), &found, english, DefaultVolumeExpr()},
      {"default page", english, DefaultVolumeExpr(), nullptr, english, DefaultVolumeExpr()},
      {"default volume, found chapters", DefaultPageExpr(), english, &chapters,
       ExpressionToPattern("第X回 *"_gbk, DefaultDigitClass()), english},
  };
  // The same two patterns are expected at each stage: as the form opens in advanced mode, after
  // leaving it, and as box texts after entering it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults take the volume pattern first, the reverse of the order in the table above.
    FirstOpenForm form("书"_gbk, {ModeDirect(), c.volumePattern, c.pagePattern, "10000"});
    if (c.suggestion != nullptr) form.ApplySuggestion(*c.suggestion);
    if (form.controls().advancedChecked) {
      EXPECT_EQ(form.Accept().pagePattern, c.page);
      EXPECT_EQ(form.Accept().volumePattern, c.volume);
      form.UpdateAdvancedMode(false);
    }
    EXPECT_EQ(form.Accept().pagePattern, c.page);
    EXPECT_EQ(form.Accept().volumePattern, c.volume);
    form.UpdateAdvancedMode(true);
    EXPECT_EQ(form.pageText(), c.page);
    EXPECT_EQ(form.volumeText(), c.volume);
  }
}

// The typed name and size replace those the form was opened with, 旧名 and 10000.
TEST(FirstOpenForm, TypedValuesReachTheChoice) {
  FirstOpenForm form("旧名"_gbk, BuiltInDefaults(ModeBySize()));
  form.SetNovelName("新名"_gbk);
  form.SetPageSizeText("5000");
  const FirstOpenChoice choice = form.Accept();
  EXPECT_EQ(choice.novelName, "新名"_gbk);
  EXPECT_EQ(choice.pageSize, "5000");
  EXPECT_EQ(choice.mode, ModeBySize());
}

// ApplySuggestion overrides the program's defaults for both boxes, the volume check and the
// advanced check. Size mode is the exception and stays on.
TEST(FirstOpenForm, AFoundSuggestionGoesIntoTheBoxes) {
  HeadingSuggestion chapters;
  chapters.page = {"第X回 *"_gbk, false, 100};
  HeadingSuggestion withVolumes = chapters;
  // The volume is optional. Where it is not set, as in chapters, the volume check has to go off
  // even if the program's mode had it on.
  withVolumes.volume = HeadingForm{"第X部 *"_gbk, false, 3};
  withVolumes.bodyLine = 12;  // a contents list before a preface
  HeadingSuggestion pattern;
  pattern.page = {"(?m)^Chapter ([0-9]{1,4})(.*?)\\n"_gbk, true, 24};
  // A page heading found as a pattern brings advanced mode, which shows both boxes as patterns, so
  // the untouched volume default is expected in its expanded form.
  const Gbk volumePattern = ExpressionToPattern("第X卷[ |　]*"_gbk, DefaultDigitClass());
  struct Case {
    const char* name;
    const char* programMode;
    const HeadingSuggestion* suggestion;
    Gbk page, volume;
    bool volumes, advanced;
    const char* mode;  // what OK writes
  } cases[] = {
      {"expression", "直接分页", &chapters, "第X回 *"_gbk, "第X卷[ |　]*"_gbk, false, false,
       "直接分页"},
      // A program default of volumes does not stay when the novel has none.
      {"no volumes found", "支持分卷", &chapters, "第X回 *"_gbk, "第X卷[ |　]*"_gbk, false, false,
       "直接分页"},
      {"volumes", "直接分页", &withVolumes, "第X回 *"_gbk, "第X部 *"_gbk, true, false, "支持分卷"},
      {"pattern", "直接分页", &pattern, pattern.page.text, volumePattern, false, true, "直接分页"},
      // Size mode stays as the program has it; the boxes are ready for when it is unchecked.
      {"size mode", "按字数分", &withVolumes, "第X回 *"_gbk, "第X部 *"_gbk, true, false,
       "按字数分"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstOpenForm form("书"_gbk, BuiltInDefaults(Utf8ToGbk(c.programMode)));
    form.ApplySuggestion(*c.suggestion);
    EXPECT_EQ(form.pageText(), c.page);
    EXPECT_EQ(form.volumeText(), c.volume);
    EXPECT_EQ(form.controls().volumeChecked, c.volumes);
    EXPECT_EQ(form.controls().advancedChecked, c.advanced);
    // Taken from the program's mode, because a suggestion never switches size mode in these cases.
    const bool bySize = std::string_view(c.programMode) == "按字数分";
    // A check can be set while its controls stay gray: volumes found in size mode give
    // volumeChecked true, but the box and the link are enabled only once size mode is off.
    EXPECT_EQ(form.controls().volumeComboEnabled, c.volumes && !bySize);
    EXPECT_EQ(form.controls().pageLinkEnabled, !c.advanced && !bySize);
    EXPECT_EQ(form.controls().volumeLinkEnabled, c.volumes && !c.advanced && !bySize);
    const FirstOpenChoice choice = form.Accept();
    EXPECT_EQ(GbkToUtf8(choice.mode), c.mode);
    EXPECT_EQ(choice.pagePattern, c.suggestion->page.Pattern());
    if (c.suggestion->volume) {
      EXPECT_EQ(choice.volumePattern, c.suggestion->volume->Pattern());
    }
    EXPECT_EQ(form.bodyLine(), c.suggestion->bodyLine);
    EXPECT_EQ(choice.bodyLine, bySize ? 0 : c.suggestion->bodyLine);
  }
}

// Nothing has been stored at first, so the built-in values come back. The setters then put a mode
// and a size into the file, and the second read has to return those.
TEST(FirstOpenDefaults, ComeFromTheProgramSectionWithBuiltInDefaults) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  FirstOpenDefaults d = ReadFirstOpenDefaults(config);
  EXPECT_EQ(d.mode, ModeDirect());
  EXPECT_EQ(d.pagePattern, DefaultPageExpr());
  EXPECT_EQ(d.volumePattern, DefaultVolumeExpr());
  EXPECT_EQ(d.pageSize, "10000");
  ASSERT_TRUE(config.SetPaginationMode(ModeBySize()));
  ASSERT_TRUE(config.SetPageSize("8000"));
  // Read anew, since d still holds the values from before the setters ran.
  d = ReadFirstOpenDefaults(config);
  EXPECT_EQ(d.mode, ModeBySize());
  EXPECT_EQ(d.pageSize, "8000");
}

// GoogleTest builds a new fixture for each test, so the tests can share the file name a.mzcfg,
// each with its own folder_.
class WriteFirstOpenChoiceTest : public ::testing::Test {
 protected:
  // A write fault set in one test would otherwise stay in force for the next. TearDown also runs
  // after a failed ASSERT, so the reset is not skipped.
  void TearDown() override { SetWriteFaultForTesting(std::nullopt); }
  TempFolder folder_;
  // The order is name, mode, volume pattern, page pattern, page size, with the volume again before
  // the page.
  const FirstOpenChoice choice_{"山海"_gbk, "支持分卷"_gbk, DefaultVolumeExpr(), DefaultPageExpr(),
                                "5000"};
};

// The five values all differ, so two keys that traded places would be noticed. The key names are
// spelled out, so renaming one in the code fails here.
TEST_F(WriteFirstOpenChoiceTest, WritesTheFiveKeysOfANewFile) {
  const std::string path = folder_.File("a.mzcfg");
  ASSERT_TRUE(WriteFirstOpenChoice(path, choice_));
  const Gbk section = "设定"_gbk;
  EXPECT_EQ(IniRead(path, section, "小说名称"_gbk), "山海"_gbk);
  EXPECT_EQ(IniRead(path, section, "分页方式"_gbk), "支持分卷"_gbk);
  EXPECT_EQ(IniRead(path, section, "卷表达式"_gbk), DefaultVolumeExpr());
  EXPECT_EQ(IniRead(path, section, "页表达式"_gbk), DefaultPageExpr());
  EXPECT_EQ(IniRead(path, section, "分页字数"_gbk), "5000");
}

TEST_F(WriteFirstOpenChoiceTest, TheBodyLineIsWrittenOrDeleted) {
  const std::string path = folder_.File("a.mzcfg");
  FirstOpenChoice choice = choice_;
  choice.bodyLine = 57;
  ASSERT_TRUE(WriteFirstOpenChoice(path, choice));
  EXPECT_EQ(IniRead(path, "设定"_gbk, "正文起始行"_gbk), "57");
  EXPECT_EQ(NovelConfig(path).BodyLine(), "57");
  // The file already holds 57 from the first write. Zero therefore has to remove the key, because
  // merely not writing it would leave the old line in force.
  choice.bodyLine = 0;
  ASSERT_TRUE(WriteFirstOpenChoice(path, choice));
  // Asks whether the key exists at all; a key with an empty value would not pass.
  EXPECT_FALSE(IniLookup(folder_.Read("a.mzcfg"), "设定"_gbk, "正文起始行"_gbk));
}

// The old bytes have to remain the unchanged beginning of the file, so bookmarks survive and the
// new section goes after them.
TEST_F(WriteFirstOpenChoiceTest, KeepsTheOtherLinesOfAnExistingFile) {
  const Gbk old = "[书签]\r\n书签1=12\r\n"_gbk;
  const std::string path = folder_.Write("a.mzcfg", old);
  ASSERT_TRUE(WriteFirstOpenChoice(path, choice_));
  const Gbk now = folder_.Read("a.mzcfg");
  EXPECT_EQ(now.substr(0, old.size()), old);
  EXPECT_EQ(IniRead(path, "设定"_gbk, "分页字数"_gbk), "5000");
}

TEST_F(WriteFirstOpenChoiceTest, ANameWithALineBreakIsRefused) {
  const std::string path = folder_.File("a.mzcfg");
  FirstOpenChoice choice = choice_;
  // A value in an ini file ends with its line. Written as it stands, this name would be cut to 山
  // and the rest would become a section 书签 with a key of its own. The whole choice is refused, and
  // not even an empty file appears.
  choice.novelName = "山\n[书签]\n书签1=00001"_gbk;
  const FileResult result = WriteFirstOpenChoice(path, choice);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.code, kLineBreakRefused);
  EXPECT_FALSE(FileExists(path));
}

TEST_F(WriteFirstOpenChoiceTest, AFailedWriteLeavesNoKeyBehind) {
  const std::string path = folder_.File("a.mzcfg");
  // The fault has to be set before the write it should hit. The keys are stored together or not at
  // all: as the file did not exist before, it must not exist after the failure, or the novel would
  // be left with only some of its settings.
  SetWriteFaultForTesting(10);
  const FileResult result = WriteFirstOpenChoice(path, choice_);
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.error.empty());
  // The injected failure is reported in words for the user, here as a lack of disk space.
  EXPECT_EQ(FailureReason(result), "磁盘空间不足");
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace mz
