#include "core/novel/novel_name.h"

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

}  // namespace mz
