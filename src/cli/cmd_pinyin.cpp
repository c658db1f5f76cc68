// pinyin: the pinyin popup's cells of a text.
#include <cstdio>

#include "cli/commands.h"
#include "core/pinyin/pinyin_popup.h"
#include "core/pinyin/pinyin_texts.h"
#include "core/text/encoding.h"

namespace mz::cli {

int RunPinyin(Args& args) {
  if (args.words.size() != 1) {
    Complain("usage: mzreader-cli pinyin TEXT [--gbk]");
    return kExitUsage;
  }
  const PinyinCells cells = BuildPinyinCells(WordToGbk(args.words[0]));
  if (cells.cells.empty()) {
    Complain(pinyin_texts::kNoContent);
    return kExitUnusable;
  }
  if (cells.truncated) Complain(pinyin_texts::kTooManyCharacters);
  Gbk out;
  for (const PinyinCell& cell : cells.cells) out += cell.reading + "\t" + cell.character + "\n";
  WriteText(out, args.gbk);
  return kExitOk;
}

}  // namespace mz::cli
