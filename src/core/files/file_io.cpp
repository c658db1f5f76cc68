#include "core/files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

namespace mz {
namespace {

std::optional<std::size_t> g_writeFault;
constexpr int kDefaultLockWaitMs = 3000;
int g_lockWaitMs = kDefaultLockWaitMs;

constexpr std::size_t kReadChunk = 1 << 20;
constexpr int kMaxLinkHops = 40;

std::string Describe(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

FileResult Failure(std::string error, int code, const std::string& path, bool reading = false) {
  return {false, std::move(error), code, path, reading};
}

FileResult Success(const std::string& path) { return {true, {}, 0, path, false}; }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names: symbolic links followed (a relative link from its own folder),
// at most kMaxLinkHops of them; the path itself when it is no link.
std::string LinkTarget(std::string path) {
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  return path;
}

// Writes all of `bytes` to `fd`, honouring the test fault. Returns 0 or an errno value.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  std::size_t limit = bytes.size();
  if (g_writeFault && *g_writeFault < limit) limit = *g_writeFault;
  while (done < limit) {
    const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return done < bytes.size() ? ENOSPC : 0;
}

// The file a write of `path` replaces: the path itself, or with Links::Follow the end of its link
// chain; `mode` receives the permissions to keep when a regular file is there (else nullopt).
// Fails for a folder, a FIFO, a device or a socket there, and for a chain of too many links.
FileResult WriteTarget(const std::string& path, Links links, std::string& target,
                       std::optional<mode_t>& mode) {
  target = links == Links::Follow ? LinkTarget(path) : path;
  mode.reset();
  struct stat info {};
  // A path that cannot be looked at is left to the write, which says why.
  if (::lstat(target.c_str(), &info) != 0) return Success(path);
  if (S_ISREG(info.st_mode)) {
    mode = info.st_mode & 07777;
  } else if (S_ISDIR(info.st_mode)) {
    return Failure(Describe("cannot write", path, EISDIR), EISDIR, path);
  } else if (S_ISLNK(info.st_mode)) {
    // Replace: the link itself is replaced. Follow: still a link after every hop.
    if (links == Links::Follow) return Failure(Describe("cannot write", path, ELOOP), ELOOP, path);
  } else {
    return Failure("cannot write " + path + ": not a regular file", kNotRegularFile, path);
  }
  return Success(path);
}

// The temporary file beside `target`, flushed and renamed over it. `path` names the file in
// messages.
FileResult ReplaceFile(const std::string& path, const std::string& target, std::string_view bytes,
                       std::optional<mode_t> mode) {
  std::string temp = FolderOf(target) + "/.mz-write-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failure(Describe("cannot create a file beside", path, errno), errno, path);
  // Keep the permissions of the file being replaced; a new file gets the usual 0666 less umask.
  if (mode) {
    ::fchmod(fd, *mode);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return Failure(Describe("cannot write", path, error), error, path);
  }
  return Success(path);
}

// An exclusive flock on a folder, held while it lives. Without a lock (the folder cannot be
// opened, or its file system has none) it holds nothing and `timedOut` stays false.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // Another reader holds it for the few milliseconds of one update; wait for it, a little
    // longer each time, but not for ever.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockWaitMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) break;  // no locks here: go on without
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut_ = true;
        break;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(20'000));
    }
    ::close(fd_);
    fd_ = -1;
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  [[nodiscard]] bool timedOut() const noexcept { return timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace

FileResult ReadRegularFile(const std::string& path, std::string& bytes,
                           const ReadOptions& options) {
  bytes.clear();
  auto fail = [&](const char* what, int fd, int why, const std::string& text = {}) {
    if (fd >= 0) ::close(fd);
    bytes.clear();
    return Failure(
        std::string(what) + " " + path + ": " + (text.empty() ? std::strerror(why) : text), why,
        path, true);
  };
  const std::string tooLarge =
      options.maxBytes == kMaxFileBytes
          ? std::string("the file is 2 GiB or larger")
          : "the file is " + std::to_string(options.maxBytes) + " bytes or larger";
  auto tooBig = [&](const struct stat& info) {
    return info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) >= options.maxBytes;
  };
  // What the path is, before anything is opened: opening a device can have effects of its own,
  // and a FIFO's open waits for a writer.
  struct stat info {};
  if ((options.followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
    return fail("cannot open", -1, errno);
  if (S_ISLNK(info.st_mode)) return fail("cannot open", -1, ELOOP, "a symbolic link");
  if (S_ISDIR(info.st_mode)) return fail("cannot open", -1, EISDIR);
  if (!S_ISREG(info.st_mode)) return fail("cannot open", -1, kNotRegularFile, "not a regular file");
  if (tooBig(info)) return fail("cannot open", -1, EFBIG, tooLarge);
  // The path may have changed since: the open never blocks and never follows a link it must not,
  // and the descriptor is checked again.
  const int flags =
      O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (options.followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return fail("cannot open", -1, errno);
  if (::fstat(fd, &info) != 0) return fail("cannot open", fd, errno);
  if (S_ISDIR(info.st_mode)) return fail("cannot open", fd, EISDIR);
  if (!S_ISREG(info.st_mode)) return fail("cannot open", fd, kNotRegularFile, "not a regular file");
  if (tooBig(info)) return fail("cannot open", fd, EFBIG, tooLarge);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The bytes are read through a small buffer and appended, so the text's memory is written once
  // (a string sized first would be zeroed first). A large text asks for huge pages: some 25 000
  // page faults fewer for every 100 MB.
  bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  AdviseLargeBuffer(bytes.data(), bytes.capacity());
  // (A file of the /proc kind has size 0 and is read a page or more at a time.)
  const std::size_t chunkSize = std::clamp<std::size_t>(bytes.capacity(), 4096, kReadChunk);
  const std::unique_ptr<char[]> chunk(new char[chunkSize]);
  for (;;) {
    const ssize_t n = ::read(fd, chunk.get(), chunkSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read", fd, errno);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) >= options.maxBytes) {
      return fail("cannot open", fd, EFBIG, tooLarge);
    }
    bytes.append(chunk.get(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Success(path);
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error,
                                         std::size_t maxBytes, int* code) {
  std::string bytes;
  const FileResult read = ReadRegularFile(path, bytes, {.maxBytes = maxBytes});
  if (error != nullptr) *error = read.error;
  if (code != nullptr) *code = read.code;
  if (!read) return std::nullopt;
  return bytes;
}

void AdviseLargeBuffer(void* data, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  if (size < 2 * kHugePage) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes, Links links) {
  std::string target;
  std::optional<mode_t> mode;
  if (FileResult checked = WriteTarget(path, links, target, mode); !checked) return checked;
  return ReplaceFile(path, target, bytes, mode);
}

FileResult UpdateFile(const std::string& path, Links links, const FileChange& change) {
  const std::string named = links == Links::Follow ? LinkTarget(path) : path;
  const FolderLock lock(FolderOf(named));
  if (lock.timedOut()) {
    return Failure("cannot write " + path + ": another program keeps its folder locked",
                   EWOULDBLOCK, path);
  }
  std::string target;
  std::optional<mode_t> mode;
  if (FileResult checked = WriteTarget(path, links, target, mode); !checked) return checked;
  std::string content;
  bool exists = false;
  if (mode) {
    // A regular file: it must be read, or it is kept as it is.
    FileResult read = ReadRegularFile(target, content, {.followLinks = false});
    if (!read) {
      read.path = path;
      return read;
    }
    exists = true;
  }
  const std::string before = content;
  change(content, exists);
  if (content == before) return Success(path);
  return ReplaceFile(path, target, content, mode);
}

std::string FailureReason(const FileResult& result) {
  if (result.reading) {
    switch (result.code) {
      case ENOENT:
      case ENOTDIR:
        return "文件不存在";
      case EACCES:
      case EPERM:
        return "没有读取权限";
      case EISDIR:
        return "是文件夹，不是文件";
      case kNotRegularFile:
        return "不是普通文件（管道或设备）";
      case ELOOP:
        return "这是一个符号链接";
      default:
        break;
    }
  }
  switch (result.code) {
    case 0:
      return "未知错误";
    case kLineBreakRefused:
      return "设定值中含有换行符";
    case kNotRegularFile:
      return "目标不是普通文件（管道或设备）";
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return "磁盘只读，不能写入";
    case ENOENT:
    case ENOTDIR:
      return "文件夹不存在";
    case EISDIR:
    case ENOTEMPTY:
      return "同名的文件夹已经存在";
    case ENAMETOOLONG:
      return "文件名太长";
    case EFBIG:
      return "文件太大";
    case EIO:
      return "磁盘读写出错";
    case EWOULDBLOCK:
      return "文件正被其他程序使用";
    case ELOOP:
      return "符号链接太多";
    default:
      return "系统错误 " + std::to_string(result.code);
  }
}

std::string FailureText(const FileResult& result) {
  return result.path + "：" + FailureReason(result);
}

bool FileExists(const std::string& path, Links links) {
  struct stat info {};
  const int rc =
      links == Links::Follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  return rc == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderTakesNewFiles(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return true;
  if (::access(path.c_str(), W_OK | X_OK) != 0) return false;
  return ::geteuid() != 0 || (info.st_mode & 0222) != 0;
}

bool CreateFolders(const std::string& path) { return MakeFolders(path).ok; }

FileResult MakeFolders(const std::string& path) {
  FileResult result;
  result.path = path;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (FolderExists(path)) {
    result.ok = true;
    return result;
  }
  result.code = !error || error.value() == EEXIST ? ENOTDIR : error.value();
  result.error = "cannot create " + path + ": " + std::strerror(result.code);
  return result;
}

std::vector<std::string> ListFolder(const std::string& path, bool foldersOnly) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (foldersOnly && !FolderExists(path + "/" + name)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

void SetWriteFaultForTesting(std::optional<std::size_t> failAfterBytes) {
  g_writeFault = failAfterBytes;
}

void SetLockWaitForTesting(std::optional<int> milliseconds) {
  g_lockWaitMs = milliseconds.value_or(kDefaultLockWaitMs);
}

}  // namespace mz
