// name FILE: the novel's display name and the path of its settings file.
#include "cli/commands.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"

namespace mz::cli {

int RunName(Args& args) {
  if (args.words.size() != 1) {
    Complain("usage: mzreader-cli name FILE [--gbk]");
    return kExitUsage;
  }
  const Gbk path = GbkPath(args.words.front());
  WriteText(NovelNameFromFileName(FileNameOf(path)) + "\n", args.gbk);
  WriteText(UsableNovelConfigPath(path, AppPathsFromEnvironment()) + "\n", args.gbk);
  return kExitOk;
}

}  // namespace mz::cli
