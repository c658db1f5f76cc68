// detect: the ways to paginate a novel that the reader finds in it.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "core/pagination/detect_headings.h"
#include "core/text/encoding.h"

namespace mz::cli {

namespace {

// "COUNT<TAB>TEXT<TAB>KIND": KIND "expression" (for --page-expr / --volume-expr) or "pattern"
// (for --page-pattern / --volume-pattern).
Gbk Line(const HeadingForm& form) {
  return DecimalText(form.count) + "\t" + form.text + "\t" +
         (form.isPattern ? "pattern" : "expression") + "\n";
}

}  // namespace

int RunDetect(Args& args) {
  const bool volumes = args.TakeFlag("--volumes");
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain("detect: unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  if (args.words.size() != 1) {
    Complain("usage: mzreader-cli detect FILE [--volumes] [--gbk]");
    return kExitUsage;
  }
  const std::string& path = args.words.front();
  const NovelFile file = ReadNovel(path);
  if (!file.readable) {
    Complain(file.error.empty() ? "cannot read " + path : file.error);
    return kExitUnusable;
  }
  const std::vector<HeadingSuggestion> suggestions = DetectHeadings(file.text);
  Gbk lines;
  if (volumes) {
    if (!suggestions.empty() && suggestions.front().volume)
      lines = Line(*suggestions.front().volume);
  } else {
    for (const HeadingSuggestion& s : suggestions) lines += Line(s.page);
  }
  if (lines.empty()) {
    Complain(std::string("detect: no ") + (volumes ? "volume headings" : "headings") +
             " found in " + path);
    return kExitUnusable;
  }
  WriteText(lines, args.gbk);
  std::fflush(stdout);
  return kExitOk;
}

}  // namespace mz::cli
