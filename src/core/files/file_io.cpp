#include "core/files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace mz {
namespace {

std::optional<std::size_t> g_writeFault;

constexpr std::size_t kReadChunk = 1 << 20;

std::string Describe(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names: symbolic links followed (a relative link from its own folder),
// at most 40 of them; the path itself when it is no link.
std::string LinkTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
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

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string* error,
                                         std::size_t maxBytes, int* code) {
  auto fail = [&](const char* what, int fd, int why,
                  const std::string& text = {}) -> std::optional<std::string> {
    if (fd >= 0) ::close(fd);
    if (error != nullptr) {
      *error = std::string(what) + " " + path + ": " + (text.empty() ? std::strerror(why) : text);
    }
    if (code != nullptr) *code = why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open", -1, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("cannot open", fd, errno);
  if (S_ISDIR(info.st_mode)) return fail("cannot open", fd, EISDIR);
  const std::string tooLarge = maxBytes == kMaxFileBytes
                                   ? std::string("the file is 2 GiB or larger")
                                   : "the file is " + std::to_string(maxBytes) + " bytes or larger";
  if (info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) >= maxBytes) {
    return fail("cannot open", fd, EFBIG, tooLarge);
  }
  // The bytes are read through a small buffer and appended, so the text's memory is written once
  // (a string sized first would be zeroed first). A large text asks for huge pages: some 25 000
  // page faults fewer for every 100 MB.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  AdviseLargeBuffer(bytes.data(), bytes.capacity());
  // (A pipe or a file of the /proc kind has size 0 and is read a page or more at a time.)
  const std::size_t chunkSize = std::clamp<std::size_t>(bytes.capacity(), 4096, kReadChunk);
  const std::unique_ptr<char[]> chunk(new char[chunkSize]);
  for (;;) {
    const ssize_t n = ::read(fd, chunk.get(), chunkSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read", fd, errno);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) >= maxBytes) {
      return fail("cannot open", fd, EFBIG, tooLarge);
    }
    bytes.append(chunk.get(), static_cast<std::size_t>(n));
  }
  ::close(fd);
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

FileResult WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const std::string target = LinkTarget(path);
  std::string temp = FolderOf(target) + "/.mz-write-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {false, Describe("cannot create a file beside", path, errno), errno};
  // Keep the permissions of the file being replaced; a new file gets the usual 0644 less umask.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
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
    return {false, Describe("cannot write", path, error), error};
  }
  return {true, {}};
}

std::string FailureReason(const FileResult& result) {
  switch (result.code) {
    case 0:
      return "未知错误";
    case kLineBreakRefused:
      return "设定值中含有换行符";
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
    default:
      return "系统错误 " + std::to_string(result.code);
  }
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

bool CreateFolders(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return FolderExists(path);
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

}  // namespace mz
