#pragma once
// Rewriting one kind of settings file over and over through the reader's own writers, for the
// crash-safety test and its child process (settings_churn). Step n depends only on n and the file
// left by step n-1, so the test can replay the same steps in a folder of its own and knows every
// content the file may hold.

#include <map>
#include <string>
#include <string_view>

#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz::testing {

enum class ChurnKind {
  ProgramConfig,  // Config.ini: "程序"/"页表达式" and "历史"/"历史1" in turn
  NovelConfig,    // a .mzcfg: "阅读位置" and "书签1" in turn
  ViewConfig,     // a template's View.ini: the window layout, all keys in one write
  StyleSheet,     // 模板/css.css and 模板/AutoScroll.js from the display style
};

// "config", "novel", "view", "style"; ParseChurnKind gives false for any other name.
[[nodiscard]] const char* ChurnKindName(ChurnKind kind);
[[nodiscard]] bool ParseChurnKind(std::string_view name, ChurnKind& kind);

// Writes the files of `kind` into `folder` as they are before step 1: a few hundred kilobytes of
// other settings that every write must carry over, so that a torn write would show.
void SeedChurnFiles(ChurnKind kind, const std::string& folder);

// Step `n` (n >= 1): one replacement of each file of `kind`, with a content that differs from
// step n-1's in length and bytes.
FileResult ChurnStep(ChurnKind kind, const std::string& folder, int n);

// The files of `kind` in `folder` by name relative to it, with their bytes ("" when missing).
[[nodiscard]] std::map<std::string, std::string> ChurnFiles(ChurnKind kind,
                                                            const std::string& folder);

// One reader's share of a race on one novel's settings file at `path`, through the reader's own
// read-modify-writes: bookmarks RacingBookmark(tag, 1..count) added one by one (AddBookmarkToFile),
// or the keys RacingKey(tag, 1..count) of section "争用" written one by one (IniWrite).
enum class RaceKind { Bookmarks, Keys };
FileResult Race(RaceKind kind, const std::string& path, std::string_view tag, int count);
// `tag` is UTF-8 (as on a command line); the texts are GBK.
[[nodiscard]] Gbk RacingBookmark(std::string_view tag, int i);  // "0000i ※ <tag>i"
[[nodiscard]] Gbk RacingKey(std::string_view tag, int i);       // "<tag>i"

}  // namespace mz::testing
