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
#include <system_error>

namespace mz {
namespace {

std::optional<std::size_t> g_writeFault;

std::string Describe(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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
                                         std::size_t maxBytes) {
  auto fail = [&](const char* what, int fd, const std::string& why) -> std::optional<std::string> {
    if (fd >= 0) ::close(fd);
    if (error != nullptr) *error = std::string(what) + " " + path + ": " + why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open", -1, std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("cannot open", fd, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("cannot open", fd, std::strerror(EISDIR));
  const std::string tooLarge = maxBytes == kMaxFileBytes
                                   ? std::string("the file is 2 GiB or larger")
                                   : "the file is " + std::to_string(maxBytes) + " bytes or larger";
  if (info.st_size >= 0 && static_cast<std::uint64_t>(info.st_size) >= maxBytes) {
    return fail("cannot open", fd, tooLarge);
  }
  // One byte more than the size, so that the read that sees the end needs no growth.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  AdviseLargeBuffer(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done >= maxBytes) return fail("cannot open", fd, tooLarge);
      bytes.resize(std::min(bytes.size() * 2 + 4096, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read", fd, std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done >= maxBytes) {
    if (error != nullptr) *error = "cannot open " + path + ": " + tooLarge;
    return std::nullopt;
  }
  bytes.resize(done);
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
  std::string temp = FolderOf(path) + "/.mz-write-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {false, Describe("cannot create a file beside", path, errno)};
  // Keep the permissions of the file being replaced; a new file gets the usual 0644 less umask.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return {false, Describe("cannot write", path, error)};
  }
  return {true, {}};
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
