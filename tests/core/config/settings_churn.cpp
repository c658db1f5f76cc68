/*
 * Generates repeatable rewrites of settings files and reads the results back for comparison. A
 * table ties each kind to its name and main file; seeding, stepping and reading back all build
 * their paths from it, so they agree on the file. Step content is computed from the step number
 * alone, with no clock or random source, which lets two folders given the same steps be compared
 * byte for byte. The race helper stands apart: it takes a full path and repeats single-entry
 * writes under a caller's tag.
 */
#include "core/config/settings_churn.h"

#include "core/bookmarks/bookmarks.h"
#include "core/config/display_style.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/config/view_config.h"
#include "core/display/style_sheet.h"
#include "core/files/paths.h"
#include "core/text/encoding.h"

namespace mz::testing {
namespace {

using namespace mz::literals;

// Each kind's name and the file its steps rewrite, relative to the folder.
struct KindEntry {
  ChurnKind kind;
  const char* name;
  const char* file;
};
constexpr KindEntry kKinds[] = {
    {ChurnKind::ProgramConfig, "config", "Config.ini"},
    {ChurnKind::NovelConfig, "novel", "novel.mzcfg"},
    {ChurnKind::ViewConfig, "view", "View.ini"},
    {ChurnKind::StyleSheet, "style", "模板/css.css"},
};

const KindEntry& Entry(ChurnKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry;
  }
  // A value outside the table gets the first entry, so the returned reference is valid for any
  // input.
  return kKinds[0];
}

std::string MainFile(ChurnKind kind) { return Entry(kind).file; }

// A value whose length and bytes change with n: 17 or 4099 characters.
Gbk Filler(int n) {
  // Parity picks the length and n % 4 the character: steps 1, 2, 3, 4 give 4099 甲, 17 乙, 4099 乙,
  // 17 甲. A key written only on every second step therefore still changes its character each time.
  const Gbk character = n % 4 < 2 ? "甲"_gbk : "乙"_gbk;
  Gbk text = DecimalText(n);
  for (int i = n % 2 == 0 ? 17 : 4099; i > 0; --i) text += character;
  return text;
}

// Lines that no step touches: 4000 keys of a section of their own.
Gbk OtherSettings() {
  Gbk text = "[其他]\r\n"_gbk;
  const Gbk key = "键"_gbk;
  const Gbk value = "=值"_gbk;
  for (int i = 0; i < 4000; ++i) {
    text += key + DecimalText(i) + value + DecimalText(i * 7919) + "\r\n";
  }
  return text;
}

}  // namespace

const char* ChurnKindName(ChurnKind kind) { return Entry(kind).name; }

// On an unknown name `kind` keeps the value the caller gave it.
bool ParseChurnKind(std::string_view name, ChurnKind& kind) {
  for (const KindEntry& entry : kKinds) {
    if (name == entry.name) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

void SeedChurnFiles(ChurnKind kind, const std::string& folder) {
  // Step 0 supplies the starting content here, since the style files are not ini text that could
  // hold the extra section.
  if (kind == ChurnKind::StyleSheet) {
    (void)ChurnStep(kind, folder, 0);
    return;
  }
  (void)WriteFileAtomic(folder + "/" + MainFile(kind), OtherSettings());
}

FileResult ChurnStep(ChurnKind kind, const std::string& folder, int n) {
  const std::string path = folder + "/" + MainFile(kind);
  switch (kind) {
    case ChurnKind::ProgramConfig: {
      const ProgramConfig config(path);
      if (n % 2 == 0) return config.SetPagePattern("第(.*)章"_gbk + Filler(n));
      return config.SetRecentFile(1, "/书/"_gbk + Filler(n) + ".txt");
    }
    case ChurnKind::NovelConfig: {
      const NovelConfig novel(path);
      if (n % 2 == 0) return novel.SetReadingPosition(n);
      return novel.SetBookmark(1, "00012 ※ 第三章"_gbk + Filler(n));
    }
    case ChurnKind::ViewConfig:
      // The filler belongs to the odd branch only: step 2 passes plain "#000000", step 3 passes
      // "#102030" plus the long filler.
      return ViewConfig(path).SaveLayout(100 + n, n % 2 == 0 ? "#000000" : "#102030" + Filler(n),
                                         "#FFFFFF", n % 3 == 0);
    case ChurnKind::StyleSheet: {
      DisplayStyle style;
      style.fontName = "宋体"_gbk + Filler(n);
      // The size wraps, 49 at step 39 and 10 at step 40, while the scroll speed keeps growing.
      style.fontSize = 10 + n % 40;
      style.scrollSpeed = 100 + n;
      return WriteStyleFiles(AppPaths{folder}, style);
    }
  }
  return {false, "unknown kind"};
}

std::map<std::string, std::string> ChurnFiles(ChurnKind kind, const std::string& folder) {
  std::map<std::string, std::string> files;
  std::vector<std::string> names = {MainFile(kind)};
  // The table names one file per kind, so the second style file is added by hand.
  if (kind == ChurnKind::StyleSheet) names.emplace_back("模板/AutoScroll.js");
  for (const std::string& name : names) {
    files[name] = ReadFileBytes(folder + "/" + name).value_or("");
  }
  return files;
}

Gbk RacingBookmark(std::string_view tag, int i) { return MakeBookmarkText(i, RacingKey(tag, i)); }

Gbk RacingKey(std::string_view tag, int i) { return Utf8ToGbk(tag) + DecimalText(i); }

FileResult Race(RaceKind kind, const std::string& path, std::string_view tag, int count) {
  const NovelConfig novel(path);
  for (int i = 1; i <= count; ++i) {
    const FileResult written = kind == RaceKind::Bookmarks
                                   ? AddBookmarkToFile(novel, RacingBookmark(tag, i)).result
                                   : novel.Write("争用"_gbk, RacingKey(tag, i), "1");
    // The first failure ends the run, and entries already written stay in the file.
    if (!written) return written;
  }
  return {true, {}, 0, path};
}

}  // namespace mz::testing
