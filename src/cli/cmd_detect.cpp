// detect: the ways to paginate a novel that the reader finds in it.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "core/pagination/contents_check.h"
#include "core/pagination/detect_headings.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz::cli {

namespace {

// "COUNT<TAB>TEXT<TAB>KIND": KIND "expression" (for --page-expr / --volume-expr) or "pattern"
// (for --page-pattern / --volume-pattern).
// COUNT, TEXT and KIND; then the body line (for --body-line) when the headings begin there.
Gbk Line(const HeadingForm& form, int bodyLine = 0) {
  return DecimalText(form.count) + "\t" + form.text + "\t" +
         (form.isPattern ? "pattern" : "expression") +
         (bodyLine > 0 ? "\t" + DecimalText(bodyLine) : Gbk()) + "\n";
}

}  // namespace

int RunDetect(Args& args) {
  const bool volumes = args.TakeFlag("--volumes");
  const bool report = args.TakeFlag("--report");
  for (const std::string& word : args.words) {
    if (word.size() > 1 && word.front() == '-') {
      Complain("detect: unknown option '" + word + "'");
      return kExitUsage;
    }
  }
  if (args.words.size() != 1 || (volumes && report)) {
    Complain("usage: mzreader-cli detect FILE [--volumes | --report] [--gbk]");
    return kExitUsage;
  }
  const std::string& path = args.words.front();
  const NovelFile file = ReadNovel(path);
  if (!file.readable) {
    ComplainUnreadableNovel(file);
    return kExitUnusable;
  }
  const SearchText search(file.text);
  const std::vector<HeadingSuggestion> suggestions = DetectHeadings(search);
  Gbk lines;
  if (report) {
    // The contents check of the best way: "KIND<TAB>ITEM<TAB>TEXT" per finding.
    if (suggestions.empty()) {
      Complain("detect: no headings found in " + path);
      return kExitUnusable;
    }
    for (const ContentsFinding& f : CheckSuggestion(search, suggestions.front()))
      lines += Gbk(FindingKindName(f.kind)) + "\t" + DecimalText(f.item) + "\t" + f.text + "\n";
    WriteText(lines, args.gbk);
    std::fflush(stdout);
    return kExitOk;
  }
  if (volumes) {
    if (!suggestions.empty() && suggestions.front().volume)
      lines = Line(*suggestions.front().volume);
  } else {
    for (const HeadingSuggestion& s : suggestions) lines += Line(s.page, s.bodyLine);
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
