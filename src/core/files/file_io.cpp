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
constexpr std::size_t kHugePage = 2 << 20;

// Asks for transparent huge pages for the whole 2 MiB pages within [data, data + size), before any
// of them is touched. Only an advice: nothing changes where the system does not take it.
void AdviseHugePages(char* data, std::size_t size) {
  if (size < 4 * kHugePage) return;
  const auto from = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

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
  // The bytes are read through a small buffer and appended, so the text's memory is written once
  // (a string sized first would be zeroed first). A large text asks for huge pages: some 25 000
  // page faults fewer for every 100 MB.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  AdviseHugePages(bytes.data(), bytes.capacity());
  // (A pipe or a file of the /proc kind has size 0 and is read a page or more at a time.)
  const std::size_t chunkSize = std::clamp<std::size_t>(bytes.capacity(), 4096, kReadChunk);
  const std::unique_ptr<char[]> chunk(new char[chunkSize]);
  for (;;) {
    const ssize_t n = ::read(fd, chunk.get(), chunkSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read", fd, std::strerror(errno));
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) >= maxBytes) {
      return fail("cannot open", fd, tooLarge);
    }
    bytes.append(chunk.get(), static_cast<std::size_t>(n));
  }
  const std::size_t done = bytes.size();
  ::close(fd);
  if (done >= maxBytes) {
    if (error != nullptr) *error = "cannot open " + path + ": " + tooLarge;
    return std::nullopt;
  }
  return bytes;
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
