// Reading only regular files without blocking, writing never through a link where links are not
// the settings file's, and read-modify-writes under a folder lock.
#include "core/files/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "core/support/special_files.h"
#include "core/support/temp_folder.h"

namespace mz {
namespace {

using testing::KindAt;
using testing::MakeDevice;
using testing::TempFolder;

// Runs `read` in a child process as the user "nobody", for a file without read permission that
// root would read anyway; its exit status is the failure code it got (0 for success).
int CodeAsNobody(const std::function<int()>& read) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(200);
    ::_exit(read() & 0xFF);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadRegularFile, ReadsOnlyRegularFilesAndNeverBlocks) {
  TempFolder folder;
  const std::string text = folder.Write("a.txt", "abc");
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0666), 0);  // opened blocking, it waits for ever
  ASSERT_EQ(::symlink("a.txt", folder.File("link").c_str()), 0);
  ASSERT_TRUE(CreateFolders(folder.File("dir")));
  std::filesystem::resize_file(folder.Write("big", ""), std::uintmax_t{1} << 31);  // sparse
  struct Case {
    std::string path;
    bool followLinks;
    int code;  // 0: read "abc"
    const char* reason;
  } cases[] = {
      {text, true, 0, ""},
      {folder.File("link"), true, 0, ""},
      {folder.File("link"), false, ELOOP, "这是一个符号链接"},
      {folder.File("none"), true, ENOENT, "文件不存在"},
      {folder.File("a.txt/x"), true, ENOTDIR, "文件不存在"},
      {folder.File("dir"), true, EISDIR, "是文件夹，不是文件"},
      {folder.File("fifo"), true, kNotRegularFile, "不是普通文件（管道或设备）"},
      {"/dev/zero", true, kNotRegularFile, "不是普通文件（管道或设备）"},  // read: nothing changes
      {folder.File("big"), true, EFBIG, "文件太大"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "old";
    const FileResult read = ReadRegularFile(c.path, bytes, {.followLinks = c.followLinks});
    EXPECT_EQ(read.ok, c.code == 0);
    EXPECT_EQ(read.code, c.code);
    EXPECT_EQ(read.path, c.path);
    EXPECT_EQ(bytes, c.code == 0 ? "abc" : "");
    if (c.code != 0) {
      EXPECT_TRUE(read.reading);
      EXPECT_EQ(FailureReason(read), c.reason);
      EXPECT_EQ(FailureText(read), c.path + "：" + c.reason);
      EXPECT_EQ(read.error.rfind("cannot open " + c.path + ": ", 0), 0U) << read.error;
    }
  }
  std::string bytes;
  EXPECT_EQ(ReadRegularFile(text, bytes, {.maxBytes = 3}).code, EFBIG);
  EXPECT_TRUE(ReadRegularFile(text, bytes, {.maxBytes = 4}));

  // No read permission (checked as another user when the test runs as root), in a folder that
  // user may enter.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(text.c_str(), 0), 0);
  EXPECT_EQ(CodeAsNobody([&] {
              std::string b;
              const FileResult r = ReadRegularFile(text, b);
              return r ? 0 : FailureReason(r) == "没有读取权限" ? 1 : 2;
            }),
            1);
}

TEST(WriteFileAtomic, ALinkIsReplacedItselfUnlessFollowedOnPurpose) {
  enum class Target { Dangling, File, Device };
  struct Case {
    const char* name;
    Target target;
    Links links;
    bool written;
    char pathKind;    // "settings" afterwards
    char targetKind;  // what the link named, afterwards
    const char* targetBytes;
  } cases[] = {
      {"dangling, replaced", Target::Dangling, Links::Replace, true, 'f', '-', ""},
      {"dangling, followed", Target::Dangling, Links::Follow, true, 'l', 'f', "new"},
      {"existing file, replaced", Target::File, Links::Replace, true, 'f', 'f', "private"},
      {"existing file, followed", Target::File, Links::Follow, true, 'l', 'f', "new"},
      {"device, replaced", Target::Device, Links::Replace, true, 'f', 'c', ""},
      {"device, followed", Target::Device, Links::Follow, false, 'l', 'c', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("settings");
    const std::string target = folder.File("target");
    char targetKind = c.targetKind;
    if (c.target == Target::File) folder.Write("target", "private");
    if (c.target == Target::Device && MakeDevice(target) == 'p') targetKind = 'p';
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    const FileResult written = WriteFileAtomic(path, "new", c.links);
    EXPECT_EQ(written.ok, c.written) << written.error;
    EXPECT_EQ(written.path, path);
    EXPECT_EQ(KindAt(path), c.pathKind);
    EXPECT_EQ(KindAt(target), targetKind);
    if (targetKind == 'f') {
      EXPECT_EQ(folder.Read("target"), c.targetBytes);
    }
    if (c.pathKind == 'f') {
      EXPECT_EQ(folder.Read("settings"), "new");
    }
    if (!c.written) {
      EXPECT_EQ(written.code, kNotRegularFile);
      EXPECT_EQ(FailureReason(written), "目标不是普通文件（管道或设备）");
    }
  }
}

TEST(WriteFileAtomic, AFolderFifoOrDeviceAtThePathIsRefusedAndKept) {
  TempFolder folder;
  const std::string device = folder.File("device");
  const char deviceKind = MakeDevice(device);
  // A FIFO, a device or a folder at the path itself is refused and left as it is.
  for (const std::string& name : {std::string("fifo"), std::string("dir")}) {
    SCOPED_TRACE(name);
    const std::string at = folder.File(name);
    ASSERT_TRUE(name == "fifo" ? ::mkfifo(at.c_str(), 0666) == 0 : CreateFolders(at));
    const FileResult written = WriteFileAtomic(at, "x");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.code, name == "fifo" ? kNotRegularFile : EISDIR);
    EXPECT_EQ(KindAt(at), name == "fifo" ? 'p' : 'd');
  }
  EXPECT_EQ(WriteFileAtomic(device, "x").code, kNotRegularFile);
  EXPECT_EQ(KindAt(device), deviceKind);
  EXPECT_EQ(ListFolder(folder.path(), false).size(), 3U);  // no temporary file left
}

TEST(UpdateFile, ChangesWhatTheFileHoldsNowAndKeepsWhatItCannotRead) {
  TempFolder folder;
  const std::string path = folder.File("a.ini");
  auto append = [](std::string text) {
    return [text](std::string& content, bool) { content += text; };
  };
  // A missing file is created only when the change gives it content.
  EXPECT_TRUE(
      UpdateFile(path, Links::Replace, [](std::string&, bool exists) { EXPECT_FALSE(exists); }));
  EXPECT_EQ(KindAt(path), '-');
  ASSERT_TRUE(UpdateFile(path, Links::Replace, append("1")));
  ASSERT_TRUE(UpdateFile(path, Links::Replace, append("2")));
  EXPECT_EQ(folder.Read("a.ini"), "12");

  // A link in a folder of downloads: its target is neither read nor written.
  const std::string secret = folder.Write("secret", "private");
  ASSERT_EQ(::symlink(secret.c_str(), folder.File("link.ini").c_str()), 0);
  ASSERT_TRUE(
      UpdateFile(folder.File("link.ini"), Links::Replace, [](std::string& content, bool exists) {
        EXPECT_FALSE(exists);
        EXPECT_EQ(content, "");
        content = "mine";
      }));
  EXPECT_EQ(KindAt(folder.File("link.ini")), 'f');
  EXPECT_EQ(folder.Read("link.ini"), "mine");
  EXPECT_EQ(folder.Read("secret"), "private");

  // A FIFO is refused without blocking and stays.
  ASSERT_EQ(::mkfifo(folder.File("fifo.ini").c_str(), 0666), 0);
  const FileResult fifo = UpdateFile(folder.File("fifo.ini"), Links::Replace, append("x"));
  EXPECT_EQ(fifo.code, kNotRegularFile);
  EXPECT_EQ(KindAt(folder.File("fifo.ini")), 'p');

  // A file that cannot be read is never replaced.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_EQ(CodeAsNobody([&] { return UpdateFile(path, Links::Replace, append("3")).code; }),
            EACCES);
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(folder.Read("a.ini"), "12");
}

TEST(UpdateFile, WaitsForTheFolderLockAndGivesUpOnAHolderThatKeepsIt) {
  TempFolder folder;
  const std::string path = folder.Write("a.ini", "1");
  const int held = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SetLockWaitForTesting(0);
  const FileResult locked =
      UpdateFile(path, Links::Replace, [](std::string& content, bool) { content += "2"; });
  SetLockWaitForTesting(std::nullopt);
  EXPECT_FALSE(locked);
  EXPECT_EQ(locked.code, EWOULDBLOCK);
  EXPECT_EQ(FailureReason(locked), "文件正被其他程序使用");
  EXPECT_EQ(folder.Read("a.ini"), "1");
  ::close(held);  // released
  EXPECT_TRUE(UpdateFile(path, Links::Replace, [](std::string& content, bool) { content += "2"; }));
  EXPECT_EQ(folder.Read("a.ini"), "12");
}

}  // namespace
}  // namespace mz
