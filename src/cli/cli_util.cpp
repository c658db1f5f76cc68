/*
 * Helpers shared by the subcommands: they take options out of the word list, write results to
 * stdout and complaints to stderr, and read novels. TakeEncodingOption() must run before
 * ReadNovel(), since it leaves the chosen encoding in a file-wide variable that ReadNovel()
 * consults first.
 */
#include "cli/cli_util.h"

#include <algorithm>
#include <cstdio>

#include "core/config/novel_config.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"
#include "core/text/encoding.h"

namespace mz::cli {
namespace {

// The run's --encoding; nullopt when it was not given.
std::optional<EncodingChoice> chosenEncoding;

}  // namespace

// Only an exact word matches, and only its first occurrence is taken. From "a --size 100 b" the
// result is "100" and "a b" remains. The next word is the value even if it begins with dashes.
std::optional<std::string> Args::TakeOption(std::string_view name, bool* missingValue) {
  auto it = std::find(words.begin(), words.end(), name);
  if (it == words.end()) return std::nullopt;
  if (it + 1 == words.end()) {
    if (missingValue != nullptr) *missingValue = true;
    words.erase(it);
    return std::nullopt;
  }
  // Copied before the erase, which destroys the word.
  std::string value = *(it + 1);
  words.erase(it, it + 2);
  return value;
}

bool Args::TakeFlag(std::string_view name) {
  auto it = std::find(words.begin(), words.end(), name);
  if (it == words.end()) return false;
  words.erase(it);
  return true;
}

// Nothing is appended, so callers supply their own line ends.
void WriteText(std::string_view gbkText, bool gbk) {
  const std::string out = gbk ? std::string(gbkText) : GbkToUtf8(gbkText);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void Complain(std::string_view utf8Message) {
  std::string line = "mzreader-cli: ";
  line += utf8Message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void ComplainUnreadableNovel(const NovelFile& file) {
  Complain(UnreadableNovelMessage(file));
  if (!file.error.empty()) Complain(file.error);
}

Gbk WordToGbk(std::string_view word) { return Utf8ToGbk(word); }

bool TakeEncodingOption(Args& args) {
  bool missing = false;
  const std::optional<std::string> name = args.TakeOption("--encoding", &missing);
  if (missing) {
    Complain("--encoding needs a value");
    return false;
  }
  if (!name) return true;
  // An unknown name leaves this empty, which the check below reports.
  chosenEncoding = ParseEncodingChoice(WordToGbk(*name));
  if (!chosenEncoding) {
    Complain("--encoding must be GBK, GB18030, UTF-8, Big5, UTF-16LE, UTF-16BE or 自动, not '" +
             *name + "'");
    return false;
  }
  return true;
}

NovelFile ReadNovel(const std::string& path) {
  EncodingChoice choice = EncodingChoice::Auto;
  if (chosenEncoding) {
    choice = *chosenEncoding;
  } else {
    // The novel's own settings are looked up only without a choice for the run; with no home
    // folder the choice stays Auto.
    const AppPaths paths = AppPathsFromEnvironment();
    if (!paths.home.empty()) {
      choice = NovelConfig(FsPath(UsableNovelConfigPath(GbkPath(path), paths))).ChosenEncoding();
    }
  }
  return ReadNovelFile(path, choice);
}

}  // namespace mz::cli
