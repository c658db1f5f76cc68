#pragma once
// The contents check (目录体检): what looks wrong in the contents a pagination built, for the
// line under the preview of both pagination dialogs, the reader's list of findings and
// `mzreader-cli detect FILE --report`.
//
// Findings, in the order of the contents:
//   gap     a number missing in a run of numbered chapters (第十九章, then 第二十一章):
//   "第二十章缺失";
//           item: the chapter after the gap
//   repeat  a number used twice in one run (第307回 twice): "第307回重复"; item: the second one
//   long    a chapter far longer than the others (five times the median and over 10 000
//           characters: a heading form that was missed, or 番外 swallowed by the last chapter)
//   short   a chapter of almost no text (under 50 characters after its heading line while the
//           median is over 500: a mention in the text taken for a heading)
//   front   a long text before the first heading (over 10 000 characters and three times the
//           median): headings there were missed; item: "序", or the first chapter
// Numbering begins again at 1 (or at its run's first number) without a finding: a new volume or
// book. Numbers are written as the headings write them (Chinese numerals or digits).
//
// Use: after DetectHeadings, CheckSuggestion(text, suggestion) for each suggestion shown, and
// OfferNextSuggestion to know whether to offer the next one; after every pagination,
// CheckContents(text, result). ContentsCheckSummary gives the dialog's one line, the findings the
// reader's list (link: "?Goto=" + item).

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/pagination/detect_headings.h"
#include "core/pagination/paginate.h"
#include "core/text/gbk.h"

namespace mz {

class SearchText;

enum class FindingKind { Gap, Repeat, Long, Short, Front };

struct ContentsFinding {
  FindingKind kind = FindingKind::Gap;
  int item = 0;  // the contents item it concerns
  Gbk text;      // GBK, for example "第二十章缺失"
  bool operator==(const ContentsFinding&) const = default;
};

// The findings of the contents that `result` holds, paginated from `text` (GBK).
[[nodiscard]] std::vector<ContentsFinding> CheckContents(std::string_view text,
                                                         const PaginationResult& result);

// The findings of the contents that paginating `text` with `suggestion` gives.
[[nodiscard]] std::vector<ContentsFinding> CheckSuggestion(const SearchText& text,
                                                           const HeadingSuggestion& suggestion);

// Whether the dialog offers the next suggestion instead of the current one: it has fewer findings.
[[nodiscard]] bool OfferNextSuggestion(const std::vector<ContentsFinding>& current,
                                       const std::vector<ContentsFinding>& next);

// The kind as the report writes it: "gap", "repeat", "long", "short", "front".
[[nodiscard]] std::string_view FindingKindName(FindingKind kind);

// The one line for the dialogs, GBK: the first `shown` findings joined by "；", then "等 N 处" when
// there are more ("第20章缺失；第307回重复"); "" without findings.
[[nodiscard]] Gbk ContentsCheckSummary(const std::vector<ContentsFinding>& findings,
                                       std::size_t shown = 3);

}  // namespace mz
