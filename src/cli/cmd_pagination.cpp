// toc and contents: a novel's contents as the reader builds them.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/pagination_options.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz::cli {

namespace {

enum class Output { Toc, Contents };

// Reports the outcome: the prompt the reader would show, on stderr. Returns the exit status.
int Report(const PaginationResult& result, const NovelPagination& pagination) {
  if (result.outcome == PaginationOutcome::Ok) return kExitOk;
  Complain(GbkToUtf8(OutcomeMessage(result.outcome)));
  if (!result.patternError.empty()) Complain("the pattern found nothing: " + result.patternError);
  if (result.outcome == PaginationOutcome::InvalidMode) {
    // As the reader does before it ends: only the offending key goes.
    const FileResult repair =
        RepairInvalidMode(pagination.settings, pagination.novel, pagination.program);
    if (!repair) Complain(repair.error);
  }
  return kExitPrompt;
}

int Run(Args& args, Output output) {
  const char* name = output == Output::Toc ? "toc" : "contents";
  const std::optional<PaginationOptions> options = TakePaginationOptions(args);
  if (!options) return kExitUsage;
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain(std::string(name) + ": unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  if (args.words.size() != 1) {
    Complain(std::string("usage: mzreader-cli ") + name + " FILE " + kPaginationOptionsUsage +
             " [--gbk]");
    return kExitUsage;
  }
  const std::string& path = args.words.front();
  const NovelFile file = ReadNovelFile(path);
  if (!file.readable) {
    Complain(file.error.empty() ? "cannot read " + path : file.error);
    return kExitUnusable;
  }
  const std::optional<NovelPagination> pagination = ResolveNovelPagination(path, *options);
  if (!pagination) return kExitUnusable;

  const PaginationResult result = PaginateNovel(file.text, pagination->settings);
  if (output == Output::Toc) {
    Gbk lines;
    const auto& items = result.table.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      lines += DecimalText(static_cast<long long>(i));
      lines += '\t';
      lines += DecimalText(items[i].parent);
      lines += '\t';
      lines += DecimalText(items[i].icon);
      lines += '\t';
      lines += items[i].text;
      lines += '\n';
    }
    WriteText(lines, args.gbk);
  } else {
    WriteText(result.contentsHtml, args.gbk);
  }
  std::fflush(stdout);
  return Report(result, *pagination);
}

}  // namespace

int RunToc(Args& args) { return Run(args, Output::Toc); }
int RunContents(Args& args) { return Run(args, Output::Contents); }

}  // namespace mz::cli
