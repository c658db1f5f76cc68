#include "core/config/ini.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

TEST(IniLookup, PrivateProfileReadRules) {
  const Gbk file =
      "; comment=1\r\n"
      "[程序]\r\n"
      "  分页方式 = 支持分卷 \r\n"
      "分页方式=直接分页\r\n"
      "Quoted=\"a b\"\r\n"
      "single=' c '\r\n"
      "mixed='d\"\r\n"
      "empty=\r\n"
      "[Other]\r\n"
      "key=other\r\n"
      "[程序]\r\n"
      "late=never\r\n"_gbk;
  struct Case {
    const char* section;
    const char* key;
    std::optional<const char*> expected;
  };
  const Case cases[] = {
      {"程序", "分页方式", "支持分卷"},  // first occurrence wins, blanks trimmed
      {"程序", "QUOTED", "a b"},         // ASCII case ignored, quotes dropped
      {"程序", "single", " c "},         // single quotes too
      {"程序", "mixed", "'d\""},         // only a matching pair encloses
      {"程序", "empty", ""},
      {"other", "KEY", "other"},
      {"程序", "late", std::nullopt},  // only the first section of a name counts
      {"程序", "comment", std::nullopt},
      {"缺少", "key", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const auto value = IniLookup(file, Utf8ToGbk(c.section), Utf8ToGbk(c.key));
    if (c.expected) {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(*value, Utf8ToGbk(*c.expected));
    } else {
      EXPECT_FALSE(value.has_value());
    }
  }
}

TEST(IniLookup, NamesAreComparedOnCharacterBoundaries) {
  // 丄 = 81 41: its trail byte is "A" and must not match a key "a" after lowering.
  const Gbk file = "[s]\r\nx\x81\x41=1\r\nx\x81\x61=2\r\n";
  EXPECT_EQ(IniLookup(file, "s", "x\x81\x61"), "2");
  EXPECT_EQ(IniLookup(file, "S", "x\x81\x41"), "1");
}

TEST(IniUpdate, KeepsEveryOtherLineByteForByte) {
  const Gbk file = "; keep me\r\n[a]\r\nx=1\r\nunknown=9\n\r\n[b]\r\ny=2";
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    std::optional<const char*> value;
    Gbk expected;
  };
  const Case cases[] = {
      {"replace", "A", "X", "5", "; keep me\r\n[a]\r\nX=5\r\nunknown=9\n\r\n[b]\r\ny=2"},
      {"add to section", "a", "z", "3",
       "; keep me\r\n[a]\r\nx=1\r\nunknown=9\nz=3\r\n\r\n[b]\r\ny=2"},
      {"add after last line without line end", "b", "z", "3",
       "; keep me\r\n[a]\r\nx=1\r\nunknown=9\n\r\n[b]\r\ny=2\r\nz=3\r\n"},
      {"new section", "c", "k", "v",
       "; keep me\r\n[a]\r\nx=1\r\nunknown=9\n\r\n[b]\r\ny=2\r\n[c]\r\nk=v\r\n"},
      {"delete", "a", "x", std::nullopt, "; keep me\r\n[a]\r\nunknown=9\n\r\n[b]\r\ny=2"},
      {"delete missing", "a", "nope", std::nullopt, file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string_view> value =
        c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
    EXPECT_EQ(IniUpdate(file, c.section, c.key, value), c.expected);
  }
}

TEST(IniUpdate, NewKeyNeverJoinsALineWithoutLineFeed) {
  // The last line ends in a lone CR: the new key must start a line of its own.
  const Gbk updated = IniUpdate("[b]\r\ny=2\r", "b", "z", "3");
  EXPECT_EQ(updated, "[b]\r\ny=2\r\r\nz=3\r\n");
  EXPECT_EQ(IniLookup(updated, "b", "z"), "3");
  EXPECT_EQ(IniLookup(updated, "b", "y"), "2");
}

TEST(IniUpdate, ALineBreakNeverSplitsTheFile) {
  const Gbk file = "[a]\r\nx=1\r\n";
  for (const char* value : {"new\r\n[b]\r\ny=2", "a\nb", "a\rb"}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(IniTextFits(value));
    EXPECT_EQ(IniUpdate(file, "a", "x", value), file);
    EXPECT_EQ(IniUpdate(file, "a", "z", value), file);
    EXPECT_EQ(IniUpdate(file, value, "z", "v"), file);
    EXPECT_EQ(IniUpdate(file, "a", value, "v"), file);
  }
  EXPECT_TRUE(IniTextFits("/书/a b.txt"_gbk));
}

TEST(IniFile, ALineBreakIsRefusedAndTheFileKept) {
  TempFolder folder;
  const std::string old = "[历史]\r\n历史1=/a.txt\r\n"_gbk;
  const std::string path = folder.Write("Config.ini", old);
  const FileResult result =
      IniWrite(path, "历史"_gbk, "历史2"_gbk, "/x\n[程序]\n分页方式=乱写.txt"_gbk);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.code, kLineBreakRefused);
  EXPECT_EQ(FailureReason(result), "设定值中含有换行符");
  EXPECT_EQ(folder.Read("Config.ini"), old);
  // Nothing is created for a refused value either.
  EXPECT_FALSE(IniWrite(folder.File("new.ini"), "a", "b", "c\r"));
  EXPECT_FALSE(FileExists(folder.File("new.ini")));
}

// Only a file whose links are followed on purpose (Config.ini) is replaced through them.
TEST(IniFile, AFollowedSymlinkIsReplacedThroughItsTarget) {
  TempFolder folder;
  ASSERT_TRUE(CreateFolders(folder.File("real")));
  const std::string target = folder.Write("real/Config.ini", "[a]\r\nx=1\r\n");
  // A relative link, and a link to that link.
  ASSERT_EQ(::symlink("real/Config.ini", folder.File("link.ini").c_str()), 0);
  ASSERT_EQ(::symlink(folder.File("link.ini").c_str(), folder.File("link2.ini").c_str()), 0);
  EXPECT_EQ(IniRead(folder.File("link2.ini"), "a", "x", "", Links::Follow), "1");
  ASSERT_TRUE(IniWrite(folder.File("link2.ini"), "a", "x", "2", Links::Follow));
  struct stat info {};
  ASSERT_EQ(::lstat(folder.File("link2.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::lstat(folder.File("link.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(folder.Read("real/Config.ini"), "[a]\r\nx=2\r\n");
  EXPECT_EQ(IniRead(target, "a", "x"), "2");
  // The temporary file was made beside the target, not beside the link.
  EXPECT_EQ(ListFolder(folder.File("real"), false), std::vector<std::string>{"Config.ini"});
}

TEST(IniFile, CreatesReadsWritesAndDeletes) {
  TempFolder folder;
  const std::string path = folder.File("Config.ini");
  EXPECT_EQ(IniRead(path, "程序"_gbk, "句柄"_gbk, "none"), "none");
  ASSERT_TRUE(IniWrite(path, "程序"_gbk, "句柄"_gbk, "42"));
  ASSERT_TRUE(IniWrite(path, "历史"_gbk, "历史1"_gbk, "/书/a.txt"_gbk));
  EXPECT_EQ(folder.Read("Config.ini"), "[程序]\r\n句柄=42\r\n[历史]\r\n历史1=/书/a.txt\r\n"_gbk);
  ASSERT_TRUE(IniDeleteKey(path, "历史"_gbk, "历史1"_gbk));
  EXPECT_EQ(IniRead(path, "历史"_gbk, "历史1"_gbk), "");
  // Deleting from a missing file creates nothing.
  ASSERT_TRUE(IniDeleteKey(folder.File("none.ini"), "a", "b"));
  EXPECT_FALSE(FileExists(folder.File("none.ini")));
}

TEST(IniFile, FailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string old = "[a]\r\nx=1\r\n; comment\r\n";
  const std::string path = folder.Write("Config.ini", old);
  SetWriteFaultForTesting(5);  // the disk fills up after five bytes
  const FileResult result = IniWrite(path, "a", "x", "a much longer value than before");
  SetWriteFaultForTesting(std::nullopt);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
  EXPECT_EQ(FailureReason(result), "磁盘空间不足");
  EXPECT_EQ(folder.Read("Config.ini"), old);
  // No temporary file is left behind.
  EXPECT_EQ(ListFolder(folder.path(), false), std::vector<std::string>{"Config.ini"});
}

TEST(IniFile, UnwritableFolderIsReported) {
  TempFolder folder;
  folder.Write("plain", "x");
  // A "folder" that is a file cannot take a settings file, whoever runs the test.
  const FileResult result = IniWrite(folder.File("plain/Config.ini"), "a", "b", "c");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("plain/Config.ini"), std::string::npos) << result.error;
}

TEST(IniFile, KeepsThePermissionsOfTheReplacedFile) {
  TempFolder folder;
  const std::string path = folder.Write("View.ini", "[设定]\r\n"_gbk);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(IniWrite(path, "设定"_gbk, "k", "v"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

}  // namespace
}  // namespace mz
