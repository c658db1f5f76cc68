#include "cli/cli_util.h"

#include <algorithm>
#include <cstdio>

#include "core/text/encoding.h"

namespace mz::cli {

std::optional<std::string> Args::TakeOption(std::string_view name, bool* missingValue) {
  auto it = std::find(words.begin(), words.end(), name);
  if (it == words.end()) return std::nullopt;
  if (it + 1 == words.end()) {
    if (missingValue != nullptr) *missingValue = true;
    words.erase(it);
    return std::nullopt;
  }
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

}  // namespace mz::cli
