#pragma once
// Whole-file reading and writing on file-system paths (UTF-8, "/" separators).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

struct FileResult {
  bool ok = false;
  std::string error;  // UTF-8, says what failed ("cannot create …: Permission denied")
  // Why it failed: the errno value of the failing call (ENOSPC, EACCES, ...), kLineBreakRefused
  // for a settings text refused because it would split its line, 0 when not known or no failure.
  int code = 0;
  explicit operator bool() const noexcept { return ok; }
};

inline constexpr int kLineBreakRefused = -1;

// The reason of a failure in the reader's own words (UTF-8, Chinese), for messages shown to the
// user: "磁盘空间不足" for ENOSPC, "没有写入权限" for EACCES, "设定值中含有换行符" for
// kLineBreakRefused, ...; "未知错误" when `code` is 0, "系统错误 N" for any other errno value N.
[[nodiscard]] std::string FailureReason(const FileResult& result);

// The file's bytes, or nullopt when it cannot be read (`error` receives why when given:
// "cannot open P: No such file or directory", "cannot read P: …"). A file of `maxBytes` bytes or
// more is refused ("cannot open P: the file is 2 GiB or larger" for the default limit). One read
// for a regular file; pipes and files that grow meanwhile are read on.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 31;  // positions are int
// `code` receives the errno value of a failure when given (EFBIG for a file too large).
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path,
                                                       std::string* error = nullptr,
                                                       std::size_t maxBytes = kMaxFileBytes,
                                                       int* code = nullptr);

// Replaces the file at `path` with `bytes` atomically: the bytes go to a temporary file in the same
// folder, which is flushed to disk and renamed over `path`. When anything fails the old file is
// left whole, the temporary file is removed and the result says why. The folder must exist.
// A `path` that is a symbolic link (or a chain of them) has its final target replaced, in the
// target's folder: the link stays a link.
[[nodiscard]] FileResult WriteFileAtomic(const std::string& path, std::string_view bytes);

[[nodiscard]] bool FileExists(const std::string& path);  // a regular file (links followed)
[[nodiscard]] bool FolderExists(const std::string& path);
// False when `path` is an existing folder that new files cannot be put into: not writable for this
// process, or, for root (who may write anywhere), a folder without any write permission bit,
// which its owner made read-only on purpose. True otherwise, a missing folder included.
[[nodiscard]] bool FolderTakesNewFiles(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
[[nodiscard]] bool CreateFolders(const std::string& path);
// Names of the entries of a folder (no "." and ".."), in the order the file system gives them.
[[nodiscard]] std::vector<std::string> ListFolder(const std::string& path, bool foldersOnly);

// A hint for a fresh buffer of many megabytes that is about to be written: its memory may be
// backed by huge pages where the system grants them on request, so that filling it costs a few
// hundred page faults instead of tens of thousands. Small buffers and other systems are left
// alone; the contents and the size never change.
void AdviseLargeBuffer(void* data, std::size_t size) noexcept;

// Test seam: when set, WriteFileAtomic fails after writing this many bytes of the temporary file
// (as a full disk would). Reset with std::nullopt.
void SetWriteFaultForTesting(std::optional<std::size_t> failAfterBytes);

}  // namespace mz
