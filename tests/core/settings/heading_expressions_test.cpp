// The heading boxes both pagination dialogs share: a stored pattern that has no expression of its
// own opens in the advanced mode, and no round trip through the boxes changes a pattern the user
// did not change.

#include "core/pagination/heading_expressions.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/config/program_config.h"
#include "core/pagination/expression.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// A detected pattern for English chapter headings: "[ \t]" is no space class of an expression.
const Gbk kEnglish = "(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n";

TEST(SurvivesExpressionRoundTrip, TellsPatternsThatHaveAnExpression) {
  const struct {
    Gbk pattern;
    bool survives;
  } cases[] = {
      {DefaultPageExpr(), true},
      {DefaultVolumeExpr(), true},
      {"^第([0-9]{1,3})回(.*?)\\n"_gbk, true},
      {"卷(.*?)\\n"_gbk, true},  // no digit group
      {"第([一二])之([一二])(.*?)\\n"_gbk, true},
      {kEnglish, false},
      {"Chapter ([0-9]{1,3})(.*?)\\n", false},         // a bare space comes back as the class
      {"^第([0-9]{1,3})回(.*?)", false},               // no line end
      {"第([0-9]{1,3})章(.*?)&换行符\\n"_gbk, false},  // the line-break word goes
      {"^X(.*?)\\n", false},                           // a letter X becomes the digit class
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.pattern));
    EXPECT_EQ(SurvivesExpressionRoundTrip(c.pattern), c.survives);
  }
}

// The boxes with the control states of a dialog in the expression mode with volumes.
struct Boxes {
  bool advanced = false;
  bool volumes = true;
  bool pageLink = true;
  bool volumeLink = true;
  bool volumeCombo = true;
  HeadingExpressions boxes;

  HeadingBoxControls controls() { return {advanced, volumes, pageLink, volumeLink, volumeCombo}; }
  void Load(std::string_view page, std::string_view volume) {
    LoadHeadingBoxes(controls(), boxes, page, volume);
  }
  void Advanced(bool checked) { ToggleAdvancedMode(controls(), boxes, checked); }
  // What OK stores.
  [[nodiscard]] Gbk Page() const { return boxes.PagePattern(advanced); }
  [[nodiscard]] Gbk Volume() const { return boxes.VolumePattern(advanced); }
};

TEST(LoadHeadingBoxes, APatternWithoutAnExpressionOpensInTheAdvancedMode) {
  const struct {
    const char* name;
    Gbk page;
    Gbk volume;
    bool advanced;
    Gbk pageText;
  } cases[] = {
      {"defaults", DefaultPageExpr(), DefaultVolumeExpr(), false, "第X章[ |　]*"_gbk},
      {"page", kEnglish, DefaultVolumeExpr(), true, kEnglish},
      {"volume", DefaultPageExpr(), "(?m)^Book[ \\t]+(.*?)\\n", true, DefaultPageExpr()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes b;
    b.Load(c.page, c.volume);
    EXPECT_EQ(b.advanced, c.advanced);
    EXPECT_EQ(b.pageLink, !c.advanced);
    EXPECT_EQ(b.volumeLink, !c.advanced);
    EXPECT_EQ(b.boxes.pageText(), c.pageText);
    EXPECT_EQ(b.Page(), c.page);
    EXPECT_EQ(b.Volume(), c.volume);
  }
}

// Every way through the boxes that leaves a box as it was shown gives its stored pattern back,
// for patterns with and without an expression of their own.
TEST(HeadingExpressions, AnUnchangedBoxKeepsItsStoredPattern) {
  const struct {
    const char* name;
    std::function<void(Boxes&)> steps;
  } journeys[] = {
      {"loaded", [](Boxes&) {}},
      {"advanced off", [](Boxes& b) { b.Advanced(false); }},
      {"advanced off and on",
       [](Boxes& b) {
         b.Advanced(false);
         b.Advanced(true);
       }},
      {"off, on, off",
       [](Boxes& b) {
         b.Advanced(false);
         b.Advanced(true);
         b.Advanced(false);
       }},
      {"a preset in the other box",
       [](Boxes& b) {
         b.Advanced(false);
         b.boxes.SetVolumeText("第X部 *"_gbk);
         b.Advanced(false);  // a preset leaves the advanced mode, which turns both boxes again
       }},
      {"edited and typed back",
       [](Boxes& b) {
         b.Advanced(false);
         const Gbk shown = b.boxes.pageText();
         b.boxes.SetPageText("第X回 *"_gbk);
         b.boxes.SetPageText(shown);
       }},
      {"shown as expressions, then advanced",
       [](Boxes& b) {
         b.boxes.ShowPatterns(b.Page(), b.Volume());
         b.advanced = false;
         b.Advanced(true);
       }},
  };
  for (const Gbk& pattern : {DefaultPageExpr(), "^第([0-9]{1,3})回(.*?)\\n"_gbk, kEnglish,
                             "第([0-9]{1,3})章(.*?)&换行符\\n"_gbk}) {
    for (const auto& journey : journeys) {
      SCOPED_TRACE(GbkToUtf8(pattern) + " / " + journey.name);
      Boxes b;
      b.Load(pattern, DefaultVolumeExpr());
      journey.steps(b);
      EXPECT_EQ(GbkToUtf8(b.Page()), GbkToUtf8(pattern));
      if (b.advanced) {
        EXPECT_EQ(GbkToUtf8(b.boxes.pageText()), GbkToUtf8(pattern));
      }
    }
  }
}

TEST(HeadingExpressions, AChangedBoxGivesThePatternOfWhatItShows) {
  Boxes b;
  b.Load(kEnglish, DefaultVolumeExpr());
  b.Advanced(false);
  const Gbk shown = b.boxes.pageText();
  // Another digit class is a change.
  b.boxes.SetPageDigits("([0-9]{1,3})");
  EXPECT_EQ(b.Page(), ExpressionToPattern(shown, "([0-9]{1,3})"));
  // So is another text, also in the advanced mode.
  b.boxes.SetPageText("Chapter X *");
  EXPECT_EQ(b.Page(), ExpressionToPattern("Chapter X *", "([0-9]{1,3})"));
  b.Advanced(true);
  b.boxes.SetPageText("^CHAPTER (.*?)\\n");
  EXPECT_EQ(b.Page(), "^CHAPTER (.*?)\\n");
  b.Advanced(false);
  EXPECT_EQ(b.Page(), ExpressionToPattern(b.boxes.pageText(), b.boxes.pageDigits()));
}

}  // namespace
}  // namespace mz
