#include "core/novel/novel_name.h"

#include <cstdint>
#include <cstdio>

#include "core/files/file_io.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

Gbk FileNameOf(std::string_view path) {
  const int slash = FindLast(path, "/");
  return Gbk(slash == kNone ? path : path.substr(static_cast<std::size_t>(slash)));
}

Gbk NovelNameFromFileName(std::string_view fileName) {
  Gbk name = RemoveAll(fileName, "《"_gbk);
  name = RemoveAll(name, "》"_gbk);
  name = RemoveAllNoCase(name, ".txt");
  name = RemoveAll(name, "<");
  name = RemoveAll(name, ">");
  const std::vector<Gbk> pieces = Split(name, "-");
  return Trim(pieces.empty() ? Gbk() : pieces.front());
}

Gbk NovelConfigPathFor(std::string_view novelPath) {
  const Gbk fileName = FileNameOf(novelPath);
  const std::string_view folder = novelPath.substr(0, novelPath.size() - fileName.size());
  // Only the last component changes: a folder named like the file is left alone.
  if (FindNoCase(fileName, ".txt") == kNone) return Gbk(novelPath) + ".mzcfg";
  return Gbk(folder) + ReplaceAllNoCase(fileName, ".txt", ".mzcfg");
}

namespace {

constexpr std::string_view kConfigExtension = ".mzcfg";

// The last component of the novel's NovelConfig path, as a file-system name.
std::string BesideFileName(std::string_view novelPath) {
  return FsPath(FileNameOf(NovelConfigPathFor(novelPath)));
}

// <FNV-1a of the whole path>-<NovelConfig file name>: the hash keeps novels of the same name in
// different folders apart. A name longer than a file system takes is cut on a character boundary
// before its ".mzcfg"; the hash of the whole path keeps it unique.
std::string HomeNovelConfigName(std::string_view novelPath) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : novelPath) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  std::string name = std::string(hex) + "-" + BesideFileName(novelPath);
  if (name.size() <= kMaxFileNameBytes) return name;
  const std::string_view extension =
      std::string_view(name).ends_with(kConfigExtension) ? kConfigExtension : std::string_view();
  std::size_t cut = kMaxFileNameBytes - extension.size();
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // UTF-8
  return name.substr(0, cut) + std::string(extension);
}

std::string HomeNovelConfigFsPath(std::string_view novelPath, const AppPaths& paths) {
  return paths.home + "/小说设定/" + HomeNovelConfigName(novelPath);
}

}  // namespace

Gbk UsableNovelConfigPath(std::string_view novelPath, const AppPaths& paths) {
  // A file made in the home folder once stays the novel's settings file, also after the novel's
  // folder has become writable: position and bookmarks live there.
  const std::string home = HomeNovelConfigFsPath(novelPath, paths);
  if (FileExists(home)) return GbkPath(home);
  const Gbk beside = NovelConfigPathFor(novelPath);
  const std::string besideFs = FsPath(beside);
  const std::string folder = besideFs.substr(0, besideFs.find_last_of('/') + 1);
  // A link beside the novel is no settings file (it is replaced when written); a name too long for
  // the file system can never be one.
  const bool fits = BesideFileName(novelPath).size() <= kMaxFileNameBytes;
  if (fits && (FileExists(besideFs, Links::Replace) ||
               FolderTakesNewFiles(folder.empty() ? "." : folder))) {
    return beside;
  }
  (void)CreateFolders(paths.home + "/小说设定");  // a failure shows when the settings are written
  return GbkPath(home);
}

}  // namespace mz
