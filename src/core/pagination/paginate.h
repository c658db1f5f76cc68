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
// on the contents page keeps the line end. Volumes and chapters are placed at their own heading
// matches (PlaceVolumes). With settings.bodyLine the search begins at that line: headings before
// it (a contents list, the headings named in a preface) are none, and the text before the first
// heading is the preface ("序").

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/novel_config.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

class SearchText;
struct RegexMatch;

enum class PaginationOutcome {
  Ok,
  NoPageHeading,    // the page pattern found nothing: NoPageHeadingPrompt()
  NoVolumeHeading,  // the volume pattern found nothing: NoVolumeHeadingPrompt(); contents empty
  InvalidMode,      // the mode is none of the three: InvalidModeMessage(), then the program ends
  // More headings than PaginationLimits::maxItems: nothing was built (TooManyHeadingsQuestion);
  // only with limits.
  TooManyHeadings,
  // PaginationLimits::cancel was set while a pattern searched: nothing was built, nothing to say.
  Cancelled,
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
  // The pattern that found nothing was stopped by the match limit or the search's work limit (the
  // pattern needs too much work on this text), not simply without a heading.
  bool patternStopped = false;
  // The heading matches found (volumes and chapters): also set for TooManyHeadings, where no item
  // was built.
  std::size_t headingCount = 0;
  // Where the searched body begins (1-based): the start of line settings.bodyLine, else 1.
  int bodyPosition = 1;
};

// A bound on what one pagination builds. maxItems 0: none. `cancel`, when set (from any thread)
// while the headings are searched, ends the pagination soon with the outcome Cancelled and empty
// contents (a size split is not searched and always ends); the flag must outlive the call.
struct PaginationLimits {
  std::size_t maxItems = 0;
  const std::atomic<bool>* cancel = nullptr;
};

// The sane number of contents items for a text of `textBytes` GBK bytes: one per 200 characters
// (400 bytes), and never fewer than 1000. Past it, ask before building the contents.
inline constexpr std::size_t kCharactersPerItem = 200;
inline constexpr std::size_t kMinItemLimit = 1000;
[[nodiscard]] std::size_t SaneItemLimit(std::size_t textBytes);

// Paginates `text` (the novel, GBK) with `settings`. The page store's slices refer to `text`.
// Shows nothing and writes no file; on InvalidMode the contents are empty and the caller repairs
// the settings (RepairInvalidMode) and ends the program.
[[nodiscard]] PaginationResult PaginateNovel(std::string_view text,
                                             const PaginationSettings& settings);
// The same on a text already prepared for searching (its UTF-8 form is not made again); the page
// store's slices refer to text.gbk().
[[nodiscard]] PaginationResult PaginateNovel(const SearchText& text,
                                             const PaginationSettings& settings);

// The same with `limits`: past limits.maxItems headings the outcome is TooManyHeadings and the
// contents are empty (ask the user, then paginate again without limits).
[[nodiscard]] PaginationResult PaginateNovel(const SearchText& text,
                                             const PaginationSettings& settings,
                                             const PaginationLimits& limits);

// Where pagination places volumes, from their heading matches in `text` (in order): volume i
// begins at its own heading, where its title starts (after the spaces and line ends that open the
// match), and its part runs up to the next volume's start; the last one to the end of the text.
// Its title is the match without "\r\n", trimmed of half- and full-width spaces. Positions are
// 1-based; ends[n-1] is the position after the text.
struct VolumePlacement {
  std::vector<Gbk> titles;
  std::vector<int> starts;
  std::vector<int> ends;
};
[[nodiscard]] VolumePlacement PlaceVolumes(std::string_view text,
                                           const std::vector<RegexMatch>& matches);

// Lines, for the body start: the 0-based offset where 1-based line `line` begins (0 for line 1
// or below; the text's size when it has fewer lines), and the 1-based line that holds 0-based
// offset `offset`.
[[nodiscard]] std::size_t LineOffset(std::string_view text, int line);
[[nodiscard]] int LineAt(std::string_view text, std::size_t offset);

// Whether a pattern can match an empty heading line: a line end, a line of spaces, or nothing at
// all (then it would make every line, or every position, a heading). Such a page or volume pattern
// is refused before paginating. A pattern that does not compile matches nothing: false.
[[nodiscard]] bool PatternMatchesEmptyLine(std::string_view pattern);
// The refusal for `settings`, GBK, or "" when they may be used: in mode "直接分页" and "支持分卷"
// a page pattern that PatternMatchesEmptyLine gives
//   "分页表达式能匹配空行，会把空行当作章节标题，请修改分页表达式！"
// and in mode "支持分卷" such a volume pattern
//   "分卷表达式能匹配空行，会把空行当作分卷标题，请修改分卷表达式！"
// (flags 16, title "错误" in the windows).
[[nodiscard]] Gbk EmptyHeadingRefusal(const PaginationSettings& settings);

// The question for TooManyHeadings (flags 36, Yes paginates without limits), GBK:
// "找到 N 个标题，超过了合理的数目（每 200 字一个，本书最多 M 个），可能是表达式有误。\r\n
//  是否仍然建立目录？"
[[nodiscard]] Gbk TooManyHeadingsQuestion(std::size_t found, std::size_t limit);

// The contents item text of a chapter heading match: trailing spaces trimmed, then every "\r\n"
// removed ("第一章 山\r\n" -> "第一章 山").
[[nodiscard]] Gbk ChapterItemText(std::string_view match);

// The question shown (flags 68 → Yes opens the pagination tab of the settings window, title
// "错误") for NoPageHeading and NoVolumeHeading, GBK:
// "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？"
[[nodiscard]] Gbk NoPageHeadingPrompt();
// "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n是否重新设定分卷类型？"
[[nodiscard]] Gbk NoVolumeHeadingPrompt();

// The prompt of an outcome: one of the two above, InvalidModeMessage(), for TooManyHeadings
// "找到的标题过多，可能是表达式有误。\r\n是否仍然建立目录？", or "" for Ok and Cancelled.
[[nodiscard]] Gbk OutcomeMessage(PaginationOutcome outcome);

// The prompt after a pagination that found no heading: OutcomeMessage(result.outcome), opened by
// "表达式的计算量超出了上限，查找已中止。\r\n" when the pattern was stopped by a limit
// (result.patternStopped), so that a runaway pattern is not taken for a novel without headings.
[[nodiscard]] Gbk FailedPaginationMessage(const PaginationResult& result);

}  // namespace mz
