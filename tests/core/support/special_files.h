#pragma once
// Files that are not regular files, made in a test's own temporary folder.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <string>

namespace mz::testing {

// The kind of file at `path`, links not followed: 'f' file, 'l' link, 'c' character device,
// 'p' FIFO, 'd' folder, '-' nothing, '?' anything else.
inline char KindAt(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return '-';
  if (S_ISREG(info.st_mode)) return 'f';
  if (S_ISLNK(info.st_mode)) return 'l';
  if (S_ISCHR(info.st_mode)) return 'c';
  if (S_ISFIFO(info.st_mode)) return 'p';
  if (S_ISDIR(info.st_mode)) return 'd';
  return '?';
}

// A device node of the test's own, never a real one: a character device like /dev/null (1, 3)
// made at `path` where the system lets the test make one (as root), else a FIFO, which is just as
// much no regular file. Returns its kind ('c' or 'p'), or '-' when neither could be made.
inline char MakeDevice(const std::string& path) {
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return 'c';
  if (::mkfifo(path.c_str(), 0666) == 0) return 'p';
  return '-';
}

}  // namespace mz::testing
