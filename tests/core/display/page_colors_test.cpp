#include "core/display/page_colors.h"

#include <gtest/gtest.h>

#include <random>

#include "core/display/colors.h"
#include "core/display/welcome_page.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

TEST(PageColors, ContrastRatioOfKnownPairs) {
  const struct {
    const char* a;
    const char* b;
    double ratio;
  } cases[] = {
      {"#000000", "#FFFFFF", 21.0}, {"#FFFFFF", "#000000", 21.0}, {"#777777", "#777777", 1.0},
      {"#767676", "#FFFFFF", 4.54},  // the grey that just passes on white
      {"#FF0000", "#FFFFFF", 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " on " + c.b);
    EXPECT_NEAR(ContrastRatio(WebTextToColor(c.a), WebTextToColor(c.b)), c.ratio, 0.01);
  }
}

// Body text, links and the contents page's cells are readable in the colours the reader ships
// and in a dark pair a user picks.
TEST(PageColors, TheShippedAndADarkPairAreReadableEverywhere) {
  const struct {
    const char* name;
    int text;
    int back;
  } cases[] = {
      {"default day colours", DisplayStyle{}.fontColor, DisplayStyle{}.backColor},
      {"night palette", kNightFontColor, kNightBackColor},
      {"a user's dark pair", WebTextToColor("#C0C0C0"), WebTextToColor("#202020")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PageColors colors = PageColorsFor(c.text, c.back);
    EXPECT_EQ(colors.text, c.text);
    EXPECT_EQ(colors.back, c.back);
    EXPECT_GE(ContrastRatio(colors.text, colors.back), kReadableContrast);
    EXPECT_GE(ContrastRatio(colors.link, colors.back), kReadableContrast);
    EXPECT_GE(ContrastRatio(colors.link, colors.cell), kReadableContrast);
    EXPECT_GE(ContrastRatio(colors.text, colors.cell), kReadableContrast);
    EXPECT_GE(ContrastRatio(colors.hover, colors.back), kReadableContrast);
    EXPECT_NE(colors.cell, colors.back);  // the section rows still stand out
    // Readable text keeps its colour in links.
    EXPECT_EQ(colors.link, colors.text);
  }
}

// Whatever the user picks, links are readable and stay as close to the text colour as that
// allows: the old black links on a black background are gone.
TEST(PageColors, LinksAreReadableOnAnyBackground) {
  const struct {
    const char* text;
    const char* back;
    const char* link;
  } cases[] = {
      {"#000000", "#202020", "#878787"},  // the old black links on a dark page
      {"#808080", "#FFFFFF", "#767676"},  // too light on white: darkened just enough
      {"#FF0000", "#FF0000", "#370000"},  // invisible: to the darker side, far enough
      {"#C0C0C0", "#202020", "#C0C0C0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + c.back);
    const PageColors colors = PageColorsFor(WebTextToColor(c.text), WebTextToColor(c.back));
    EXPECT_EQ(ColorToWebText(colors.link), c.link);
  }
  std::mt19937 random(21);
  for (int i = 0; i < 2000; ++i) {
    const int text = static_cast<int>(random() & 0xFFFFFF);
    const int back = static_cast<int>(random() & 0xFFFFFF);
    const PageColors colors = PageColorsFor(text, back);
    SCOPED_TRACE(ColorToWebText(text) + " on " + ColorToWebText(back));
    ASSERT_GE(ContrastRatio(colors.link, colors.back), kReadableContrast);
    ASSERT_GE(ContrastRatio(colors.link, colors.cell), kReadableContrast);
    ASSERT_GE(ContrastRatio(colors.hover, colors.back), kReadableContrast);
  }
}

TEST(PageColors, NightModeTakesThePaletteAndDropsThePicture) {
  DisplayStyle day;
  day.fontSize = 20;
  day.backImage = "/纸.png"_gbk;
  EXPECT_EQ(StyleInForce(day, false, NightColors{}), day);
  const DisplayStyle night = StyleInForce(day, true, NightColors{0x00FF00, 0x000010});
  EXPECT_EQ(night.fontColor, 0x00FF00);
  EXPECT_EQ(night.backColor, 0x000010);
  EXPECT_EQ(night.backImage, "");
  EXPECT_EQ(night.fontSize, 20);

  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_EQ(StyleInForce(day, config), day);
  ASSERT_TRUE(config.SetNightMode(true));
  ASSERT_TRUE(config.SetNightPalette({0x00FF00, 0x000010}));
  EXPECT_EQ(StyleInForce(day, config), night);
}

TEST(PageColors, WelcomePageFollowsTheColours) {
  const PageColors night = PageColorsFor(kNightFontColor, kNightBackColor);
  const Gbk html = WelcomePageHtml(night);
  for (const Gbk& part : {"background:#1E1E1E;color:#BDB7AB;"_gbk, "color-scheme:dark"_gbk,
                          "h1{font-size:22px;color:#BDB7AB}"_gbk,
                          "<h1 id=\"welcome\">欢迎使用墨舟TXT小说阅读器</h1>"_gbk}) {
    EXPECT_NE(html.find(part), std::string::npos) << GbkToUtf8(part);
  }
  EXPECT_NE(WelcomePageHtml(PageColorsFor(0, 16641761)).find("color-scheme:light"),
            std::string::npos);
}

// A page of the product site that cannot be loaded: a short page in Chinese in the same colours,
// naming the page and its address as text.
TEST(PageColors, UnreachablePageNamesThePageAsText) {
  const Gbk html = UnreachablePageHtml(PageColorsFor(kNightFontColor, kNightBackColor),
                                       "问题建议提交"_gbk, "http://a.example/x?b=<i>&c");
  for (const Gbk& part : {"background:#1E1E1E;color:#BDB7AB;"_gbk,
                          "<h1 id=\"unreachable\">无法打开“问题建议提交”</h1>"_gbk,
                          "<p>http://a.example/x?b=&lt;i&gt;&amp;c</p>"_gbk}) {
    EXPECT_NE(html.find(part), std::string::npos) << GbkToUtf8(part);
  }
  EXPECT_EQ(html.find("<i>"), std::string::npos);
}

}  // namespace
}  // namespace mz
