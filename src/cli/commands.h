#pragma once
// The subcommands of mzreader-cli; each returns the process exit status.

#include "cli/cli_util.h"

namespace mz::cli {

int RunName(Args& args);      // name FILE
int RunToc(Args& args);       // toc FILE [pagination options]
int RunContents(Args& args);  // contents FILE [pagination options]
int RunPage(Args& args);      // page FILE INDEX [--sub N] [pagination options]
int RunStyle(Args& args);     // style
int RunConvert(Args& args);   // convert --simplified|--traditional
int RunPinyin(Args& args);    // pinyin TEXT
// speak --list-voices | TEXT [--voice NAME] [--wav FILE]
//   | FILE --items N[-M] --out DIR [--voice NAME] [--rate R] [--format wav|flac|ogg] [options]
int RunSpeak(Args& args);
int RunFind(Args& args);    // find FILE TEXT --item N [--up] | --all [--match-case] [--regex]
int RunDetect(Args& args);  // detect FILE [--volumes | --report]

}  // namespace mz::cli
