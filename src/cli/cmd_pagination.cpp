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
  int readStatus = kExitUnusable;
  const std::optional<PaginatedNovel> novel =
      ReadAndPaginate(args.words.front(), *options, &readStatus);
  if (!novel) return readStatus;
  const PaginationResult& result = novel->result;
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
  return ReportOutcome(*novel);
}

}  // namespace

int RunToc(Args& args) { return Run(args, Output::Toc); }
int RunContents(Args& args) { return Run(args, Output::Contents); }

}  // namespace mz::cli
