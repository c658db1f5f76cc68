#pragma once
// The pagination options of the subcommands that paginate a novel (toc, contents, page), and the
// settings a novel is paginated with: those the reader would use, with the options on top.

#include <optional>
#include <string>

#include "cli/cli_util.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"
#include "core/text/gbk.h"

namespace mz::cli {

// The options as given; every text GBK.
struct PaginationOptions {
  std::optional<Gbk> mode;         // --mode 直接分页|支持分卷|按字数分
  std::optional<Gbk> pagePattern;  // --page-pattern P (as stored), or --page-expr E turned into one
  std::optional<Gbk> volumePattern;  // --volume-pattern V, or --volume-expr E
  std::optional<int> size;           // --size N
  std::optional<int> bodyLine;       // --body-line N ("正文起始行"; 0 for the top)
  bool detected = false;             // --detected: the best way DetectHeadings finds
  bool many = false;                 // --many: build the contents past SaneItemLimit()
};

// A page or volume pattern that can match an empty line, or more headings than one per 200
// characters without --many: the message is on stderr.
inline constexpr int kExitRefused = 4;

// Usage of the options, for the usage lines of the subcommands.
inline constexpr const char* kPaginationOptionsUsage =
    "[--mode 直接分页|支持分卷|按字数分] [--page-pattern P | --page-expr E] "
    "[--volume-pattern V | --volume-expr E] [--size N] [--body-line N] [--detected] [--many]";

// Takes the pagination options out of `args`. Expressions ("第X章 *") become patterns with
// DefaultDigitClass. On a usage error (a missing value, an unknown mode, a size or body line that
// is not an integer, a pattern and an expression for the same heading, --detected with settings)
// it returns nullopt and has said why on stderr.
[[nodiscard]] std::optional<PaginationOptions> TakePaginationOptions(Args& args);

// The settings of a novel and the files they came from.
struct NovelPagination {
  NovelConfig novel;      // the NovelConfig beside the novel
  ProgramConfig program;  // Config.ini of the home folder
  PaginationSettings settings;
};

// Resolves the settings of the novel at `novelPath` (a file-system path) exactly as the reader
// does: its NovelConfig, then ProgramConfig of the home folder ($MZREADER_HOME, …), then the
// built-in defaults; then each given option replaces its setting (a given mode counts as coming
// from nowhere: nothing is repaired for it). nullopt when the home folder cannot be used (it is no
// folder, or its Config.ini cannot be read); the reason is then on stderr.
[[nodiscard]] std::optional<NovelPagination> ResolveNovelPagination(
    const std::string& novelPath, const PaginationOptions& options);

// A novel read as the reader reads it and paginated with the settings the reader would use.
struct PaginatedNovel {
  NovelFile file;
  NovelPagination pagination;
  PaginationResult result;  // its page store's slices refer to file.text
};

// Reads the novel at `novelPath` (ReadNovelFile) and paginates it: with --detected by the best
// suggestion of DetectHeadings (its mode, patterns and body line). Settings whose page or volume
// pattern can match an empty line are refused (EmptyHeadingRefusal); past SaneItemLimit()
// headings the outcome is TooManyHeadings unless --many was given. nullopt when the file or the
// home folder cannot be used, nothing was detected or the settings are refused; the reason is then
// on stderr and `status` (when given) is the exit status: kExitUnusable or kExitRefused.
[[nodiscard]] std::optional<PaginatedNovel> ReadAndPaginate(const std::string& novelPath,
                                                            const PaginationOptions& options,
                                                            int* status = nullptr);

// The exit status of a pagination: kExitOk, or, for the outcomes where the reader shows a prompt,
// kExitPrompt with the prompt (and why a pattern found nothing) on stderr; TooManyHeadings gives
// kExitRefused with the question and how to go on. An invalid mode is
// repaired as the reader does before it ends: only the offending key goes.
[[nodiscard]] int ReportOutcome(const PaginatedNovel& novel);

}  // namespace mz::cli
