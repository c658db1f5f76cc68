// Reading and writing settings files in a folder of downloads made of anything: regular files,
// FIFOs, a device node of the target's own (like /dev/null), folders, and links to each, dangling
// and chained. Nothing ever blocks; a read gives bytes only from a regular file (not through a link
// unless links are followed) and gives them whole; a write changes nothing but its own path (with
// Links::Replace) or the final target of its link chain (with Links::Follow), never a file that is
// not regular, and leaves no temporary file behind.
//
// Input: eight entry bytes, then operations of two bytes each (operation, entry) and the rest as
// the bytes to write. Entry byte e makes entry "e<i>": e % 8 picks the kind (0 nothing, 1 file,
// 2 FIFO, 3 device, 4 folder, 5 link, 6 dangling link, 7 link to a link) and e / 8 the entry a
// link names.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "core/config/ini.h"
#include "core/files/file_io.h"

namespace {

constexpr int kEntries = 8;

std::string Name(int i) { return "e" + std::to_string(i); }

// What an entry is: its kind, its bytes (a file) or where it points (a link).
struct Entry {
  char kind = '-';
  std::string bytes;
  bool operator==(const Entry&) const = default;
};

Entry Look(const std::string& path) {
  struct stat info {};
  Entry entry;
  if (::lstat(path.c_str(), &info) != 0) return entry;
  if (S_ISREG(info.st_mode)) {
    entry.kind = 'f';
    std::string bytes;
    if (mz::ReadRegularFile(path, bytes, {.followLinks = false})) entry.bytes = bytes;
  } else if (S_ISLNK(info.st_mode)) {
    entry.kind = 'l';
    entry.bytes = std::filesystem::read_symlink(path).string();
  } else if (S_ISFIFO(info.st_mode)) {
    entry.kind = 'p';
  } else if (S_ISCHR(info.st_mode)) {
    entry.kind = 'c';
  } else if (S_ISDIR(info.st_mode)) {
    entry.kind = 'd';
  } else {
    entry.kind = '?';
  }
  return entry;
}

std::map<std::string, Entry> LookAll(const std::string& folder) {
  std::map<std::string, Entry> all;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    all[name] = Look(folder + "/" + name);
  }
  return all;
}

// The entry a path finally names with links followed (at most a few hops in this folder); ""
// when the chain is longer.
std::string FinalName(const std::string& folder, std::string name) {
  for (int hops = 0; hops < 10; ++hops) {
    const Entry entry = Look(folder + "/" + name);
    if (entry.kind != 'l') return name;
    name = std::filesystem::path(entry.bytes).filename().string();
  }
  return "";
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kEntries) return 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "mzfuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 0;
  const std::string folder = pattern;
  for (int i = 0; i < kEntries; ++i) {
    const std::string path = folder + "/" + Name(i);
    const std::string other = folder + "/" + Name(data[i] / 8 % kEntries);
    switch (data[i] % 8) {
      case 1:
        (void)mz::WriteFileAtomic(path, "[a]\r\nk=" + std::to_string(i) + "\r\n");
        break;
      case 2:
        ::mkfifo(path.c_str(), 0666);
        break;
      case 3:
        if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) ::mkfifo(path.c_str(), 0666);
        break;
      case 4:
        ::mkdir(path.c_str(), 0755);
        break;
      case 5:
        ::symlink(other.c_str(), path.c_str());
        break;
      case 6:
        ::symlink((folder + "/none").c_str(), path.c_str());
        break;
      case 7:
        ::symlink(Name(data[i] / 8 % kEntries).c_str(), path.c_str());  // relative
        break;
      default:
        break;
    }
  }
  std::size_t at = kEntries;
  const std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int op = 0; op < 6 && at + 2 <= size; ++op, at += 2) {
    const std::uint8_t what = data[at];
    const std::string name = Name(data[at + 1] % kEntries);
    const std::string path = folder + "/" + name;
    const std::string bytes(rest.substr(std::min(size, at + 2), 16));
    const mz::Links links = what & 1 ? mz::Links::Follow : mz::Links::Replace;
    const std::map<std::string, Entry> before = LookAll(folder);
    // The one entry an operation may change.
    const std::string changes = links == mz::Links::Follow ? FinalName(folder, name) : name;
    switch (what / 2 % 4) {
      case 0: {
        std::string read;
        const mz::FileResult result =
            mz::ReadRegularFile(path, read, {.followLinks = bool(what & 1)});
        const std::string final = what & 1 ? FinalName(folder, name) : name;
        const auto it = before.find(final);
        const bool regular = !final.empty() && it != before.end() && it->second.kind == 'f';
        Check(result.ok == regular);
        Check(read == (regular ? it->second.bytes : ""));
        Check(result.ok || FailureReason(result) != "");
        break;
      }
      case 1:
        (void)mz::WriteFileAtomic(path, bytes, links);
        break;
      case 2:
        (void)mz::IniWrite(path, "a", "k", bytes.substr(0, bytes.find_first_of("\r\n")), links);
        break;
      default:
        (void)mz::UpdateFile(path, links, [&](std::string& content, bool) { content += bytes; });
        break;
    }
    const std::map<std::string, Entry> after = LookAll(folder);
    for (const auto& [entry, was] : before) {
      const auto now = after.find(entry);
      if (entry == changes) {
        // Replaced by a regular file, or left alone; a file that is not regular never changes.
        Check(now != after.end());
        Check(now->second == was ||
              (now->second.kind == 'f' && (was.kind == 'f' || was.kind == 'l')));
      } else {
        Check(now != after.end() && now->second == was);
      }
    }
    for (const auto& [entry, now] : after) {
      Check(before.count(entry) == 1 || (entry == changes && now.kind == 'f'));
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
