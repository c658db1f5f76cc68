// mzreader-cli: the reader's rules on the command line.

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace {

// Printed with fputs through data(), which needs a terminating zero; the view spans a whole string
// literal, so one follows it. A view cut from a longer text would print past its end.
constexpr std::string_view kUsage =
    "usage: mzreader-cli [--help] [--version] COMMAND [ARGS] [--encoding NAME] [--gbk]\n"
    "\n"
    "commands:\n"
    "  name FILE               the novel's name and the path of its settings file\n"
    "  toc FILE [OPTIONS]      the contents: INDEX<TAB>PARENT<TAB>ICON<TAB>TEXT per item\n"
    "  contents FILE [OPTIONS] the HTML contents page\n"
    "  page FILE INDEX [--sub N] [OPTIONS]\n"
    "                          one page as the reader shows it, as JSON\n"
    "  style                   writes css.css and AutoScroll.js of the home folder\n"
    "  convert --simplified|--traditional\n"
    "                          converts GBK text from stdin to stdout\n"
    "  pinyin TEXT             the pinyin popup's cells: READING<TAB>CHARACTER per character\n"
    "  speak --list-voices | TEXT [--voice NAME] [--wav FILE]\n"
    "                          reads TEXT aloud (or writes it to a WAV file); lists the voices\n"
    "  speak FILE --items N[-M] --out DIR [--voice NAME] [--rate R] [--format wav|flac|ogg]\n"
    "        [OPTIONS]         reads contents items N to M into one audio file each, named by\n"
    "                          index and title; files already there are kept\n"
    "  find FILE TEXT --item N [--up] [--match-case] [--regex] [OPTIONS]\n"
    "                          the whole-novel find from contents item N: HIT<TAB>ITEM<TAB>TEXT\n"
    "  find FILE TEXT --all [--match-case] [--regex] [OPTIONS]\n"
    "                          every hit: ITEM<TAB>POSITION<TAB>CONTEXT, then TOTAL<TAB>N\n"
    "  detect FILE [--volumes] the headings found, best first: COUNT<TAB>TEXT<TAB>KIND[<TAB>LINE]\n"
    "                          per line, KIND expression (--page-expr) or pattern (--page-pattern),\n"
    "                          LINE the body line (--body-line) when the headings begin there\n"
    "  detect FILE --report    the contents check of the best way: KIND<TAB>ITEM<TAB>TEXT per\n"
    "                          finding, KIND gap, repeat, long, short or front\n"
    "\n"
    "pagination options: --mode 直接分页|支持分卷|按字数分, --page-pattern P, --volume-pattern V,\n"
    "  --page-expr E, --volume-expr E (expressions such as \"第X章 *\"), --size N,\n"
    "  --body-line N (headings before line N are none), --detected (the best way detect finds,\n"
    "  with its volumes and body line), --many (build past one heading per 200 characters)\n"
    "exit status: 0 done, 1 file or home folder unusable, 2 usage, 3 the reader would ask,\n"
    "  4 refused: a pattern that matches an empty line, or too many headings without --many\n"
    "--gbk writes raw GBK bytes instead of UTF-8.\n"
    "--encoding GBK|GB18030|UTF-8|Big5|UTF-16LE|UTF-16BE|自动 reads the novel in that encoding\n"
    "  (without it: the novel's own choice, else the encoding found in the file).\n"
    "The home folder is $MZREADER_HOME, else ~/.config/mzreader.\n";

}  // namespace

// Takes the options common to the subcommands first, then reads the command word, then hands the
// remaining words to the matching function, whose return value becomes the exit status.
int main(int argc, char** argv) {
  mz::cli::Args args;
  for (int i = 1; i < argc; ++i) args.words.emplace_back(argv[i]);
  // Taken before the command is looked up, because the first word left is read as the command: in
  // "--gbk toc a.txt" that has to be "toc".
  args.gbk = args.TakeFlag("--gbk");
  if (!mz::cli::TakeEncodingOption(args)) return mz::cli::kExitUsage;
  // Also reached when only common options were given, such as a lone --gbk. A missing command is a
  // usage error, so the text goes to stderr with kExitUsage, while a requested help goes to stdout
  // with kExitOk.
  if (args.words.empty()) {
    std::fputs(kUsage.data(), stderr);
    return mz::cli::kExitUsage;
  }
  // A copy, not a reference: the erase below shifts the words down, and a reference would then
  // name the first argument.
  const std::string command = args.words.front();
  args.words.erase(args.words.begin());
  // Only the command position is tested here; in "toc --help" the flag is left in the words passed
  // to RunToc.
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage.data(), stdout);
    return mz::cli::kExitOk;
  }
  if (command == "--version") {
    // The two literals are joined at compile time, so MZ_VERSION_TEXT must itself be a string
    // literal.
    std::puts("mzreader-cli " MZ_VERSION_TEXT);
    return mz::cli::kExitOk;
  }
  struct Entry {
    std::string_view name;
    int (*run)(mz::cli::Args&);
  };
  // A new subcommand needs an entry here, a declaration in commands.h and its lines in kUsage. The
  // names differ, so the order of entries has no effect.
  static constexpr Entry kCommands[] = {
      {"name", mz::cli::RunName},         {"toc", mz::cli::RunToc},
      {"contents", mz::cli::RunContents}, {"page", mz::cli::RunPage},
      {"style", mz::cli::RunStyle},       {"convert", mz::cli::RunConvert},
      {"pinyin", mz::cli::RunPinyin},     {"speak", mz::cli::RunSpeak},
      {"find", mz::cli::RunFind},         {"detect", mz::cli::RunDetect},
  };
  // The match is exact and case-sensitive: "Toc" falls through to the unknown-command message.
  for (const Entry& entry : kCommands) {
    if (entry.name == command) return entry.run(args);
  }
  mz::cli::Complain("unknown command '" + command + "' (see mzreader-cli --help)");
  return mz::cli::kExitUsage;
}
