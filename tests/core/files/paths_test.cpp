/*
 * Checks how the program's home folder is chosen, how paths pass between GBK and the file system's
 * UTF-8, and the basic file reads and writes. The home folder is the root from which the other
 * paths are built, so its order of choice decides where settings and templates live.
 */
#include "core/files/paths.h"

#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using testing::TempFolder;

// An explicit folder comes first and loses its trailing slash. Without one, the third argument is
// preferred to .config under the fourth.
TEST(AppPaths, HomeFolderOrder) {
  TempFolder exe;
  EXPECT_EQ(FindAppPaths("/h/", exe.path(), "/x", "/u").home, "/h");
  EXPECT_EQ(FindAppPaths("", exe.path(), "/x", "/u").home, "/x/mzreader");
  EXPECT_EQ(FindAppPaths("", exe.path(), "", "/u").home, "/u/.config/mzreader");
  // An empty file of this name is enough to make the program's own folder the home, ahead of /x;
  // it is written only now because the earlier expectations need it absent.
  exe.Write("portable", "");
  EXPECT_EQ(FindAppPaths("", exe.path(), "/x", "/u").home, exe.path());

  const AppPaths paths{"/h"};
  EXPECT_EQ(paths.configPath(), "/h/Config.ini");
  EXPECT_EQ(paths.filterPath(), "/h/过滤.dll");
  EXPECT_EQ(paths.pageTempPath(), "/h/模板/Temp.edb");
  EXPECT_EQ(paths.templatePath("默认"), "/h/模板/默认");
  EXPECT_EQ(paths.cssPath(), "/h/模板/css.css");
  EXPECT_EQ(paths.scriptPath(), "/h/模板/AutoScroll.js");
}

TEST(AppPaths, GbkPathsMeetTheFileSystemAsUtf8) {
  // A backslash is part of a Linux file name and crosses the boundary unchanged, both ways.
  EXPECT_EQ(FsPath(Utf8ToGbk("/书/a\\b.txt")), "/书/a\\b.txt");
  EXPECT_EQ(GbkPath("/书/a\\b.txt"), Utf8ToGbk("/书/a\\b.txt"));
  EXPECT_EQ(GbkPath("/书/a.txt"), Utf8ToGbk("/书/a.txt"));
  // A character outside GBK survives the trip as a four-byte form.
  EXPECT_EQ(FsPath(GbkPath("/𠀀.txt")), "/𠀀.txt");
}

TEST(FileIo, ReadAndAtomicWrite) {
  TempFolder folder;
  std::string error;
  EXPECT_FALSE(ReadFileBytes(folder.File("none"), &error).has_value());
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(ReadFileBytes(folder.path(), &error).has_value());

  const std::string path = folder.File("f.bin");
  // The length is given because the NUL would otherwise end the string after one byte.
  const std::string bytes("a\0b\r\n", 5);
  ASSERT_TRUE(WriteFileAtomic(path, bytes));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(folder.path()));
  EXPECT_TRUE(FolderExists(folder.path()));
  ASSERT_TRUE(CreateFolders(folder.File("模板/默认")));
  // With true only folders directly inside are listed, so neither f.bin nor the nested 默认 appears.
  EXPECT_EQ(ListFolder(folder.path(), true), std::vector<std::string>{"模板"});
}

}  // namespace
}  // namespace mz
