/*
 * Turns command-line words into pagination settings and runs the pagination with them.
 * TakePaginationOptions checks the options without touching a file; ReadAndPaginate then reads the
 * novel, lets ResolveNovelPagination layer the options over the stored settings, optionally swaps
 * in detected ones, and refuses patterns that match an empty line before paginating. ReportOutcome
 * comes last and turns the outcome into an exit status. Failures are told on stderr where they are
 * found, so callers only pass the status on.
 */
#include "cli/pagination_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/expression.h"
#include "core/regex/regex.h"

namespace mz::cli {

namespace {

// Takes option `name`; false on a missing value (said on stderr).
bool TakeValue(Args& args, std::string_view name, std::optional<std::string>* value) {
  bool missing = false;
  *value = args.TakeOption(name, &missing);
  if (missing) Complain(std::string(name) + " needs a value");
  return !missing;
}

// The pattern of a heading from either its pattern option or its expression option.
bool TakePattern(Args& args, std::string_view patternName, std::string_view exprName,
                 std::optional<Gbk>* pattern) {
  std::optional<std::string> given;
  std::optional<std::string> expression;
  // The || stops at the first option lacking its value, so one mistake gives one message.
  if (!TakeValue(args, patternName, &given) || !TakeValue(args, exprName, &expression)) {
    return false;
  }
  if (given && expression) {
    Complain(std::string(patternName) + " and " + std::string(exprName) +
             " cannot be given together");
    return false;
  }
  // With neither option given, the pattern stays unset, which later leaves the novel's stored
  // setting in force.
  if (given) *pattern = WordToGbk(*given);
  if (expression) *pattern = ExpressionToPattern(WordToGbk(*expression), DefaultDigitClass());
  return true;
}

// An integer option's value; false on one that is not an integer (said on stderr).
bool ParseInteger(const std::optional<std::string>& word, std::string_view name, long low,
                  std::optional<int>* value) {
  if (!word) return true;
  char* end = nullptr;
  // strtol reports overflow only through errno and never clears it, so an earlier error would
  // otherwise reject a good number.
  errno = 0;
  const long parsed = std::strtol(word->c_str(), &end, 10);
  // An empty word needs its own test, since strtol stops at its terminator and *end looks fine.
  // "12a" fails on *end; 3000000000 fails on errno where long has 32 bits, else on INT_MAX, which
  // keeps the cast to int lossless.
  if (word->empty() || *end != '\0' || errno != 0 || parsed < low || parsed > INT_MAX) {
    Complain(std::string(name) +
             (low == 0 ? " must be a whole number of 0 or more" : " must be an integer") +
             ", not '" + *word + "'");
    return false;
  }
  *value = static_cast<int>(parsed);
  return true;
}

}  // namespace

std::optional<PaginationOptions> TakePaginationOptions(Args& args) {
  PaginationOptions options;
  std::optional<std::string> mode;
  std::optional<std::string> size;
  std::optional<std::string> bodyLine;
  options.detected = args.TakeFlag("--detected");
  options.many = args.TakeFlag("--many");
  if (!TakeValue(args, "--mode", &mode) || !TakeValue(args, "--size", &size) ||
      !TakeValue(args, "--body-line", &bodyLine) ||
      !TakePattern(args, "--page-pattern", "--page-expr", &options.pagePattern) ||
      !TakePattern(args, "--volume-pattern", "--volume-expr", &options.volumePattern)) {
    return std::nullopt;
  }
  if (mode) {
    const Gbk gbkMode = WordToGbk(*mode);
    if (!IsValidPaginationMode(gbkMode)) {
      Complain("--mode must be 直接分页, 支持分卷 or 按字数分, not '" + *mode + "'");
      return std::nullopt;
    }
    options.mode = gbkMode;
  }
  // --size accepts negative numbers here, as its lower bound is INT_MIN; --body-line starts at 0.
  if (!ParseInteger(size, "--size", INT_MIN, &options.size) ||
      !ParseInteger(bodyLine, "--body-line", 0, &options.bodyLine))
    return std::nullopt;
  // --size is left out of this test because it combines with --detected: ReadAndPaginate carries
  // the page size over.
  if (options.detected &&
      (options.mode || options.pagePattern || options.volumePattern || options.bodyLine)) {
    Complain("--detected takes the mode, the patterns and the body line from detection: give none");
    return std::nullopt;
  }
  return options;
}

std::optional<NovelPagination> ResolveNovelPagination(const std::string& novelPath,
                                                      const PaginationOptions& options) {
  const AppPaths paths = AppPathsFromEnvironment();
  // A home folder that does not exist yet passes; only an empty path or something other than a
  // folder in its place is rejected.
  if (paths.home.empty() || (FileExists(paths.home) && !FolderExists(paths.home))) {
    Complain("the home folder '" + paths.home + "' cannot be used: it is not a folder");
    return std::nullopt;
  }
  std::string error;
  // A missing Config.ini is fine. One that exists but cannot be read ends the run here, before
  // ProgramConfig is built on it.
  if (FileExists(paths.configPath()) && !ReadFileBytes(paths.configPath(), &error)) {
    Complain("the home folder cannot be used: " + error);
    return std::nullopt;
  }
  NovelPagination result{NovelConfig(FsPath(UsableNovelConfigPath(GbkPath(novelPath), paths))),
                         ProgramConfig(paths.configPath()),
                         {}};
  result.settings = ResolvePaginationSettings(result.novel, result.program);
  if (options.mode) {
    result.settings.mode = *options.mode;
    result.settings.modeSource = ModeSource::BuiltIn;
  }
  // Presence counts, not content: an empty pattern or a body line of 0 still replaces the stored
  // value.
  if (options.pagePattern) result.settings.pagePattern = *options.pagePattern;
  if (options.volumePattern) result.settings.volumePattern = *options.volumePattern;
  if (options.size) result.settings.pageSize = *options.size;
  if (options.bodyLine) result.settings.bodyLine = *options.bodyLine;
  return result;
}

std::optional<PaginatedNovel> ReadAndPaginate(const std::string& novelPath,
                                              const PaginationOptions& options, int* status) {
  // Gives the reference below a target when the caller passed no status.
  int ignored = 0;
  int& exit = status != nullptr ? *status : ignored;
  // Set in advance so that the early returns for the file, the home folder and an empty detection
  // need not set it.
  exit = kExitUnusable;
  NovelFile file = ReadNovel(novelPath);
  if (!file.readable) {
    ComplainUnreadableNovel(file);
    return std::nullopt;
  }
  std::optional<NovelPagination> pagination = ResolveNovelPagination(novelPath, options);
  if (!pagination) return std::nullopt;
  PaginationSettings& settings = pagination->settings;
  const SearchText search(file.text);
  if (options.detected) {
    const std::vector<HeadingSuggestion> found = DetectHeadings(search);
    if (found.empty()) {
      Complain("--detected: no headings found in " + novelPath);
      return std::nullopt;
    }
    // The suggestion replaces the settings as a whole, so the page size, from --size or the stored
    // settings, is saved and put back.
    const int pageSize = settings.pageSize;
    settings = found.front().Settings();
    settings.pageSize = pageSize;
  }
  // Checked after options and detection are applied, so it covers the patterns really used, stored
  // ones included.
  if (const Gbk refusal = EmptyHeadingRefusal(settings); !refusal.empty()) {
    Complain(GbkToUtf8(refusal));
    exit = kExitRefused;
    return std::nullopt;
  }
  PaginationLimits limits;
  if (!options.many) limits.maxItems = SaneItemLimit(file.text.size());
  PaginationResult result = PaginateNovel(search, settings, limits);
  // Means only that pagination ran: its outcome may still be TooManyHeadings or a prompt, so the
  // caller has to ask ReportOutcome.
  exit = kExitOk;
  return PaginatedNovel{std::move(file), std::move(*pagination), std::move(result)};
}

int ReportOutcome(const PaginatedNovel& novel) {
  const PaginationResult& result = novel.result;
  if (result.outcome == PaginationOutcome::Ok) return kExitOk;
  if (result.outcome == PaginationOutcome::TooManyHeadings) {
    // The limit is computed from the same text size as in ReadAndPaginate, so the question names
    // the limit that was applied.
    Complain(GbkToUtf8(
        TooManyHeadingsQuestion(result.headingCount, SaneItemLimit(novel.file.text.size()))));
    Complain("give --many to build the contents anyway");
    return kExitRefused;
  }
  Complain(GbkToUtf8(OutcomeMessage(result.outcome)));
  if (!result.patternError.empty()) Complain("the pattern found nothing: " + result.patternError);
  // The repair writes to the settings files, not to this result. If it fails, the error is added
  // on stderr and the status stays kExitPrompt.
  if (result.outcome == PaginationOutcome::InvalidMode) {
    const NovelPagination& p = novel.pagination;
    const FileResult repair = RepairInvalidMode(p.settings, p.novel, p.program);
    if (!repair) Complain(repair.error);
  }
  return kExitPrompt;
}

}  // namespace mz::cli
