/*
 * Checks the text made for the reading page's style sheet and scroll script, then the files and
 * stored settings that carry them. The first tests work on strings alone, holding StyleSheetText
 * and ScrollScriptText against expected text or single lines of it. The later ones start from a
 * fresh home folder, write through BuildStyleSheetFiles, SaveScrollSpeed or WriteStyleFiles, and
 * read back the files. Where the style is also stored, LoadDisplayStyle must return what was
 * saved.
 */
#include "core/display/style_sheet.h"

#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/text/encoding.h"
#include "temp_home.h"

namespace mz {
namespace {

using namespace mz::literals;

// The sheet is compared byte for byte, so the CR LF ends and the tab after the empty url() count
// too. A change to the generated sheet has to be made here as well.
constexpr std::string_view kDefaultCss =
    "body,tr,td {\r\n"
    "\tfont-family: \"WenQuanYi Micro Hei\";\r\n"
    "\tfont-size: 16px;\r\n"
    "\tline-height: 1.5;\r\n"
    "\tfont-weight: normal;\r\n"
    "\tcolor: #000000;\r\n"
    "}\r\n"
    "body{\r\n"
    "\tbackground-color: #E1EEFD;\r\n"
    "\tbackground-repeat: no-repeat;\r\n"
    "\tbackground-image: url();\t\r\n"
    "\tbackground-attachment: fixed;\r\n"
    "}\r\n"
    // Every other part of the page follows the two colours.
    "html {\r\n"
    "\tcolor-scheme: light;\r\n"
    "}\r\n"
    "html body a:link, html body a:visited, html body a:active {\r\n"
    "\tcolor: #000000;\r\n"
    "}\r\n"
    "html body a:hover {\r\n"
    "\tcolor: #D90000;\r\n"
    "}\r\n"
    "html body td[bgcolor] {\r\n"
    "\tbackground-color: #CFDBE9;\r\n"
    "}\r\n"
    "html body #BookName, html body #BookContent {\r\n"
    "\toverflow-wrap: break-word;\r\n"
    "\tword-wrap: break-word;\r\n"
    "}\r\n";

// The whole script with only the speed filled in. Each timer tick scrolls by one pixel; when the
// page no longer follows the counter, atend stops the timer and waits speed*innerHeight/2
// milliseconds before asking for the next page. At speed 150 in a window 600 pixels high that is
// 45000 ms.
Gbk Script(std::string_view speed) {
  return "var currentpos,timer=null,waiting=null,speed=" + Gbk(speed) +
         "; \r\n"
         "function initialize() \r\n"
         "{clr(); timer=setInterval(\"scrollwindow()\",speed);} \r\n"
         "function clr(){clearInterval(timer); clearTimeout(waiting); timer=waiting=null;} \r\n"
         "function scrollwindow() \r\n"
         "{currentpos=document.body.scrollTop; window.scroll(0,++currentpos); \r\n"
         "if (currentpos != document.body.scrollTop) atend();} \r\n"
         "function atend() \r\n"
         "{clr(); waiting=setTimeout(function(){document.location=\"?Scroll=Next\"},"
         "speed*window.innerHeight/2);} \r\n"
         "function setspeed(ms){speed=ms; if (timer) initialize();} \r\n"
         "function scrolling(){return timer!=null||waiting!=null;} \r\n"
         "document.onmousedown=clr \r\n"
         "document.ondblclick=initialize \r\n"
         "document.onkeydown=gotopage\r\n"
         "function gotopage() {\r\n"
         "\tif (event.keyCode==37) document.location= \"?Goto=Prior\"\r\n"
         "\tif (event.keyCode==39) document.location= \"?Goto=Next\"\r\n"
         "\tif (event.keyCode==13) document.location= \"?Goto=List\"\r\n"
         "}";
}

TEST(StyleSheet, DefaultStyleGivesTheDefaultSheet) {
  EXPECT_EQ(StyleSheetText(DisplayStyle{}), kDefaultCss);
}

TEST(StyleSheet, EachFieldReachesItsPlace) {
  DisplayStyle style;
  style.fontName = "宋体"_gbk;
  style.fontSize = 20;
  // Colours keep red in the low byte: 255 is 0x0000FF and comes out as #FF0000, and 0x0A0B0C below
  // comes out as #0C0B0A.
  style.fontColor = 255;
  style.fontWeight = 3;
  style.backColor = 0x0A0B0C;
  style.backImage = "/pic/背景.jpg"_gbk;
  style.backRepeat = 1;
  style.backFixed = false;
  style.lineSpacing = 2.0F;
  const Gbk css = StyleSheetText(style);
  // Each expected line starts at its tab, so the color line cannot be matched by the tail of
  // background-color.
  for (const Gbk& line : {"\tfont-family: \"宋体\";\r\n"_gbk, Gbk("\tfont-size: 20px;\r\n"),
                          Gbk("\tline-height: 2;\r\n"), Gbk("\tfont-weight: lighter;\r\n"),
                          Gbk("\tcolor: #FF0000;\r\n"), Gbk("\tbackground-color: #0C0B0A;\r\n"),
                          Gbk("\tbackground-repeat: repeat;\r\n"),
                          "\tbackground-image: url(/pic/背景.jpg);\t\r\n"_gbk,
                          Gbk("\tbackground-attachment: scroll;\r\n")}) {
    EXPECT_NE(css.find(line), std::string::npos) << GbkToUtf8(line);
  }
}

TEST(StyleSheet, LaterPlaceholdersInEarlierValuesAreReplacedToo) {
  DisplayStyle style;
  // The name is made of two placeholders, 行间 for the line spacing and 字色 for the text colour. Both
  // are filled in after the name, which therefore ends up as 1.5 followed by #000000.
  style.fontName = "行间字色"_gbk;
  style.backImage = "固定"_gbk;
  const Gbk css = StyleSheetText(style);
  EXPECT_NE(css.find("font-family: \"1.5#000000\";"), std::string::npos);
  EXPECT_NE(css.find("background-image: url(fixed);"), std::string::npos);
}

TEST(StyleSheet, APictureThatBreaksAnUnquotedAddressIsQuoted) {
  struct Case {
    const char* picture;
    const char* expected;
  };
  // A plain path stays unquoted; a space, bracket, quote, backslash or tab brings the quotes. The
  // tab becomes \9 with a space after it, because the next letter, b, is a hex digit and would
  // otherwise be read as part of the escape. A web address keeps its "?", since there it does
  // start a query.
  const Case cases[] = {
      {"/pic/a.png", "url(/pic/a.png)"},
      {"http://x/a.png?b=1", "url(http://x/a.png?b=1)"},
      {"/home/u/my pictures/a.png", "url(\"/home/u/my pictures/a.png\")"},
      {"/a(1).png", "url(\"/a(1).png\")"},
      {"/a\\b\"c'.png", "url(\"/a\\\\b\\\"c'.png\")"},
      {"/a\tb.png", "url(\"/a\\9 b.png\")"},
      // A path's "%", "#" and "?" name the file, not an escape, a fragment or a query.
      {"/p/a#1.png", "url(/p/a%231.png)"},
      {"/p/a#b?c%41 (1).png", "url(\"/p/a%23b%3Fc%2541 (1).png\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    DisplayStyle style;
    style.backImage = c.picture;
    EXPECT_NE(StyleSheetText(style).find("background-image: " + Gbk(c.expected) + ";"),
              std::string::npos);
  }
  // A GBK trail byte 0x5C ("\\") inside a character is no backslash: 乗 is 81 5C.
  DisplayStyle style;
  style.backImage = "/\x81\x5C.png";
  EXPECT_NE(StyleSheetText(style).find("url(/\x81\x5C.png)"), std::string::npos);
}

TEST(StyleSheet, ScrollScriptTakesTheSpeed) {
  EXPECT_EQ(ScrollScriptText(150), Script("150"));
  EXPECT_EQ(ScrollScriptText(80), Script("80"));
}

// The speed is the delay between ticks, so faster means a smaller number. The results fit a step
// of a fifth down or a quarter up, cut to a whole number: 150 gives 120, or 187 from 187.5. They
// stay within 5 and 99999: 6 made faster would be 4.8 and gives 5.
TEST(StyleSheet, ScrollSpeedSteps) {
  const struct {
    int speed;
    bool faster;
    int next;
  } cases[] = {
      {150, true, 120}, {150, false, 187}, {10, true, 8},         {3, false, 6},
      {6, true, 5},     {5, true, 5},      {99999, false, 99999}, {-40, true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + (c.faster ? " faster" : " slower"));
    EXPECT_EQ(ScrollSpeedStep(c.speed, c.faster), c.next);
  }
}

TEST(StyleSheet, ANewScrollSpeedRewritesOnlyTheScriptAndItsKey) {
  testing::TempHome home;
  const ProgramConfig config(home.paths().configPath());
  DisplayStyle style;
  // A size other than the default, so that saving the speed together with a whole default style
  // would show in the last comparison.
  style.fontSize = 30;
  ASSERT_TRUE(BuildStyleSheetFiles(home.paths(), config, style));
  const std::optional<std::string> css = ReadFileBytes(home.paths().cssPath());
  ASSERT_TRUE(SaveScrollSpeed(home.paths(), config, 120));
  EXPECT_EQ(ReadFileBytes(home.paths().scriptPath()), Script("120"));
  EXPECT_EQ(ReadFileBytes(home.paths().cssPath()), css);
  style.scrollSpeed = 120;
  EXPECT_EQ(LoadDisplayStyle(config), style);
}

TEST(StyleSheet, NightModeShowsThePaletteAndStoresTheDayStyle) {
  testing::TempHome home;
  const ProgramConfig config(home.paths().configPath());
  // The mode is read from the configuration, not passed in, so it has to be set before the files
  // are built.
  ASSERT_TRUE(config.SetNightMode(true));
  DisplayStyle day;
  day.backImage = "/pic/纸.png"_gbk;
  ASSERT_TRUE(BuildStyleSheetFiles(home.paths(), config, day));
  const Gbk css = ReadFileBytes(home.paths().cssPath()).value_or("");
  for (const char* line : {"\tcolor: #BDB7AB;\r\n", "\tbackground-color: #1E1E1E;\r\n",
                           "\tbackground-image: url();\t\r\n", "\tcolor-scheme: dark;\r\n"}) {
    EXPECT_NE(css.find(line), std::string::npos) << line;
  }
  // The palette reaches only the sheet. If it were stored as the style, the day colours and
  // picture would be lost when night mode ends.
  EXPECT_EQ(LoadDisplayStyle(config), day);

  // Back to day: the style's own colours and picture.
  ASSERT_TRUE(config.SetNightMode(false));
  ASSERT_TRUE(BuildStyleSheetFiles(home.paths(), config, day));
  EXPECT_EQ(ReadFileBytes(home.paths().cssPath()), StyleSheetText(day));
}

TEST(StyleSheet, FilesAreWrittenAndTheStyleSaved) {
  testing::TempHome home;
  DisplayStyle style;
  style.scrollSpeed = 80;
  style.backRepeat = 1;
  const ProgramConfig config(home.paths().configPath());
  ASSERT_TRUE(BuildStyleSheetFiles(home.paths(), config, style));
  EXPECT_EQ(ReadFileBytes(home.paths().cssPath()), ReplaceAll(kDefaultCss, "no-repeat", "repeat"));
  EXPECT_EQ(ReadFileBytes(home.paths().scriptPath()), Script("80"));
  // The repeat and the fixed setting share one key, joined by a comma.
  EXPECT_EQ(config.Read("显示区"_gbk, "背景图片显示方式"_gbk), "不重复,固定"_gbk);
  EXPECT_EQ(LoadDisplayStyle(config), style);
}

TEST(StyleSheet, FailedWriteKeepsTheOldFile) {
  testing::TempHome home;
  ASSERT_TRUE(WriteStyleFiles(home.paths(), DisplayStyle{}));
  DisplayStyle bold;
  // The second style has to differ from the first, or an overwritten file would look the same as a
  // kept one.
  bold.fontWeight = 1;
  SetWriteFaultForTesting(10);
  EXPECT_FALSE(WriteStyleFiles(home.paths(), bold));
  // The fault is not tied to any object of this test, so it is cleared by hand before other tests
  // write files.
  SetWriteFaultForTesting(std::nullopt);
  EXPECT_EQ(ReadFileBytes(home.paths().cssPath()), kDefaultCss);
}

}  // namespace
}  // namespace mz
