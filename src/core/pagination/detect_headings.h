#pragma once
// Finding a novel's headings for the user: the ways to paginate it, ranked best first, each as
// the settings would hold it, with the number of chapters it gives and its first headings.
//
// What counts as a heading line: after an indentation of half-width spaces, tabs or full-width
// spaces, and an optional short prefix ("正文 ", "上卷 ", "【"), one of
//   第 + numeral + 章/回/节/卷/集/部/篇/话   (第十二章, 第一百零五回, 第一〇〇回, 第12章, 第１２章)
//   卷之 + numeral                           (卷之三)
//   Chapter / CHAPTER / chapter + number     (Chapter 1, CHAPTER II., Chapter iv)
// followed by a space, the line end, a title run straight on, or a colon-like mark; a sentence mark
// right after it ("第三回，方才") makes it a sentence instead. Numerals are Chinese (with 〇/零
// written digit by digit or with 十百千万), financial (壹贰…拾佰仟), Arabic, full-width or Roman.
//
// Heading lines are grouped by kind (the word: the unit or "卷之" or "Chapter", and what follows
// the number). Lines that belong to a contents list are not chapters: a heading line followed by
// another heading line of the same kind with (next to) no text between, a line holding two
// headings of the same kind, and the last entry of such a list when its number only continues the
// list. A kind is ranked by its number of headings, their numbering order and the text between
// them; a kind that would give a page for every line, or almost no text per page, ranks low.
// A kind of a higher unit whose headings each stand before some of the best kind's headings (卷
// over 回 or 章, 部 over 卷, ...) becomes its volumes, when paginating with both works.
//
// Each kind is then said as simply as the settings allow: as an expression of the first-open
// dialog ("第X回 *", X standing for DefaultDigitClass()) when the pattern of that expression finds
// exactly its heading lines, else as a pattern for the advanced mode (anchored at line starts, and
// skipping contents lists where needed), the one of those that comes closest. Counts are those of
// the pattern itself, so paginating with it gives them.
//
// Cost: one pass over the lines, the UTF-8 form of the text once, and a few pattern passes for the
// best kinds.

#include <optional>
#include <string_view>
#include <vector>

#include "core/config/novel_config.h"
#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz {

class SearchText;

// One kind of heading as the settings hold it.
struct HeadingForm {
  Gbk text;                // an expression ("第X回 *") or, with isPattern, a pattern
  bool isPattern = false;  // the text is a pattern: it goes in with "高级模式" checked
  int count = 0;           // the pattern's matches in the whole novel

  // The pattern to store: the expression's pattern with DefaultDigitClass(), or the text itself.
  [[nodiscard]] Gbk Pattern() const;
  bool operator==(const HeadingForm&) const = default;
};

inline constexpr std::size_t kFirstHeadingCount = 3;

struct HeadingSuggestion {
  HeadingForm page;                   // the chapter headings
  std::optional<HeadingForm> volume;  // the volume headings, when the novel has volumes
  int chapters = 0;                   // chapter items the novel gets in Mode()
  std::vector<Gbk> firstHeadings;     // texts of the first chapter items (at most 3)
  // The line where the body begins ("正文起始行", PaginationSettings::bodyLine), 0 for the top:
  // set when the headings before it (a contents list before a preface) cannot be told apart by a
  // pattern. Counts and headings are those from that line on.
  int bodyLine = 0;

  // "支持分卷" with volumes, else "直接分页".
  [[nodiscard]] Gbk Mode() const;
  // The settings that paginate the novel this way: Mode(), the patterns (DefaultVolumeExpr()
  // without volumes) and the body line; the page size is the built-in one.
  [[nodiscard]] PaginationSettings Settings() const;
};

// The ways to paginate `text` (a novel, GBK), best first; empty when it holds no headings (fewer
// than two of any kind). At most a handful, no two with the same page pattern; only the first
// carries volumes.
[[nodiscard]] std::vector<HeadingSuggestion> DetectHeadings(std::string_view text);
// The same on a text already prepared for searching (its UTF-8 form is not made again).
[[nodiscard]] std::vector<HeadingSuggestion> DetectHeadings(const SearchText& text);

// The number of a heading (a contents item's text): its value and how to write another number of
// the same kind ("第" + numeral + "章", "卷之" + numeral, "Chapter " + digits, digits alone).
struct HeadingNumber {
  long long value = -1;
  Gbk before;            // "第", "卷之", "Chapter ", ""
  Gbk after;             // "章", ""
  bool chinese = false;  // written in Chinese numerals
  // "第二十章" for 20, in the heading's own style.
  [[nodiscard]] Gbk Label(long long number) const;
};
[[nodiscard]] std::optional<HeadingNumber> ParseHeadingNumber(std::string_view heading);

// Writes the suggestion into NovelConfig section "设定" in one atomic replacement of its file:
// "分页方式" (its Mode()), "页表达式" and, with volumes, "卷表达式" (their patterns), and
// "正文起始行" (its bodyLine; the key is deleted when it has none). Other lines are kept; nothing
// is written when an existing file cannot be read.
FileResult StoreHeadingSuggestion(const NovelConfig& novel, const HeadingSuggestion& suggestion);

// What the settings in the boxes find, for the preview under them.
struct HeadingCount {
  bool volumes = false;            // paginated in mode "支持分卷"
  int volumeCount = 0;             // volume items (with volumes)
  int chapterCount = 0;            // chapter items
  std::vector<Gbk> firstHeadings;  // the first chapter items' texts (at most 3)
  // The page or volume pattern can match an empty line: EmptyHeadingRefusal(), nothing counted.
  Gbk refusal;
  // More headings than SaneItemLimit() allows: how many (nothing else counted).
  std::size_t tooMany = 0;
};

// Paginates `text` with `settings` (mode "直接分页" or "支持分卷"; "按字数分" counts nothing) and
// counts what it finds. A volume pattern that finds nothing gives no chapters. Settings that
// EmptyHeadingRefusal() refuses are not searched; past SaneItemLimit() headings nothing is built.
[[nodiscard]] HeadingCount CountHeadings(const SearchText& text,
                                         const PaginationSettings& settings);

// The preview line, GBK: "找到 N 章：" and the first headings joined by " / ", each cut to the
// width of `maxHeadingChars` Chinese characters (a half-width one counts half) with "…"; with
// volumes "找到 M 卷 N 章：…". Without any heading the line ends before the colon: "找到 0 章".
// A refusal is the line itself; too many headings give "找到 N 个标题，太多了，可能是表达式有误".
[[nodiscard]] Gbk HeadingPreviewText(const HeadingCount& count, int maxHeadingChars = 10);

// The question shown when pagination found no heading and a suggestion exists: the first line of
// the outcome's prompt, then "是否改用“第X回 *”（找到 120 章）？"; with volumes
// "是否改用“第X卷 *”和“第X章 *”（找到 70 卷 5827 章）？".
[[nodiscard]] Gbk SuggestionQuestion(std::string_view outcomePrompt,
                                     const HeadingSuggestion& suggestion);

}  // namespace mz
