#pragma once
// Paginating a novel: the contents tree, the contents page and the page store, in one of the three
// pagination modes. The result is plain data; showing prompts is the caller's part.
//
//   "按字数分": item 0 "正文", then the size pages 第1节 … under it (page store records 1 …).
//   "直接分页": item 0 "正文", then "序" when text stands before the first chapter heading, then
//              one item per chapter heading, all under item 0.
//   "支持分卷": when text stands before the first volume heading, item 0 "序" and its size pages;
//              then per volume heading a top-level item and its chapter items under it. A volume
//              without chapter headings ends the volumes (outcome NoPageHeading): its item stays,
//              later volumes are not added and the contents page ends before it.
//
// Headings are found with the stored patterns (PCRE2 over the UTF-8 form of the text, see
// core/regex/regex.h: the chapters of all volumes in one search on several threads; a pattern
// that does not compile, or that exceeds the match limit, finds nothing). A volume title is its
// match with every "\r\n" removed and then trimmed of half- and full-width spaces; a chapter's
// contents item is its match trimmed of trailing spaces with every "\r\n" removed, while its link
// on the contents page keeps the line end. Volumes and chapters are placed at the first occurrence
// of their titles in the searched text.

#include <string>
#include <string_view>
#include <vector>

#include "core/config/novel_config.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

class SearchText;

enum class PaginationOutcome {
  Ok,
  NoPageHeading,    // the page pattern found nothing: NoPageHeadingPrompt()
  NoVolumeHeading,  // the volume pattern found nothing: NoVolumeHeadingPrompt(); contents empty
  InvalidMode,      // the mode is none of the three: InvalidModeMessage(), then the program ends
};

struct PaginationResult {
  PaginationOutcome outcome = PaginationOutcome::Ok;
  Gbk mode;                                     // the mode in force (as resolved)
  ModeSource modeSource = ModeSource::BuiltIn;  // where the mode came from (for RepairInvalidMode)
  PageTable table;                              // the contents items
  Gbk contentsHtml;                             // the contents page; "" without volumes
  PageStore store;                              // the pages of the size split, if any
  // UTF-8: why the pattern that found nothing did not compile or stopped at the match limit; ""
  // when it simply found no heading.
  std::string patternError;
};

// Paginates `text` (the novel, GBK) with `settings`. The page store's slices refer to `text`.
// Shows nothing and writes no file; on InvalidMode the contents are empty and the caller repairs
// the settings (RepairInvalidMode) and ends the program.
[[nodiscard]] PaginationResult PaginateNovel(std::string_view text,
                                             const PaginationSettings& settings);
// The same on a text already prepared for searching (its UTF-8 form is not made again); the page
// store's slices refer to text.gbk().
[[nodiscard]] PaginationResult PaginateNovel(const SearchText& text,
                                             const PaginationSettings& settings);

// Where pagination places volumes whose heading matches have the texts `headings` (in order):
// volume i begins at the first occurrence of its title in the text (the match without "\r\n",
// trimmed of half- and full-width spaces) and its part runs up to the first occurrence of the next
// heading's text (trimmed, then without "\r\n"); the last one to the end. Positions are 1-based,
// -1 for a text that does not occur; ends[n-1] is the position after the text.
struct VolumePlacement {
  std::vector<Gbk> titles;
  std::vector<int> starts;
  std::vector<int> ends;
};
[[nodiscard]] VolumePlacement PlaceVolumes(const SearchText& text,
                                           const std::vector<std::string_view>& headings);

// The contents item text of a chapter heading match: trailing spaces trimmed, then every "\r\n"
// removed ("第一章 山\r\n" -> "第一章 山").
[[nodiscard]] Gbk ChapterItemText(std::string_view match);

// The question shown (flags 68 → Yes opens the pagination tab of the settings window, title
// "错误") for NoPageHeading and NoVolumeHeading, GBK:
// "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？"
[[nodiscard]] Gbk NoPageHeadingPrompt();
// "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n是否重新设定分卷类型？"
[[nodiscard]] Gbk NoVolumeHeadingPrompt();

// The prompt of an outcome: one of the two above, InvalidModeMessage(), or "" for Ok.
[[nodiscard]] Gbk OutcomeMessage(PaginationOutcome outcome);

}  // namespace mz
