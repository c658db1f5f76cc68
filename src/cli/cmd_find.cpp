// find: the reader's whole-novel find on the command line, one hit from a contents item (as
// "查找...") or every hit (as "查找全部").
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/pagination_options.h"
#include "core/display/conversion.h"
#include "core/find/find_all.h"
#include "core/find/find_in_novel.h"
#include "core/find/find_texts.h"
#include "core/text/encoding.h"

namespace mz::cli {

namespace {

constexpr const char* kFindUsage =
    "usage: mzreader-cli find FILE TEXT (--item N [--up] | --all) [--match-case] [--regex] ";

// The output is written in pieces of about this size.
constexpr std::size_t kOutputBytes = 64 * 1024;

bool ParseInt(const std::string& word, int* value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
    return false;
  *value = static_cast<int>(parsed);
  return true;
}

// "ITEM<TAB>POSITION<TAB>CONTEXT" for every hit (the context converted as the reader's page is),
// then "TOTAL<TAB>N". Without a hit "查找结束！" goes to stderr too, with exit status 1.
int FindAll(const PaginatedNovel& novel, const FindQuery& query, bool gbk) {
  const std::string_view text = novel.file.text;
  const ConversionMode conversion =
      ConversionModeFromSetting(novel.pagination.program.Conversion());
  Gbk out;
  const FindAllResult result = FindAllInNovel(
      text, novel.result.table, novel.result.store, novel.result.mode, query,
      [&](std::span<const FoundHit> hits) {
        for (const FoundHit& hit : hits) {
          const HitContext context = MakeHitContext(text, hit.position, hit.length, conversion);
          out += DecimalText(hit.item);
          out += '\t';
          out += DecimalText(hit.position);
          out += '\t';
          out += context.before;
          out += context.match;
          out += context.after;
          out += '\n';
          if (out.size() >= kOutputBytes) {
            WriteText(out, gbk);
            out.clear();
          }
        }
      });
  out += "TOTAL\t" + DecimalText(static_cast<long long>(result.count)) + "\n";
  WriteText(out, gbk);
  std::fflush(stdout);
  if (!result.message.empty()) Complain(GbkToUtf8(result.message));
  return result.status == FindAllStatus::Done && result.count > 0 ? kExitOk : kExitUnusable;
}

}  // namespace

int RunFind(Args& args) {
  const std::optional<PaginationOptions> options = TakePaginationOptions(args);
  if (!options) return kExitUsage;
  bool missing = false;
  const std::optional<std::string> item = args.TakeOption("--item", &missing);
  const bool all = args.TakeFlag("--all");
  FindState state;
  state.wholeNovel = 1;
  state.searchUp = args.TakeFlag("--up");
  state.matchCase = args.TakeFlag("--match-case");
  state.regex = args.TakeFlag("--regex");
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain("find: unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  int selected = 0;
  const bool fromItem = !all && item && ParseInt(*item, &selected);
  if (missing || args.words.size() != 2 || (all ? item.has_value() || state.searchUp : !fromItem)) {
    Complain(std::string(kFindUsage) + kPaginationOptionsUsage + " " + kEncodingOptionUsage +
             " [--gbk]");
    return kExitUsage;
  }
  state.text = WordToGbk(args.words[1]);
  const FindQuery query{state.text, state.matchCase, state.regex};
  if (const Gbk error = FindQueryError(query); !error.empty()) {
    Complain(GbkToUtf8(error));
    return kExitUsage;
  }
  int readStatus = kExitUnusable;
  const std::optional<PaginatedNovel> novel = ReadAndPaginate(args.words[0], *options, &readStatus);
  if (!novel) return readStatus;
  if (novel->result.outcome != PaginationOutcome::Ok) return ReportOutcome(*novel);
  if (all) return FindAll(*novel, query, args.gbk);

  const PageTable& contents = novel->result.table;
  if (selected < 0 || selected >= contents.Count()) {
    Complain("--item must be between 0 and " + std::to_string(contents.Count() - 1) + ", not " +
             *item);
    return kExitUsage;
  }
  const NovelFind found = FindInNovel(novel->file.text, contents, novel->result.store,
                                      novel->result.mode, selected, state);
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
