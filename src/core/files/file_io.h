#pragma once
// Whole-file reading and writing on file-system paths (UTF-8, "/" separators).
//
// Novels, their folders and templates come from downloads and shared folders, so every file the
// reader takes in is read by ReadRegularFile: only regular files, opened without blocking (a FIFO
// or a device never holds the reader up, and no device is ever opened), and, where links must not
// be followed, never through a symbolic link.
//
// Symbolic links and writes. A settings file is written by replacing it (a temporary file in the
// same folder, renamed over it), so a write never goes into a file it did not make. What happens
// to a link at the path is the caller's choice (Links):
// - Links::Replace, the default and the rule for every file in a novel's folder, a template
//   folder, 小说设定/ and the generated files of 模板/: a link is not the settings file. Reads see
//   no file there (the link's target is never opened, so a link to a private file cannot leak it
//   into a shared folder), and a write renames the new file over the link itself, so a dangling
//   link, a link to an existing file or a link to a device never changes anything outside. These
//   files come from downloads and shared folders, or are made by the reader itself.
// - Links::Follow, only for the two files the user keeps in the home folder, Config.ini and the
//   filter list 过滤.dll: the user may keep them elsewhere (a folder of dotfiles, say) and link
//   them in. The chain is followed and its final target replaced in the target's folder, so the
//   link stays a link. A target that is not a regular file (a device, a FIFO) is refused, never
//   replaced.
// In both, a path that is a folder, FIFO, socket or device is refused (kNotRegularFile, EISDIR).
// Links in the folders of a path are followed: the user chose the novel's folder.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

struct FileResult {
  bool ok = false;
  std::string error;  // UTF-8, says what failed ("cannot create …: Permission denied")
  // Why it failed: the errno value of the failing call (ENOSPC, EACCES, ...), kLineBreakRefused
  // for a settings text refused because it would split its line, kNotRegularFile for a path that
  // is a FIFO, device or socket; 0 when not known or no failure.
  int code = 0;
  std::string path = {};  // the file the result is about (UTF-8), also when it succeeded
  bool reading = false;   // the failure came from reading the file, not from writing it
  explicit operator bool() const noexcept { return ok; }
};

inline constexpr int kLineBreakRefused = -1;
inline constexpr int kNotRegularFile = -2;

// The reason of a failure in the reader's own words (UTF-8, Chinese), for messages shown to the
// user. Writing: "磁盘空间不足" for ENOSPC, "没有写入权限" for EACCES, "设定值中含有换行符" for
// kLineBreakRefused, "文件正被其他程序使用" for a lock that stays taken, ... Reading: "文件不存在"
// for ENOENT, "没有读取权限" for EACCES, "是文件夹，不是文件" for EISDIR,
// "不是普通文件（管道或设备）" for kNotRegularFile, "文件太大" for EFBIG, ... Always: "未知错误"
// when `code` is 0, "系统错误 N" for any other errno value N.
[[nodiscard]] std::string FailureReason(const FileResult& result);

// The failure as one line for the user: the path, "：" and FailureReason ("/书/a.txt：文件不存在").
[[nodiscard]] std::string FailureText(const FileResult& result);

// How a path that is a symbolic link is treated; see the top of this file.
enum class Links { Replace, Follow };

inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 31;  // positions are int

struct ReadOptions {
  std::size_t maxBytes = kMaxFileBytes;  // a file of this many bytes or more is refused (EFBIG)
  bool followLinks = true;               // false: a link at the path is refused (ELOOP)
};

// The one reader of files: `bytes` receives the whole file. Only a regular file is read: a folder
// fails with EISDIR, a FIFO, socket or device with kNotRegularFile, before anything is opened; the
// file is opened non-blocking (and without following a link unless `followLinks`), checked again
// on the open descriptor and read to its end (a file of the /proc kind that says size 0 included).
// On failure `bytes` is empty and the result says why, with `reading` set and errors such as
// "cannot open P: No such file or directory", "cannot open P: the file is 2 GiB or larger",
// "cannot open P: not a regular file", "cannot read P: …".
[[nodiscard]] FileResult ReadRegularFile(const std::string& path, std::string& bytes,
                                         const ReadOptions& options = {});

// ReadRegularFile with links followed: the file's bytes, or nullopt (`error` and `code` receive
// the failure's text and code when given).
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path,
                                                       std::string* error = nullptr,
                                                       std::size_t maxBytes = kMaxFileBytes,
                                                       int* code = nullptr);

// Replaces the file at `path` with `bytes` atomically: the bytes go to a temporary file in the same
// folder, which is flushed to disk and renamed over `path`. When anything fails the old file is
// left whole, the temporary file is removed and the result says why. The folder must exist. A
// replaced regular file keeps its permissions. Links as described at the top of this file.
[[nodiscard]] FileResult WriteFileAtomic(const std::string& path, std::string_view bytes,
                                         Links links = Links::Replace);

// One read-modify-write of the file at `path`. Under an advisory lock (flock on the folder that
// holds the file, so every update of a file there by any process of the reader waits for the one
// before), the file is read as it is now, `change` edits its content (empty, with `exists` false,
// for a missing file or, with Links::Replace, a link) and, when the content changed, the result
// replaces the file as WriteFileAtomic does, before the lock is released. A file that exists but
// cannot be read (no permission, not a regular file) is never replaced: the result says why. The
// lock is waited for a few seconds at most (another program could hold it for ever); then the
// update fails with EWOULDBLOCK. Where the folder cannot be locked (no read permission, a file
// system without locks) the update goes on unlocked.
using FileChange = std::function<void(std::string& content, bool exists)>;
[[nodiscard]] FileResult UpdateFile(const std::string& path, Links links, const FileChange& change);

// A regular file is at `path`: links followed, or with Links::Replace a link counts as no file.
[[nodiscard]] bool FileExists(const std::string& path, Links links = Links::Follow);
[[nodiscard]] bool FolderExists(const std::string& path);
// False when `path` is an existing folder that new files cannot be put into: not writable for this
// process, or, for root (who may write anywhere), a folder without any write permission bit,
// which its owner made read-only on purpose. True otherwise, a missing folder included.
[[nodiscard]] bool FolderTakesNewFiles(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
[[nodiscard]] bool CreateFolders(const std::string& path);
// The same with the reason of a failure: `path` and the errno of the call that failed (ENOTDIR
// also where a file stands in the folder's place), as for a write.
[[nodiscard]] FileResult MakeFolders(const std::string& path);
// Names of the entries of a folder (no "." and ".."), in the order the file system gives them.
[[nodiscard]] std::vector<std::string> ListFolder(const std::string& path, bool foldersOnly);

// The longest file name (one path component, in bytes) that file systems take.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// A hint for a fresh buffer of many megabytes that is about to be written: its memory may be
// backed by huge pages where the system grants them on request, so that filling it costs a few
// hundred page faults instead of tens of thousands. Small buffers and other systems are left
// alone; the contents and the size never change.
void AdviseLargeBuffer(void* data, std::size_t size) noexcept;

// Test seam: when set, WriteFileAtomic fails after writing this many bytes of the temporary file
// (as a full disk would). Reset with std::nullopt.
void SetWriteFaultForTesting(std::optional<std::size_t> failAfterBytes);

// Test seam: how long UpdateFile waits for a folder lock that another holder keeps, in
// milliseconds (a few thousand by default); nullopt restores the default.
void SetLockWaitForTesting(std::optional<int> milliseconds);

}  // namespace mz
