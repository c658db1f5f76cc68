#include "core/novel/novel_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_io.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

TEST(NovelName, FromFileName) {
  struct Case {
    const char* fileName;
    const char* expected;
  };
  const Case cases[] = {
      {"《山海》-甲乙.txt", "山海"},
      {"甲乙-《山海》.txt", "甲乙"},
      {"abc.TXT", "abc"},
      {"  <西游记>　.txt", "西游记"},
      {"a.txt.txt", "a"},
      {"-x.txt", ""},
      {"无扩展名", "无扩展名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(GbkToUtf8(NovelNameFromFileName(Utf8ToGbk(c.fileName))), c.expected);
  }
}

TEST(NovelName, ConfigPathChangesOnlyTheFileName) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/书/abc.TXT", "/书/abc.mzcfg"},
      {"/书/abc.txt", "/书/abc.mzcfg"},
      // A folder that holds the file name is left alone.
      {"/abc.txt/abc.txt", "/abc.txt/abc.mzcfg"},
      {"/a/b.Txt.txt", "/a/b.mzcfg.mzcfg"},
      // Without ".txt" the settings file is never the novel itself.
      {"/a/novel", "/a/novel.mzcfg"},
      {"novel.txt", "novel.mzcfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GbkToUtf8(NovelConfigPathFor(Utf8ToGbk(c.path))), c.expected);
  }
  EXPECT_EQ(GbkToUtf8(FileNameOf(Utf8ToGbk("/书/abc.TXT"))), "abc.TXT");
}

TEST(NovelName, ABackslashIsPartOfTheFileName) {
  testing::TempFolder library;
  const std::string file = library.Write("a\\b.txt", "[text]\r\n");
  const Gbk novel = GbkPath(file);
  EXPECT_EQ(FileNameOf(novel), "a\\b.txt");
  EXPECT_EQ(NovelNameFromFileName(FileNameOf(novel)), "a\\b");
  EXPECT_EQ(ReadNovelFile(FsPath(novel)).text, "[text]\r\n");
  const Gbk config = UsableNovelConfigPath(novel, AppPaths{library.path()});
  EXPECT_EQ(FsPath(config), library.File("a\\b.mzcfg"));
  ASSERT_TRUE(WriteFileAtomic(FsPath(config), "x"));
  EXPECT_EQ(ListFolder(library.path(), false).size(), 2U);
}

TEST(NovelName, ReadOnlyFolderKeepsTheSettingsInTheHomeFolder) {
  testing::TempFolder home;
  testing::TempFolder library;
  const AppPaths paths{home.path()};
  library.Write("西游记.txt", "x");
  const Gbk novel = GbkPath(library.File("西游记.txt"));
  EXPECT_EQ(UsableNovelConfigPath(novel, paths), GbkPath(library.File("西游记.mzcfg")));

  ASSERT_EQ(::chmod(library.path().c_str(), 0555), 0);
  const Gbk fallback = UsableNovelConfigPath(novel, paths);
  const std::string fallbackFs = FsPath(fallback);
  EXPECT_EQ(fallbackFs.rfind(home.File("小说设定/"), 0), 0U) << fallbackFs;
  EXPECT_TRUE(EndsWithNoCase(fallbackFs, "-西游记.mzcfg")) << fallbackFs;
  EXPECT_TRUE(FolderExists(home.File("小说设定")));
  // Another folder's novel of the same name gets a file of its own.
  EXPECT_NE(UsableNovelConfigPath(GbkPath(home.File("西游记.txt")), paths), fallback);

  // A settings file that already stands beside the novel is used even there.
  ASSERT_EQ(::chmod(library.path().c_str(), 0755), 0);
  library.Write("西游记.mzcfg", "[设定]\r\n");
  ASSERT_EQ(::chmod(library.path().c_str(), 0555), 0);
  EXPECT_EQ(UsableNovelConfigPath(novel, paths), GbkPath(library.File("西游记.mzcfg")));
  ASSERT_EQ(::chmod(library.path().c_str(), 0755), 0);

  // Once written, the home-folder file stays the novel's when the folder has become writable,
  // also with a file beside the novel.
  ASSERT_TRUE(WriteFileAtomic(fallbackFs, "[设定]\r\n"));
  EXPECT_EQ(UsableNovelConfigPath(novel, paths), fallback);
}

// A long name in a read-only folder: the home-folder name puts 17 bytes before the novel's own, so
// 80 x 长 would give 263 bytes, more than a file name may have. It is cut on a character boundary
// before ".mzcfg" and keeps the hash of the whole path; a short name keeps the name it always had.
TEST(NovelName, HomeFolderNamesFitAFileNameAndShortOnesStayAsTheyWere) {
  testing::TempFolder home;
  const AppPaths paths{home.path()};
  // /proc takes no new files, for root too.
  EXPECT_EQ(FsPath(UsableNovelConfigPath(Utf8ToGbk("/proc/西游记.txt"), paths)),
            home.File("小说设定/9451208e52a705e6-西游记.mzcfg"));

  std::string longName;
  for (int i = 0; i < 80; ++i) longName += "长";
  const std::string cut =
      FsPath(UsableNovelConfigPath(Utf8ToGbk("/proc/" + longName + ".txt"), paths));
  const std::string name = cut.substr(cut.find_last_of('/') + 1);
  EXPECT_LE(name.size(), kMaxFileNameBytes);
  EXPECT_GT(name.size(), kMaxFileNameBytes - 3);  // only what did not fit is cut
  EXPECT_EQ(name.rfind("31f5753d30c2bbe1-长长", 0), 0U) << name;
  EXPECT_TRUE(name.ends_with("长.mzcfg")) << name;  // whole characters only
  EXPECT_TRUE(WriteFileAtomic(cut, "[设定]\r\n"));
  // Another long name with the same beginning gets a file of its own.
  EXPECT_NE(FsPath(UsableNovelConfigPath(Utf8ToGbk("/proc/" + longName + "短.txt"), paths)), cut);

  // Beside a novel whose name leaves no room for ".mzcfg", the settings go to the home folder.
  testing::TempFolder library;
  const std::string fullName = std::string(251, 'a') + ".txt";  // 255 bytes; a.mzcfg would be 257
  library.Write(fullName, "x");
  const std::string home255 = FsPath(UsableNovelConfigPath(GbkPath(library.File(fullName)), paths));
  EXPECT_EQ(home255.rfind(home.File("小说设定/"), 0), 0U) << home255;
  EXPECT_TRUE(WriteFileAtomic(home255, "[设定]\r\n"));
}

// A link beside the novel is no settings file: in a folder that takes no new files it cannot be
// replaced either, so the settings go to the home folder.
TEST(NovelName, ALinkBesideANovelInAReadOnlyFolderIsNotItsSettingsFile) {
  testing::TempFolder home;
  testing::TempFolder library;
  const std::string victim = home.Write("victim", "[设定]\r\n");
  library.Write("a.txt", "x");
  ASSERT_EQ(::symlink(victim.c_str(), library.File("a.mzcfg").c_str()), 0);
  ASSERT_EQ(::chmod(library.path().c_str(), 0555), 0);
  const std::string chosen =
      FsPath(UsableNovelConfigPath(GbkPath(library.File("a.txt")), {home.path()}));
  ASSERT_EQ(::chmod(library.path().c_str(), 0755), 0);
  EXPECT_EQ(chosen.rfind(home.File("小说设定/"), 0), 0U) << chosen;
}

}  // namespace
}  // namespace mz
