// page, style and convert: one page as the reader shows it, the generated style files, and
// simplified/traditional conversion of a text.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/pagination_options.h"
#include "core/config/display_style.h"
#include "core/config/program_config.h"
#include "core/display/conversion.h"
#include "core/display/page_colors.h"
#include "core/display/page_composer.h"
#include "core/display/page_status.h"
#include "core/display/style_sheet.h"
#include "core/display/text_filter.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace mz::cli {
namespace {

std::string ReadStdin() {
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, got);
  return bytes;
}

// A JSON string of a GBK text: UTF-8, with quotes, backslashes and control bytes escaped.
std::string JsonString(std::string_view gbkText) {
  std::string out = "\"";
  for (const char c : GbkToUtf8(gbkText)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// "INDEX" as a number: decimal digits only.
std::optional<int> ParseIndex(const std::string& word) {
  if (word.empty() || word.size() > 9 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stoi(word);
}

constexpr const char* kPageUsage = "usage: mzreader-cli page FILE INDEX [--sub N] ";

}  // namespace

int RunPage(Args& args) {
  bool subMissing = false;
  const std::optional<std::string> subWord = args.TakeOption("--sub", &subMissing);
  const std::optional<PaginationOptions> options = TakePaginationOptions(args);
  if (!options) return kExitUsage;
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain("page: unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  // -1: not given or not a number; sub-page 0: none asked for.
  const int index = args.words.size() == 2 ? ParseIndex(args.words[1]).value_or(-1) : -1;
  const int sub = subWord ? ParseIndex(*subWord).value_or(-1) : 0;
  if (index < 0 || subMissing || (subWord && sub < 1)) {
    Complain(std::string(kPageUsage) + kPaginationOptionsUsage + " [--gbk]");
    return kExitUsage;
  }

  const std::string& path = args.words.front();
  int readStatus = kExitUnusable;
  const std::optional<PaginatedNovel> novel = ReadAndPaginate(path, *options, &readStatus);
  if (!novel) return readStatus;
  // Where the reader asks or ends, the page it would show afterwards is not this command's.
  if (novel->result.outcome != PaginationOutcome::Ok) return ReportOutcome(*novel);
  const NovelFile& file = novel->file;
  const PaginationResult& result = novel->result;
  const PageLocation location =
      LocatePageText(file.text, result.table, result.store, result.mode, index);
  if (!location.found) {
    Complain("page: contents item " + args.words[1] + " has no page (items 1 to " +
             std::to_string(result.table.Count() - 1) + ")");
    return kExitUsage;
  }

  const AppPaths paths = AppPathsFromEnvironment();
  const ProgramConfig& program = novel->pagination.program;
  PageRequest request;
  request.title = Gbk(result.table.Text(index));
  request.pageText = location.pageText;
  request.filterOn = FilterIsOn(program.TextFilter());
  if (request.filterOn) request.filterEntries = ReadFilterEntries(paths.filterPath());
  request.conversion = ConversionModeFromSetting(program.Conversion());
  const NovelConfig::ReflowChoice reflow = novel->pagination.novel.Reflow();
  request.reflow = reflow.reflow;
  request.foldBlankLines = reflow.foldBlankLines;
  ComposedPage page = ComposePage(request);
  if (sub > 0) {
    // As a "?Page=N" link of the page's bar shows it.
    if (static_cast<std::size_t>(sub) > page.subPages.size()) {
      Complain("page: contents item " + args.words[1] + " has no sub-page " + *subWord);
      return kExitUsage;
    }
    const TextSlice subPage = page.subPages[static_cast<std::size_t>(sub - 1)];
    request.pageText = subPage.In(location.pageText);
    request.pageOffset = subPage.offset;
    request.subPage = sub;
    request.subPageCount = page.subPageCount;
    page = ComposePage(request);
  }

  const Gbk novelName = NovelNameFromFileName(FileNameOf(GbkPath(path)));
  // The page shown from its top.
  const PageStatus status = MakeReadingStatus(novelName, file.text.size(), location.slice, 0);
  const Gbk caption =
      PageCaption(location.title, result.table.Text(result.table.Parent(index)), novelName);
  std::string json = "{\n";
  json += "  \"title\": " + JsonString(location.title) + ",\n";
  json += "  \"bookName\": " + JsonString(page.bookName) + ",\n";
  json += "  \"bookContent\": " + JsonString(page.bookContent) + ",\n";
  json += "  \"status\": [" + JsonString(status.novelName) + ", " + JsonString(status.novelSize) +
          ", " + JsonString(status.progress) + ", " + JsonString(page.lineStatus) + ", " +
          JsonString(page.characterStatus) + "],\n";
  json += "  \"caption\": " + JsonString(caption) + ",\n";
  json += "  \"subPage\": " + std::to_string(page.subPage) + ",\n";
  json += "  \"subPageCount\": " + std::to_string(page.subPageCount) + "\n";
  json += "}\n";
  const std::string out = args.gbk ? Utf8ToGbk(json) : json;
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

int RunStyle(Args& args) {
  if (!args.words.empty()) {
    Complain("usage: mzreader-cli style");
    return kExitUsage;
  }
  const AppPaths paths = AppPathsFromEnvironment();
  const ProgramConfig config(paths.configPath());
  const FileResult written = WriteStyleFiles(paths, StyleInForce(LoadDisplayStyle(config), config));
  if (!written) {
    Complain("style: " + written.error);
    return kExitUnusable;
  }
  WriteText(GbkPath(paths.cssPath()) + "\n" + GbkPath(paths.scriptPath()) + "\n", args.gbk);
  return kExitOk;
}

int RunConvert(Args& args) {
  const bool simplified = args.TakeFlag("--simplified");
  const bool traditional = args.TakeFlag("--traditional");
  if (simplified == traditional || !args.words.empty()) {
    Complain("usage: mzreader-cli convert --simplified|--traditional < IN > OUT (GBK text)");
    return kExitUsage;
  }
  const std::string text = ReadStdin();
  const Gbk converted = simplified ? ToSimplified(text) : ToTraditional(text);
  std::fwrite(converted.data(), 1, converted.size(), stdout);
  return kExitOk;
}

}  // namespace mz::cli
