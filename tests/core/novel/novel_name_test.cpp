#include "core/novel/novel_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

}  // namespace
}  // namespace mz
