/*
 * Checks how settings reach disk and come back: program options, novel settings, the template
 * layout, and the display style and pagination choices built on them. The tests work on real files
 * in a temporary folder: a config object wraps a path, its setters write keys there, and its
 * getters return the stored value or a default. Many checks compare the whole file as GBK bytes,
 * so key order, CRLF line ends and leftover keys count as much as the values. The simulated write
 * fault is set outside the config objects and has to be cleared with std::nullopt before the next
 * write that should succeed.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "core/config/display_style.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/config/view_config.h"
#include "core/files/file_io.h"
#include "core/support/special_files.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

TEST(ProgramConfig, MissingFileGivesEveryDefault) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_EQ(config.InstanceHandle(), "");
  EXPECT_EQ(config.TemplateName(), "");
  EXPECT_EQ(config.PaginationMode(), "直接分页"_gbk);
  EXPECT_EQ(config.VolumePattern(),
            "第([0-9|零○一二三四五六七八九十百千两]{1,10})卷[ |　](.*?)\\n"_gbk);
  EXPECT_EQ(config.PagePattern(),
            "第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n"_gbk);
  // At this level the page size is still text; ResolvePaginationSettings turns it into a number,
  // so "10000" here is 10000 there.
  EXPECT_EQ(config.PageSize(), "10000");
  EXPECT_EQ(config.Conversion(), "不变化"_gbk);
  EXPECT_EQ(config.TextFilter(), "启用"_gbk);
  EXPECT_EQ(config.VoiceName(), "Chinese (Mandarin, latin as Pinyin)");
  EXPECT_EQ(config.RecentFile(1), "");
  // The getters above have all run by now, so a read that created the file to hold its defaults
  // would be caught here.
  EXPECT_FALSE(FileExists(config.path()));
  // The stored "\n" is backslash and n; the full-width space is A1 A1.
  EXPECT_NE(Find(DefaultPageExpr(), "\\n"), kNone);
  EXPECT_NE(Find(DefaultPageExpr(), "[ |\xA1\xA1]"), kNone);
}

TEST(ProgramConfig, RecentFilesUseNumberedKeys) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  ASSERT_TRUE(config.SetRecentFile(1, "/书/a.txt"_gbk));
  // Slots 2 to 4 are skipped on purpose. The number is part of the key, so the file gets 历史1 and
  // 历史5 with nothing between them, and deleting slot 1 does not move slot 5 up.
  ASSERT_TRUE(config.SetRecentFile(5, "/b.txt"));
  EXPECT_EQ(folder.Read("Config.ini"), "[历史]\r\n历史1=/书/a.txt\r\n历史5=/b.txt\r\n"_gbk);
  ASSERT_TRUE(config.DeleteRecentFile(1));
  EXPECT_EQ(config.RecentFile(1), "");
  EXPECT_EQ(config.RecentFile(5), "/b.txt");
}

TEST(DisplayStyle, LoadsWithEveryFallback) {
  struct Case {
    const char* name;
    const char* section;  // the lines of "显示区"
    DisplayStyle expected;
  };
  // Starts from the default style and applies the change, so a case names just the fields in which
  // it differs from the defaults; the comparison still covers the whole style.
  const auto style = [](auto change) {
    DisplayStyle s;
    change(s);
    return s;
  };
  // The picture mode needs exactly two parts around its comma: 横向重复,滚动,x has three and leaves both
  // fields at their defaults, although 滚动 is among them. With two parts, each falls back alone: in
  // 乱,滚动 the unknown first word keeps the default repeat while the second still clears backFixed.
  const Case cases[] = {
      {"defaults", "", DisplayStyle{}},
      {"empty numbers", "字体大小=\r\n背景颜色=\r\n行间距=\r\n滚动速度=\r\n", DisplayStyle{}},
      {"vertical, scrolling", "背景图片显示方式=纵向重复,滚动\r\n", style([](DisplayStyle& s) {
         // 纵向重复 loads as repeat code 3 and 滚动 as a background that is not fixed; the number itself
         // is not stored in the file.
         s.backRepeat = 3;
         s.backFixed = false;
       })},
      {"stored 不重复 is tiled", "背景图片显示方式=不重复,固定\r\n",
       style([](DisplayStyle& s) { s.backRepeat = 1; })},
      {"one item", "背景图片显示方式=横向重复\r\n", DisplayStyle{}},
      {"three items", "背景图片显示方式=横向重复,滚动,x\r\n", DisplayStyle{}},
      {"unknown words", "字体效果=斜体\r\n背景图片显示方式=乱,滚动\r\n",
       style([](DisplayStyle& s) { s.backFixed = false; })},
      {"extra bold", "字体效果=特粗\r\n", style([](DisplayStyle& s) { s.fontWeight = 2; })},
      {"the Windows default font", "字体=fixedsys\r\n", DisplayStyle{}},
      {"values",
       "字体=宋体\r\n字体大小=20\r\n字体颜色=255\r\n背景颜色=0\r\n背景图片=/p.jpg\r\n"
       "行间距=2\r\n滚动速度=80\r\n",
       style([](DisplayStyle& s) {
         // Colours are stored as decimal numbers, and a line spacing written without a fraction,
         // 行间距=2, still loads as the float 2.0.
         s.fontName = "宋体"_gbk;
         s.fontSize = 20;
         s.fontColor = 255;
         s.backColor = 0;
         s.backImage = "/p.jpg";
         s.lineSpacing = 2.0F;
         s.scrollSpeed = 80;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the keys of one case from filling in for those missing in
    // the next.
    TempFolder folder;
    // The case texts are UTF-8 as in this source, but the file is read as GBK, so they are
    // converted first. The section header is put in front here, which is why the cases hold key
    // lines alone.
    const ProgramConfig config(
        folder.Write("Config.ini", Utf8ToGbk(std::string("[显示区]\r\n") + c.section)));
    EXPECT_EQ(LoadDisplayStyle(config), c.expected);
  }
}

TEST(DisplayStyle, SavesTheSectionInOrderAndReadsBack) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  DisplayStyle style;
  style.backRepeat = 1;
  style.backFixed = false;
  style.fontWeight = 3;
  ASSERT_TRUE(SaveDisplayStyle(config, style));
  // An empty picture path is still written, as a key with nothing after the equals sign. The
  // comparison also pins the order of the keys within the section.
  EXPECT_EQ(folder.Read("Config.ini"),
            "[显示区]\r\n字体=WenQuanYi Micro Hei\r\n字体大小=16\r\n字体效果=细体\r\n字体颜色=0\r\n"
            "背景图片=\r\n背景颜色=16641761\r\n背景图片显示方式=不重复,滚动\r\n行间距=1.5\r\n"
            "滚动速度=150\r\n"_gbk);
  EXPECT_EQ(LoadDisplayStyle(config), style);
  // Each of the four repeat codes needs a word of its own in the file. If two shared one, the
  // second would read back as the first.
  for (int repeat = 0; repeat < 4; ++repeat) {
    style.backRepeat = repeat;
    ASSERT_TRUE(SaveDisplayStyle(config, style));
    EXPECT_EQ(LoadDisplayStyle(config).backRepeat, repeat);
  }
  // Weights 1 and 2 count as bold; 2 is the 特粗 of the loading test. Weight 3 is saved as 细体, a
  // thin face, so a check for any nonzero weight would be wrong.
  for (const auto& [weight, pressed] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}}) {
    style.fontWeight = weight;
    EXPECT_EQ(IsBoldPressed(style), pressed) << weight;
  }
}

TEST(DisplayStyle, APicturePathWithALineBreakKeepsItsOldLine) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  DisplayStyle style;
  style.backImage = "/a.png";
  ASSERT_TRUE(SaveDisplayStyle(config, style));
  // Written as it stands, this path would end its own line and start a 程序 section with a 分页方式 key.
  // The last check of this test reads that very key.
  style.backImage = "/b\n[程序]\n分页方式=乱写.png"_gbk;
  style.fontSize = 20;
  // A refused value fails the result but does not hold back the other keys: the old picture stays
  // while font size 20 is stored. A caller must not take this failure to mean that nothing
  // changed, unlike with WriteBookmarks, which refuses the whole batch.
  const FileResult result = SaveDisplayStyle(config, style);
  EXPECT_EQ(result.code, kLineBreakRefused);
  const DisplayStyle stored = LoadDisplayStyle(config);
  EXPECT_EQ(stored.backImage, "/a.png");
  EXPECT_EQ(stored.fontSize, 20);
  EXPECT_EQ(config.PaginationMode(), ModeDirect());
}

TEST(PaginationSettings, NovelThenProgramThenBuiltIn) {
  TempFolder folder;
  const ProgramConfig program(folder.File("Config.ini"));
  const NovelConfig novel(folder.File("a.mzcfg"));

  // Neither file exists yet, so the values are built in, and modeSource records that for a later
  // repair.
  PaginationSettings s = ResolvePaginationSettings(novel, program);
  EXPECT_EQ(s.mode, ModeDirect());
  EXPECT_EQ(s.modeSource, ModeSource::BuiltIn);
  EXPECT_EQ(s.pagePattern, DefaultPageExpr());
  EXPECT_EQ(s.pageSize, 10000);

  ASSERT_TRUE(program.SetPaginationMode(ModeVolumes()));
  ASSERT_TRUE(program.SetPagePattern("P"));
  ASSERT_TRUE(novel.SetReadingPosition(3));  // a NovelConfig without "分页方式"
  s = ResolvePaginationSettings(novel, program);
  EXPECT_EQ(s.mode, ModeVolumes());
  EXPECT_EQ(s.modeSource, ModeSource::ProgramConfig);
  EXPECT_EQ(s.pagePattern, "P");

  ASSERT_TRUE(novel.SetPaginationMode(ModeBySize()));
  ASSERT_TRUE(novel.SetPageSize("500"));
  // Each setting falls back by itself, not the file as a whole: mode and page size now come from
  // the novel, while the volume pattern, set in neither file, is still the built-in one.
  s = ResolvePaginationSettings(novel, program);
  EXPECT_EQ(s.mode, ModeBySize());
  EXPECT_EQ(s.modeSource, ModeSource::NovelConfig);
  EXPECT_EQ(s.pageSize, 500);
  EXPECT_EQ(s.volumePattern, DefaultVolumeExpr());
}

TEST(PaginationSettings, InvalidModeRepairDeletesOnlyTheOffendingKey) {
  EXPECT_TRUE(IsValidPaginationMode(ModeDirect()));
  EXPECT_TRUE(IsValidPaginationMode(ModeVolumes()));
  EXPECT_TRUE(IsValidPaginationMode(ModeBySize()));
  // The mode is compared exactly, so one trailing space makes it invalid.
  EXPECT_FALSE(IsValidPaginationMode("直接分页 "_gbk));
  EXPECT_FALSE(IsValidPaginationMode(""));
  EXPECT_EQ(InvalidModeMessage(), "程序配置文件被非法修改，程序将自动关闭并调用默认选项！"_gbk);

  TempFolder folder;
  const ProgramConfig program(folder.File("Config.ini"));
  const NovelConfig novel(folder.File("a.mzcfg"));
  ASSERT_TRUE(program.SetPaginationMode("乱写"_gbk));
  // The recent file and the reading position are neighbours of the bad key. They would be lost if
  // the repair removed a whole file instead of one key.
  ASSERT_TRUE(program.SetRecentFile(1, "/a.txt"));
  ASSERT_TRUE(novel.SetReadingPosition(7));

  // From ProgramConfig: that key goes, the recent files stay, the next open uses the default.
  PaginationSettings s = ResolvePaginationSettings(novel, program);
  ASSERT_FALSE(IsValidPaginationMode(s.mode));
  ASSERT_TRUE(RepairInvalidMode(s, novel, program));
  EXPECT_EQ(program.RecentFile(1), "/a.txt");
  EXPECT_EQ(ResolvePaginationSettings(novel, program).mode, ModeDirect());

  // From the NovelConfig: its key goes, its reading position stays.
  ASSERT_TRUE(novel.SetPaginationMode("bad"));
  // The first repair already removed the program's mode key. Once the novel's goes too, nothing is
  // left but the built-in default, which the last check expects.
  s = ResolvePaginationSettings(novel, program);
  ASSERT_EQ(s.modeSource, ModeSource::NovelConfig);
  // One call does both steps: it finds the mode invalid and repairs it, then returns the message
  // for the user together with the outcome of the repair.
  const ModeCheck check = CheckPaginationMode(s, novel, program);
  EXPECT_FALSE(check.valid);
  EXPECT_EQ(check.message, InvalidModeMessage());
  EXPECT_TRUE(check.repair.ok);
  EXPECT_EQ(novel.ReadingPosition(), "7");
  EXPECT_EQ(ResolvePaginationSettings(novel, program).mode, ModeDirect());
}

// The pagination keys saved before a change come back after it, absent ones as absent, and what
// else the files gained meanwhile stays.
TEST(PaginationSettings, SavedKeysPutTheOldSettingsBack) {
  TempFolder folder;
  const ProgramConfig program(folder.File("Config.ini"));
  const NovelConfig novel(folder.File("a.mzcfg"));
  ASSERT_TRUE(program.SetPagePattern("P1"));
  ASSERT_TRUE(novel.SetPaginationMode(ModeVolumes()));
  ASSERT_TRUE(novel.SetBodyLine(5));
  // The keys are saved per file and not from the resolved settings. Resolved values mix both files
  // and the defaults, so writing them back would give the novel a page pattern P1 that belongs to
  // the program.
  const PaginationKeys novelKeys = SavedPaginationKeys(novel);
  const PaginationKeys programKeys = SavedPaginationKeys(program);
  const PaginationSettings before = ResolvePaginationSettings(novel, program);

  ASSERT_TRUE(program.SetPagePattern("P2"));
  ASSERT_TRUE(program.SetPaginationMode(ModeBySize()));
  ASSERT_TRUE(novel.SetPaginationMode(ModeDirect()));
  // This key did not exist when the novel's keys were saved, so restoring has to delete it. Left
  // in place, N2 would hide the program's P1.
  ASSERT_TRUE(novel.SetPagePattern("N2"));
  ASSERT_TRUE(novel.SetBodyLine(0));
  ASSERT_TRUE(novel.SetReadingPosition(4));
  ASSERT_TRUE(program.SetRecentFile(1, "/a.txt"));

  ASSERT_TRUE(RestorePaginationKeys(novel, novelKeys));
  ASSERT_TRUE(RestorePaginationKeys(program, programKeys));
  const PaginationSettings after = ResolvePaginationSettings(novel, program);
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.pagePattern, "P1");
  EXPECT_EQ(after.bodyLine, 5);
  // The fallback text tells a missing key from one that is there but empty; an empty fallback
  // could not.
  EXPECT_EQ(program.Read(config_keys::Program(), config_keys::Mode(), "absent"), "absent");
  EXPECT_EQ(novel.PagePattern(), "");
  EXPECT_EQ(novel.ReadingPosition(), "4");
  EXPECT_EQ(program.RecentFile(1), "/a.txt");

  // Saved from no file: restoring leaves no file behind.
  const NovelConfig none(folder.File("none.mzcfg"));
  const PaginationKeys nothing = SavedPaginationKeys(none);
  EXPECT_TRUE(RestorePaginationKeys(none, nothing));
  EXPECT_FALSE(none.Exists());
}

TEST(NovelConfig, SettingsAndBookmarks) {
  TempFolder folder;
  const NovelConfig novel(folder.File("abc.mzcfg"));
  EXPECT_FALSE(novel.Exists());
  EXPECT_EQ(novel.PagePattern("fallback"), "fallback");
  ASSERT_TRUE(novel.SetNovelName("山海"_gbk));
  ASSERT_TRUE(novel.SetBookmark(1, "00012 ※ 第三章"_gbk));
  EXPECT_TRUE(novel.Exists());
  EXPECT_EQ(novel.NovelName(), "山海"_gbk);
  EXPECT_EQ(novel.Bookmark(1), "00012 ※ 第三章"_gbk);
  EXPECT_EQ(novel.Bookmark(2), "");
  ASSERT_TRUE(novel.DeleteBookmark(1));
  // Deleting the last key of a section leaves its header in the file.
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[设定]\r\n小说名称=山海\r\n[书签]\r\n"_gbk);
}

// One bookmark operation is one replacement of the file: all of its changes or none.
TEST(NovelConfig, BookmarkWritesAreOneReplacement) {
  TempFolder folder;
  const NovelConfig novel(folder.File("abc.mzcfg"));
  ASSERT_TRUE(novel.SetNovelName("山海"_gbk));
  // The changes are applied in the order given, so 书签2 lands in the file before 书签1. An empty
  // optional deletes its key, and a key that was not there is no error.
  ASSERT_TRUE(novel.WriteBookmarks({{2, "b"}, {1, "a"}, {3, std::nullopt}}));
  EXPECT_EQ(folder.Read("abc.mzcfg"),
            "[设定]\r\n小说名称=山海\r\n[书签]\r\n书签2=b\r\n书签1=a\r\n"_gbk);
  // Array index and key number differ by one: index 0 holds 书签1 and index 9 holds 书签10.
  const auto values = novel.Bookmarks();
  EXPECT_EQ(values[0], "a");
  EXPECT_EQ(values[1], "b");
  EXPECT_EQ(values[9], "");

  const std::string before = folder.Read("abc.mzcfg");
  SetWriteFaultForTesting(10);
  EXPECT_FALSE(novel.WriteBookmarks({{3, "c"}, {1, "d"}}));
  // Cleared before the next call, so that its failure can come from the line break alone.
  SetWriteFaultForTesting(std::nullopt);
  // The bad value is second in the batch. The first, a plain "c" for key 3, must not reach the
  // file either.
  const FileResult lineEnd = novel.WriteBookmarks({{3, "c"}, {1, "d\r\n[设定]"_gbk}});
  EXPECT_FALSE(lineEnd);
  EXPECT_EQ(lineEnd.code, kLineBreakRefused);
  EXPECT_EQ(folder.Read("abc.mzcfg"), before);
  EXPECT_EQ(NovelConfig(folder.File("missing.mzcfg")).Bookmarks()[0], "");
}

// The place of bookmark n sits in "书签N页内位置" beside its key: written with it, deleted with it
// and for the top of a page. A file of the older form, without these keys, has every place 0.
TEST(NovelConfig, BookmarkPlacesBesideTheirKeys) {
  TempFolder folder;
  const NovelConfig novel(folder.File("abc.mzcfg"));
  ASSERT_TRUE(IniWrite(novel.path(), "书签"_gbk, "书签1"_gbk, "00002 ※ 第二章"_gbk));
  EXPECT_EQ(novel.BookmarkOffsets(), (std::array<int, 10>{}));

  // 书签1 exists already and is changed where it stands, so it stays first although it is written
  // second. Keys 2 and 3 are appended, each with its place behind it, and the place 0 of bookmark
  // 1 gets no key.
  ASSERT_TRUE(novel.WriteBookmarks({{2, "b", 120}, {1, "a", 0}, {3, "c", 7}}));
  EXPECT_EQ(folder.Read("abc.mzcfg"),
            "[书签]\r\n书签1=a\r\n书签2=b\r\n书签2页内位置=120\r\n书签3=c\r\n"
            "书签3页内位置=7\r\n"_gbk);
  EXPECT_EQ(novel.BookmarkOffsets(), (std::array<int, 10>{0, 120, 7}));
  EXPECT_EQ(novel.Bookmarks()[1], "b");

  // A deletion ignores the offset that comes with it, here 7. Giving bookmark 2 the place 0
  // removes the stored 120, which would otherwise apply to the new text.
  ASSERT_TRUE(novel.WriteBookmarks({{3, std::nullopt, 7}, {2, "b2", 0}}));
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[书签]\r\n书签1=a\r\n书签2=b2\r\n"_gbk);
  ASSERT_TRUE(IniWrite(novel.path(), "书签"_gbk, "书签4页内位置"_gbk, "-5"));
  EXPECT_EQ(novel.BookmarkOffsets()[3], 0);
}

// The place inside the page belongs to its item: showing an item from the top forgets it. Both
// keys change in one replacement.
TEST(NovelConfig, ReadingPlace) {
  TempFolder folder;
  const NovelConfig novel(folder.File("abc.mzcfg"));
  EXPECT_EQ(novel.ReadingOffset(), 0);
  ASSERT_TRUE(novel.SetReadingPlace(12, 3456));
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[设定]\r\n阅读位置=12\r\n页内位置=3456\r\n"_gbk);
  EXPECT_EQ(novel.ReadingPosition(), "12");
  EXPECT_EQ(novel.ReadingOffset(), 3456);
  // Setting the position alone must drop the old 3456, or item 13 would open at a place that was
  // measured in item 12.
  ASSERT_TRUE(novel.SetReadingPosition(13));
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[设定]\r\n阅读位置=13\r\n"_gbk);
  ASSERT_TRUE(novel.SetReadingPlace(14, 0));
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[设定]\r\n阅读位置=14\r\n"_gbk);
  for (const char* stored : {"-5", "abc", ""}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(novel.Write("设定"_gbk, "页内位置"_gbk, stored));
    EXPECT_EQ(novel.ReadingOffset(), 0);
  }
  // Both keys are present before the fault, and the failing call changes both, so a write of just
  // one of them would show in the comparison.
  ASSERT_TRUE(novel.SetReadingPlace(14, 99));
  const std::string before = folder.Read("abc.mzcfg");
  SetWriteFaultForTesting(5);
  EXPECT_FALSE(novel.SetReadingPlace(20, 7));
  SetWriteFaultForTesting(std::nullopt);
  EXPECT_EQ(folder.Read("abc.mzcfg"), before);
}

TEST(NovelConfig, ReflowChoice) {
  TempFolder folder;
  const NovelConfig novel(folder.File("abc.mzcfg"));
  EXPECT_EQ(novel.Reflow(), (NovelConfig::ReflowChoice{false, false}));
  ASSERT_TRUE(novel.SetReflow(true));
  EXPECT_EQ(novel.Reflow(), (NovelConfig::ReflowChoice{true, false}));
  ASSERT_TRUE(novel.SetFoldBlankLines(true));
  // Switching off writes 关闭 instead of deleting the key, and leaves the choice about blank lines
  // as it was.
  ASSERT_TRUE(novel.SetReflow(false));
  EXPECT_EQ(folder.Read("abc.mzcfg"), "[设定]\r\n段落重排=关闭\r\n合并空行=启用\r\n"_gbk);
  EXPECT_EQ(novel.Reflow(), (NovelConfig::ReflowChoice{false, true}));
  // Spaces within the word are ignored here, unlike in the pagination mode. A different word, such
  // as 是 below, counts as off.
  ASSERT_TRUE(novel.Write("设定"_gbk, "段落重排"_gbk, " 启 用 "_gbk));
  EXPECT_TRUE(novel.Reflow().reflow);
  ASSERT_TRUE(novel.Write("设定"_gbk, "段落重排"_gbk, "是"_gbk));
  EXPECT_FALSE(novel.Reflow().reflow);
}

TEST(ProgramConfig, NightModeAndItsPalette) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_FALSE(config.NightMode());
  EXPECT_EQ(config.NightPalette(), (NightColors{kNightFontColor, kNightBackColor}));
  ASSERT_TRUE(config.SetNightMode(true));
  ASSERT_TRUE(config.SetNightPalette({255, 0}));
  EXPECT_EQ(folder.Read("Config.ini"),
            "[显示区]\r\n夜间模式=启用\r\n夜间字体颜色=255\r\n夜间背景颜色=0\r\n"_gbk);
  EXPECT_TRUE(config.NightMode());
  EXPECT_EQ(config.NightPalette(), (NightColors{255, 0}));
  // The day style's section write keeps the night keys.
  ASSERT_TRUE(SaveDisplayStyle(config, DisplayStyle{}));
  EXPECT_TRUE(config.NightMode());
  ASSERT_TRUE(config.SetNightMode(false));
  EXPECT_FALSE(config.NightMode());
  // An empty value must give the built-in colour and not 0, since 0 is a valid colour that was
  // stored for the background above.
  ASSERT_TRUE(config.Write("显示区"_gbk, "夜间字体颜色"_gbk, ""));
  EXPECT_EQ(config.NightPalette().fontColor, kNightFontColor);
}

TEST(ProgramConfig, ReadingRateIsClampedToTheEnginesScale) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_EQ(config.ReadingRate(), 0);
  ASSERT_TRUE(config.SetReadingRate(-3));
  EXPECT_EQ(folder.Read("Config.ini"), "[程序]\r\n朗读语速=-3\r\n"_gbk);
  EXPECT_EQ(config.ReadingRate(), -3);
  ASSERT_TRUE(config.SetReadingRate(25));
  EXPECT_EQ(config.ReadingRate(), 10);
  // Written past the setter, as an edited file would be, so the limit has to hold when reading
  // too: -40 becomes -10, while text that is no number gives 0.
  for (const char* stored : {"-40", "fast", ""}) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(config.Write("程序"_gbk, "朗读语速"_gbk, stored));
    EXPECT_EQ(config.ReadingRate(), stored[0] == '-' ? -10 : 0);
  }
}

TEST(ProgramConfig, WindowPlacementAndOpenFolder) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_FALSE(config.LoadWindowPlacement());
  EXPECT_EQ(config.LastOpenFolder(), "");
  // A negative left edge is valid and has to survive the round trip.
  const WindowPlacement placement{-20, 40, 1024, 700, true, 260};
  ASSERT_TRUE(config.SaveWindowPlacement(placement));
  EXPECT_EQ(folder.Read("Config.ini"),
            "[窗口]\r\n左=-20\r\n上=40\r\n宽=1024\r\n高=700\r\n最大化=是\r\n"
            "目录框宽度=260\r\n"_gbk);
  EXPECT_EQ(config.LoadWindowPlacement(), placement);
  // One impossible size discards the whole placement, including the four other numbers that are
  // still good.
  ASSERT_TRUE(config.Write("窗口"_gbk, "宽"_gbk, "0"));
  EXPECT_FALSE(config.LoadWindowPlacement());
  ASSERT_TRUE(config.SetLastOpenFolder("/书/旧"_gbk));
  EXPECT_EQ(config.LastOpenFolder(), "/书/旧"_gbk);
}

// A folder of downloads holds a link where a settings file belongs: dangling, to a private file, to
// a device. Reading it gives the defaults, writing replaces the link with a settings file of its
// own, and what the link named is never read or written.
TEST(SettingsFiles, ALinkInANovelOrTemplateFolderIsNeverWrittenThrough) {
  const struct {
    const char* name;
    const char* file;
    std::function<FileResult(const std::string&)> write;
    std::function<Gbk(const std::string&)> read;
  } writers[] = {
      {"reading position", "a.mzcfg",
       [](const std::string& p) { return NovelConfig(p).SetReadingPosition(7); },
       [](const std::string& p) { return NovelConfig(p).ReadingPosition(); }},
      {"bookmarks", "a.mzcfg",
       [](const std::string& p) {
         return NovelConfig(p).WriteBookmarks({{1, "7"}});
       },
       [](const std::string& p) { return NovelConfig(p).Bookmark(1); }},
      {"template layout", "View.ini",
       [](const std::string& p) { return ViewConfig(p).SaveLayout(7, "#000000", "#FFFFFF", true); },
       [](const std::string& p) { return DecimalText(ViewConfig(p).TreeWidth()); }},
  };
  // One text serves all three readers: each of the keys they look up holds 3, so a 3 in any result
  // means that the link was followed.
  const std::string privateText =
      "[设定]\r\n阅读位置=3\r\n目录框宽度=3\r\n[书签]\r\n书签1=3\r\n"_gbk;
  for (const auto& w : writers) {
    for (const char* target : {"dangling", "file", "device"}) {
      SCOPED_TRACE(std::string(w.name) + ", " + target);
      TempFolder folder;
      const std::string victim = folder.File("victim");
      const std::string path = folder.File(w.file);
      // Held as a string_view so that the comparisons below look at the characters; with plain
      // char pointers they would compare addresses.
      const std::string_view kind = target;
      if (kind == "file") folder.Write("victim", privateText);
      const char deviceKind = kind == "device" ? testing::MakeDevice(victim) : '-';
      ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
      // A link counts as no settings file, even when it leads to a regular one.
      EXPECT_FALSE(NovelConfig(path).Exists());
      EXPECT_NE(w.read(path), "3");  // the private file's value is never read
      const FileResult written = w.write(path);
      ASSERT_TRUE(written) << written.error;
      EXPECT_EQ(written.path, path);
      EXPECT_EQ(w.read(path), "7");
      EXPECT_EQ(testing::KindAt(path), 'f');
      // None of the values written contains a 3, so finding one would mean that the victim's
      // content was copied into the new file.
      EXPECT_EQ(folder.Read(w.file).find("3"), std::string::npos);  // nothing of the victim
      EXPECT_TRUE(kind != "file" || folder.Read("victim") == privateText);
      // In the dangling case the victim must still be absent afterwards, since writing through the
      // link would have created it. A device must still be of the kind it was made as.
      EXPECT_EQ(testing::KindAt(victim), kind == "device" ? deviceKind
                                         : kind == "file" ? 'f'
                                                          : '-');
    }
  }
}

// Config.ini of the home folder may be a link the user made: it is followed, but a link to
// something that is not a regular file is refused, never replaced.
TEST(ProgramConfig, FollowsItsLinkButNeverReplacesADevice) {
  TempFolder folder;
  ASSERT_TRUE(CreateFolders(folder.File("dotfiles")));
  folder.Write("dotfiles/Config.ini", "[程序]\r\n分页方式=按字数分\r\n"_gbk);
  // The target is relative and so is resolved from the folder that holds the link, not from the
  // working directory.
  ASSERT_EQ(::symlink("dotfiles/Config.ini", folder.File("Config.ini").c_str()), 0);
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_EQ(config.PaginationMode(), ModeBySize());
  ASSERT_TRUE(config.SetConversion("始终简体"_gbk));
  EXPECT_EQ(folder.Read("dotfiles/Config.ini"),
            "[程序]\r\n分页方式=按字数分\r\n简繁=始终简体\r\n"_gbk);

  // An ordinary open of a FIFO for reading waits until someone opens it for writing. Nobody does
  // here, so a reader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("fifo", folder.File("device.ini").c_str()), 0);
  const ProgramConfig device(folder.File("device.ini"));
  EXPECT_EQ(device.PaginationMode(), ModeDirect());  // read without blocking: the default
  const FileResult refused = device.SetConversion("始终简体"_gbk);
  // The refusal has its own code, and the FIFO must still be there afterwards: replacing the
  // target with a regular file would turn its kind from p to f.
  EXPECT_EQ(refused.code, kNotRegularFile);
  EXPECT_EQ(testing::KindAt(folder.File("fifo")), 'p');
}

TEST(ViewConfig, DefaultsAndLayoutWrites) {
  TempFolder folder;
  const ViewConfig view(folder.File("View.ini"));
  EXPECT_EQ(view.TreeWidth(), 200);
  EXPECT_EQ(view.TreeFontSize(), 9);
  EXPECT_EQ(view.TreeTextColor(), "#000000");
  EXPECT_EQ(view.TreeBackColor(), "#FFFFFF");
  EXPECT_FALSE(view.ControlPanelShown());
  // A width of 0 is stored like any other number and not dropped in favour of the default 200.
  ASSERT_TRUE(view.SaveLayout(0, "#000000", "#E1EEFD", false));
  EXPECT_EQ(folder.Read("View.ini"),
            "[设定]\r\n目录框宽度=0\r\n目录框文本颜色=#000000\r\n目录框背景颜色=#E1EEFD\r\n"
            "控制键面板=隐藏\r\n"_gbk);
  ASSERT_TRUE(view.SaveLayout(180, "#000000", "#E1EEFD", true));
  EXPECT_EQ(view.TreeWidth(), 180);
  EXPECT_TRUE(view.ControlPanelShown());
}

}  // namespace
}  // namespace mz
