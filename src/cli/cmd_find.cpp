// find: the reader's whole-novel find on the command line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/pagination_options.h"
#include "core/find/find_in_novel.h"
#include "core/text/encoding.h"

namespace mz::cli {

namespace {

constexpr const char* kFindUsage =
    "usage: mzreader-cli find FILE TEXT --item N [--up] [--match-case] ";

// The empty-text message of the find dialog.
constexpr const char* kNoText = "请输入待查找内容！";

bool ParseInt(const std::string& word, int* value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
    return false;
  *value = static_cast<int>(parsed);
  return true;
}

}  // namespace

int RunFind(Args& args) {
  const std::optional<PaginationOptions> options = TakePaginationOptions(args);
  if (!options) return kExitUsage;
  bool missing = false;
  const std::optional<std::string> item = args.TakeOption("--item", &missing);
  FindState state;
  state.wholeNovel = 1;
  state.searchUp = args.TakeFlag("--up");
  state.matchCase = args.TakeFlag("--match-case");
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain("find: unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  int selected = 0;
  if (missing || !item || args.words.size() != 2 || !ParseInt(*item, &selected)) {
    Complain(std::string(kFindUsage) + kPaginationOptionsUsage + " [--gbk]");
    return kExitUsage;
  }
  state.text = WordToGbk(args.words[1]);
  if (state.text.empty()) {
    Complain(kNoText);
    return kExitUsage;
  }
  int readStatus = kExitUnusable;
  const std::optional<PaginatedNovel> novel = ReadAndPaginate(args.words[0], *options, &readStatus);
  if (!novel) return readStatus;
  if (novel->result.outcome != PaginationOutcome::Ok) return ReportOutcome(*novel);
  const PageTable& contents = novel->result.table;
  if (selected < 0 || selected >= contents.Count()) {
    Complain("--item must be between 0 and " + std::to_string(contents.Count() - 1) + ", not " +
             *item);
    return kExitUsage;
  }
  const NovelFind found = FindInNovel(novel->file.text, contents, selected, state,
                                      novel->pagination.settings.pagePattern);
  if (found.hitPosition == kNone) {
    Complain(GbkToUtf8(found.message));
    return kExitUnusable;
  }
  Gbk line = DecimalText(found.hitPosition);
  line += '\t';
  line += DecimalText(found.selected);
  line += '\t';
  line += contents.Text(found.selected);
  line += '\n';
  WriteText(line, args.gbk);
  return kExitOk;
}

}  // namespace mz::cli
