/*
 * Checks how a page skeleton is chosen from the folders under the template folder, and how a
 * template's View.ini is read and saved. The fixture puts real folders, files and links into a
 * temporary home. CheckTemplateFolder then settles which template name to use and writes the
 * built-in skeleton when it falls back to 默认, while FindTemplateFolder, TemplateForDisplay and
 * ViewIniPath look things up by name. Template names are GBK and paths are UTF-8, which is why 默认
 * appears both with and without the _gbk suffix.
 */
#include "core/display/templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/text/encoding.h"
#include "temp_home.h"

namespace mz {
namespace {

using namespace mz::literals;

// The built-in skeleton, one line per element; every line ends CR LF in the file. Links take
// their colours from the generated style sheet; the title and the text are blocks, so a long
// title makes its box taller instead of running into the text.
constexpr const char* kSkeletonLines[] = {
    "<html>",
    "<head>",
    "<!-澄川软件默认显示样式>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />",
    "<link href=\"../css.css\" rel=\"stylesheet\" type=\"text/css\">",
    "<style type=\"text/css\">",
    "<!--",
    "a:link {",
    "\ttext-decoration: none;",
    "}",
    "a:visited {",
    "\ttext-decoration: none;",
    "}",
    "a:hover {",
    "\ttext-decoration: none;",
    "}",
    "a:active {",
    "\ttext-decoration: none;",
    "}",
    "#Foot {",
    "\tbox-sizing: border-box;",
    "\tpadding: 10px;",
    "\theight: 70px;",
    "\twidth: 95%;",
    "}",
    "#BookName {",
    "\tdisplay: block;",
    "\tbox-sizing: border-box;",
    "\tmin-height: 60px;",
    "\twidth: 95%;",
    "\tpadding: 10px;",
    "}",
    "#BookContent {",
    "\tdisplay: block;",
    "\tbox-sizing: border-box;",
    "\tpadding: 10px;",
    "\twidth: 95%;",
    "\tborder-top-width: 2px;",
    "\tborder-right-width: 2px;",
    "\tborder-bottom-width: 2px;",
    "\tborder-left-width: 2px;",
    "\tborder-top-style: dotted;",
    "\tborder-bottom-style: dotted;",
    "\tborder-top-color: #FF6633;",
    "\tborder-right-color: #FF6633;",
    "\tborder-bottom-color: #FF6633;",
    "\tborder-left-color: #FF6633;",
    "}",
    "-->",
    "</style>",
    "<script language=\"JavaScript\" src=\"../AutoScroll.js\"></script>",
    "</head>",
    "<body>",
    "<div align=\"center\"><div align=\"left\"><span  id=\"BookName\">标题载入中...</span></div>",
    "<div align=\"left\"><span  id=\"BookContent\">内容载入中...</span></div>",
    ("<div align=\"center\" id=\"Foot\"><a href=\"?Goto=Prior\">上一页</a>　　　　　<a "
     "href=\"?Goto=List\">目　录</a>　　　　　<a href=\"?Goto=Next\">下一页</a></div></div>"),
    "</body>",
    "</html>",
};

// The lines above are UTF-8 in the source and are converted one by one, since the skeleton itself
// is GBK.
Gbk ExpectedSkeleton() {
  Gbk text;
  for (const char* line : kSkeletonLines) text += Utf8ToGbk(line) + "\r\n";
  return text;
}

TEST(Templates, DefaultSkeletonIsTheBuiltInPage) {
  // The size counts GBK bytes, where a Chinese character takes two, not the three it has in this
  // source. A mismatch here gives a short message before the full texts are compared.
  EXPECT_EQ(DefaultSkeleton().size(), 1368U);
  EXPECT_EQ(DefaultSkeleton(), ExpectedSkeleton());
}

TEST(Templates, NamesAreTrimmedAndLowered) {
  // The space at the end is the ideographic one, which is two bytes in GBK and is trimmed like the
  // ASCII spaces in front.
  EXPECT_EQ(NormalizeTemplateName("  Blue　"_gbk), "blue");
  EXPECT_EQ(NormalizeTemplateName("默认"_gbk), "默认"_gbk);
  EXPECT_EQ(NormalizeTemplateName(""), "");
}

// Builds templates in a home folder of its own; the framework makes a new fixture object for each
// test, so no folder carries over from one to the next.
class TemplateFolder : public ::testing::Test {
 protected:
  // The text "custom" differs from the built-in skeleton, so an overwritten file can be told
  // apart. A failed ASSERT here leaves only this helper, not the test that called it.
  void MakeTemplate(const std::string& folder, bool withSkeleton) {
    const std::string path = home_.paths().templatePath(folder);
    ASSERT_TRUE(CreateFolders(path));
    if (withSkeleton) {
      ASSERT_TRUE(WriteFileAtomic(path + "/View.htm", "custom"));
    }
  }
  // Empty when the default skeleton has not been written, which lets a test check that nothing was
  // created as well as what was.
  std::optional<std::string> DefaultPage() const {
    return ReadFileBytes(home_.paths().templatePath("默认") + "/View.htm");
  }
  testing::TempHome home_;
};

TEST_F(TemplateFolder, MissingOrDefaultTemplateGetsTheBuiltInSkeleton) {
  // In order: no name, the default itself, a folder that does not exist, a folder without a
  // skeleton, a path leading out of the template folder, and the default with spaces around it.
  const struct {
    const char* stored;
  } cases[] = {{""}, {"默认"}, {"nothing"}, {"bare"}, {"../outside"}, {"  默认 "}};
  MakeTemplate("bare", false);
  // A skeleton beside the template folder, where "../outside" would lead.
  ASSERT_TRUE(CreateFolders(home_.Path("outside")));
  ASSERT_TRUE(WriteFileAtomic(home_.Path("outside/View.htm"), "custom"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // In the first round there is no default page and the check has to create it. In later rounds
    // the page left by the round before is replaced with "old", so the comparison below proves
    // that it was written again and not merely kept.
    if (DefaultPage()) {
      ASSERT_TRUE(WriteFileAtomic(home_.paths().templatePath("默认") + "/View.htm", "old"));
    }
    const TemplateCheck check = CheckTemplateFolder(home_.paths(), Utf8ToGbk(c.stored));
    EXPECT_TRUE(check.result) << check.result.error;
    EXPECT_TRUE(check.wroteDefault);
    EXPECT_EQ(check.templateName, "默认"_gbk);
    EXPECT_EQ(DefaultPage(), std::string(DefaultSkeleton()));
  }
}

TEST_F(TemplateFolder, CustomTemplateIsFoundIgnoringCaseAndLeftAlone) {
  MakeTemplate("Blue", true);
  const TemplateCheck check = CheckTemplateFolder(home_.paths(), " Blue ");
  EXPECT_TRUE(check.result);
  EXPECT_FALSE(check.wroteDefault);
  EXPECT_EQ(check.templateName, "blue");
  // A usable custom template leaves the default folder without a page; the built-in skeleton is
  // written only on falling back to it.
  EXPECT_FALSE(DefaultPage());
  // The stored name is in lower case but the folder keeps its own spelling. Paths have to be built
  // from the folder found, or they would miss it on a file system that tells case apart.
  EXPECT_EQ(FindTemplateFolder(home_.paths(), "blue"), "Blue");
  EXPECT_EQ(SkeletonPath(home_.paths(), "blue"), home_.paths().templatePath("Blue") + "/View.htm");
  EXPECT_EQ(TemplateForDisplay(home_.paths(), "blue"), "blue");
  EXPECT_EQ(TemplateForDisplay(home_.paths(), "green"), "默认"_gbk);
}

TEST_F(TemplateFolder, ExactFolderNameIsPreferred) {
  // Both folders can exist side by side only where file names are case sensitive. Either would
  // match when case is ignored, so the exact spelling has to decide, not the order in which they
  // are found.
  MakeTemplate("BLUE", true);
  MakeTemplate("blue", true);
  EXPECT_EQ(FindTemplateFolder(home_.paths(), "blue"), "blue");
  EXPECT_EQ(FindTemplateFolder(home_.paths(), "../blue"), std::nullopt);
}

// Links among the template folders: one that leads out of the template folder is no template
// (neither found, listed, nor written into), one that stays inside is the template it names, and a
// link at "默认" is replaced by a real folder at start-up, leaving what it led to alone.
TEST_F(TemplateFolder, LinksLeadingOutAreNoTemplates) {
  namespace fs = std::filesystem;
  const AppPaths& paths = home_.paths();
  const std::string outside = home_.Path("outside");
  ASSERT_TRUE(CreateFolders(outside));
  ASSERT_TRUE(WriteFileAtomic(outside + "/View.htm", "outside"));
  MakeTemplate("blue", true);
  fs::create_directory_symlink(outside, paths.templatePath("out"));
  fs::create_directory_symlink(paths.templatePath("blue"), paths.templatePath("alias"));
  // The target is never made, so this link cannot be followed to any folder.
  fs::create_directory_symlink(home_.Path("nowhere"), paths.templatePath("dangling"));
  // A real folder inside the template folder whose skeleton is a link leading out. It is still
  // found in the listing, but it cannot be displayed.
  MakeTemplate("linked", false);
  fs::create_symlink(outside + "/View.htm", paths.templatePath("linked") + "/View.htm");

  EXPECT_FALSE(TemplateFolderInside(paths, "out"));
  EXPECT_FALSE(TemplateFolderInside(paths, "dangling"));
  EXPECT_TRUE(TemplateFolderInside(paths, "alias"));
  EXPECT_TRUE(TemplateFolderInside(paths, "blue"));
  // A name with nothing behind it counts as inside, unlike the dangling link, which is refused
  // although its target does not exist either.
  EXPECT_TRUE(TemplateFolderInside(paths, "not made yet"));
  EXPECT_EQ(FindTemplateFolder(paths, "out"), std::nullopt);
  EXPECT_EQ(FindTemplateFolder(paths, "alias"), "alias");
  std::vector<Gbk> listed = ListTemplateFolders(paths);
  // Sorted first, so the test does not depend on the order in which the folders are listed.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<Gbk>{"alias", "blue", "linked"}));

  const std::string defaultIni = paths.templatePath("默认") + "/View.ini";
  // A template that leads out gets the default template's settings file, so nothing is read from
  // or saved to the folder behind the link.
  EXPECT_EQ(ViewIniPath(paths, "out"), defaultIni);
  EXPECT_EQ(ViewIniPath(paths, "alias"), paths.templatePath("alias") + "/View.ini");
  EXPECT_EQ(TemplateForDisplay(paths, "out"), "默认"_gbk);
  EXPECT_EQ(TemplateForDisplay(paths, "linked"), "默认"_gbk);  // its skeleton is a link
  EXPECT_EQ(TemplateForDisplay(paths, "alias"), "alias");
  for (const char* stored : {"out", "linked", "dangling"}) {
    SCOPED_TRACE(stored);
    const TemplateCheck check = CheckTemplateFolder(paths, stored);
    EXPECT_TRUE(check.result) << check.result.error;
    EXPECT_EQ(check.templateName, "默认"_gbk);
  }

  // "默认" as a link out: replaced by a folder with the built-in skeleton; the target stays.
  fs::remove_all(paths.templatePath("默认"));
  // The checks in the loop above made a real folder of this name, so it had to be removed before
  // the link could take its place.
  fs::create_directory_symlink(outside, paths.templatePath("默认"));
  // With the default itself leading out there is nothing left to fall back on, and the path is
  // empty until the check below has put a real folder there.
  EXPECT_EQ(ViewIniPath(paths, "默认"_gbk), "");
  const TemplateCheck check = CheckTemplateFolder(paths, "默认"_gbk);
  EXPECT_TRUE(check.result) << check.result.error;
  EXPECT_FALSE(fs::is_symlink(paths.templatePath("默认")));
  EXPECT_EQ(DefaultPage(), std::string(DefaultSkeleton()));
  EXPECT_EQ(ReadFileBytes(outside + "/View.htm"), "outside");
  // The listing would show a stray file left in the target, which comparing View.htm alone would
  // miss.
  EXPECT_EQ(ListFolder(outside, false), std::vector<std::string>{"View.htm"});
  EXPECT_EQ(ViewIniPath(paths, "默认"_gbk), defaultIni);

  // The template folder itself a link (the templates kept elsewhere): inside means inside the
  // folder it leads to.
  testing::TempHome linkedHome;
  const std::string kept = home_.Path("kept");
  ASSERT_TRUE(CreateFolders(kept + "/green"));
  // The target is spelled through the kept folder, not through the template folder of linkedHome.
  // Comparing the paths as written would take it for outside; both have to be resolved first.
  fs::create_directory_symlink(kept + "/green", kept + "/alias");
  // This throws if the name is already taken, so it relies on a fresh home having no template
  // folder yet.
  fs::create_directory_symlink(kept, linkedHome.paths().templateFolder());
  EXPECT_TRUE(TemplateFolderInside(linkedHome.paths(), "green"));
  EXPECT_TRUE(TemplateFolderInside(linkedHome.paths(), "alias"));
  EXPECT_EQ(FindTemplateFolder(linkedHome.paths(), "ALIAS"), "alias");
}

// A template folder that cannot be made says which folder and why.
TEST(Templates, AFolderThatCannotBeMadeSaysWhy) {
  testing::TempHome home;
  // Making a folder below a plain file fails with ENOTDIR for every user, whereas a folder without
  // write permission would not stop root. The path reported is that of the 默认 folder being made,
  // not of the file in its way.
  ASSERT_TRUE(WriteFileAtomic(home.Path("模板"), "a file where the folder goes"));
  const TemplateCheck check = CheckTemplateFolder(home.paths(), "");
  EXPECT_FALSE(check.result);
  EXPECT_EQ(check.result.path, home.paths().templatePath("默认"));
  EXPECT_EQ(check.result.code, ENOTDIR);
  EXPECT_FALSE(check.wroteDefault);
}

TEST(Templates, ListStartsWithTheDefaultAndSelectsTheCurrentFolder) {
  // The default is moved to the front and appears once, "." and ".." are dropped, and the rest
  // keep their order. The selected index counts in the resulting list: Blue is 2 there, though it
  // is 3 here.
  const std::vector<Gbk> folders = {"Red", "默认"_gbk, ".", "Blue", "..", "青"_gbk};
  const TemplateList list = ListTemplates(folders, "blue");
  EXPECT_EQ(list.names, (std::vector<Gbk>{"默认"_gbk, "Red", "Blue", "青"_gbk}));
  EXPECT_EQ(list.selected, 2);
  EXPECT_EQ(ListTemplates(folders, "默认"_gbk).selected, 0);
  // A template chosen in the settings window keeps the folder's spelling and is still found.
  EXPECT_EQ(ListTemplates(folders, "Blue").selected, list.selected);
  EXPECT_EQ(ListTemplates({}, "x").names, std::vector<Gbk>{"默认"_gbk});
}

TEST(Templates, ViewIniValuesAndLayout) {
  testing::TempHome home;
  const ViewConfig view(home.Path("View.ini"));
  // The file does not exist yet, so these are the values used for missing keys; 16777215 is
  // 0xFFFFFF, white.
  const TemplateSettings defaults = ReadTemplateSettings(view);
  EXPECT_EQ(defaults.treeWidth, 200);
  EXPECT_EQ(defaults.treeFontSize, 9);
  EXPECT_EQ(defaults.panelHeight, 0);
  EXPECT_EQ(defaults.fontColor, 0);
  EXPECT_EQ(defaults.backColor, 16777215);

  // Full screen: no tree, no panel.
  const ProgramConfig config(home.paths().configPath());
  // 16641761 is 0xFDEEE1. With red in the low byte it is written as #E1EEFD. The panel is stored
  // as a word, hidden for the height 0 here and visible for the 40 below.
  ASSERT_TRUE(SaveViewLayout(config, view, "blue", 0, 16641761, 0x0A0B0C, 0));
  EXPECT_EQ(config.TemplateName(), "blue");
  EXPECT_EQ(IniRead(view.path(), "设定"_gbk, "目录框宽度"_gbk), "0");
  EXPECT_EQ(IniRead(view.path(), "设定"_gbk, "目录框文本颜色"_gbk), "#E1EEFD");
  EXPECT_EQ(IniRead(view.path(), "设定"_gbk, "控制键面板"_gbk), "隐藏"_gbk);
  ASSERT_TRUE(SaveViewLayout(config, view, "blue", 200, 0, 0, 40));
  EXPECT_EQ(IniRead(view.path(), "设定"_gbk, "控制键面板"_gbk), "可视"_gbk);

  ASSERT_TRUE(IniWrite(view.path(), "设定"_gbk, "目录框背景颜色"_gbk, "#0C0B0A"));
  ASSERT_TRUE(IniWrite(view.path(), "设定"_gbk, "目录框文字大小"_gbk, "12"));
  // The short colour form is not understood and reads as 0, the default black, not as white.
  ASSERT_TRUE(IniWrite(view.path(), "设定"_gbk, "目录框文本颜色"_gbk, "#FFF"));
  const TemplateSettings read = ReadTemplateSettings(view);
  // The width and the panel height come from the second save; writing the other keys one by one
  // leaves them as they were.
  EXPECT_EQ(read.treeWidth, 200);
  EXPECT_EQ(read.treeFontSize, 12);
  EXPECT_EQ(read.panelHeight, 40);
  EXPECT_EQ(read.fontColor, 0);
  EXPECT_EQ(read.backColor, 0x0A0B0C);
}

}  // namespace
}  // namespace mz
