#pragma once
// Shared pieces of the mzreader-cli subcommands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/encoding.h"
#include "core/text/gbk.h"

namespace mz::cli {

// Exit statuses of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUnusable = 1;  // the file or home folder cannot be used
inline constexpr int kExitUsage = 2;
inline constexpr int kExitPrompt = 3;  // the reader would have shown a prompt

// The words after the subcommand, with "--gbk" taken out.
struct Args {
  std::vector<std::string> words;
  bool gbk = false;  // write raw GBK instead of UTF-8

  // The value after option `name` ("--size 100"), removed from `words`; nullopt when absent.
  // `missingValue` is set when the option is last with nothing after it.
  std::optional<std::string> TakeOption(std::string_view name, bool* missingValue);
  bool TakeFlag(std::string_view name);
};

// Writes a GBK text to stdout: converted to UTF-8, or as it is when `gbk`.
void WriteText(std::string_view gbkText, bool gbk);
// A usage or failure message on stderr (UTF-8), with "mzreader-cli: " in front and a line end.
void Complain(std::string_view utf8Message);
// A novel that cannot be read, as the reader says it (UnreadableNovelMessage: "无法打开小说
// <path>：<reason>"), then the system's own words on a line of their own.
void ComplainUnreadableNovel(const NovelFile& file);

// A command-line word (UTF-8 from the terminal) as a GBK text.
[[nodiscard]] Gbk WordToGbk(std::string_view word);

// The encoding option of every command, "--encoding NAME" (a name of EncodingChoiceName, any
// spelling ParseEncodingChoice takes: GBK, GB18030, UTF-8, Big5, UTF-16LE, UTF-16BE, 自动). main()
// takes it out of the words before the command runs, as it does --gbk, and it holds for the whole
// run. False on a missing value or an unknown name, said on stderr.
[[nodiscard]] bool TakeEncodingOption(Args& args);
inline constexpr const char* kEncodingOptionUsage =
    "[--encoding GBK|GB18030|UTF-8|Big5|UTF-16LE|UTF-16BE|自动]";

// Reads the novel at `path` (a file-system path) as the reader does: in the encoding of
// --encoding, else in the one its settings file keeps ("文字编码"), else detected.
[[nodiscard]] NovelFile ReadNovel(const std::string& path);

}  // namespace mz::cli
