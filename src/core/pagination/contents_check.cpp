/*
 * Looks for signs of missed or false headings in a finished pagination. CheckContents collects the
 * chapters from the page table, measures each up to the next heading, and runs the number, length
 * and front checks, which append to one list that is finally sorted by item. CheckSuggestion
 * paginates first and then does the same, so that OfferNextSuggestion can compare two lists by
 * size. Heading positions are 1-based, and lengths are in GBK bytes until Characters halves them
 * for display.
 */
#include "core/pagination/contents_check.h"

#include <algorithm>
#include <set>

#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace {

constexpr std::size_t kLongFactor = 5;
constexpr std::size_t kLongBytes = 20'000;   // 10 000 characters
constexpr std::size_t kShortBytes = 100;     // 50 characters after the heading line
constexpr std::size_t kShortMedian = 1'000;  // only where chapters have 500 characters
constexpr std::size_t kFrontFactor = 3;
constexpr std::size_t kFrontBytes = 20'000;
constexpr std::size_t kMinChaptersForLengths = 5;

// Counts two bytes as one character, so ASCII text counts half: 20 000 bytes show as 10000.
Gbk Characters(std::size_t bytes) { return DecimalText(static_cast<long long>(bytes / 2)); }

// A chapter item's text for a finding, cut to twelve characters.
Gbk Named(std::string_view text) {
  const Gbk t = Trim(text);
  std::size_t i = 0;
  // Steps by whole characters so that the cut can't split a two-byte one.
  for (int chars = 0; chars < 12 && i < t.size(); ++chars)
    i += static_cast<std::size_t>(CharSize(t, i));
  return i < t.size() ? t.substr(0, i) + "…"_gbk : t;
}

struct Chapter {
  int item = 0;
  int parent = -1;
  int position = 0;  // of its heading, 1-based
  std::size_t bytes = 0;
  std::size_t headingBytes = 0;  // its heading line
};

// Walks the chapters in order, comparing each number with the one before it and with those seen in
// the current run. A run is a stretch under one parent whose headings have the same text around
// the number.
void CheckNumbers(const PageTable& table, const std::vector<Chapter>& chapters,
                  std::vector<ContentsFinding>& out) {
  std::optional<HeadingNumber> previous;
  int previousParent = -2;
  long long first = 0;
  std::set<long long> seen;
  for (const Chapter& c : chapters) {
    const std::optional<HeadingNumber> n = ParseHeadingNumber(table.Text(c.item));
    // A heading without a number leaves `previous` alone, so an interlude between 5 and 6 does not
    // break the run.
    if (!n) continue;
    const bool sameRun = previous && previousParent == c.parent && previous->before == n->before &&
                         previous->after == n->after;
    if (!sameRun || (n->value == 1 && previous->value > 1) ||
        (n->value == first && n->value < previous->value)) {
      // A new run starts without a finding. After 5, 6, 7 another 5 restarts, being the run's
      // first number and below 7; after 5, 6, 7 a 6 does not, and counts as a repeat.
      seen.clear();
      first = n->value;
    } else if (seen.contains(n->value)) {
      out.push_back({FindingKind::Repeat, c.item, n->Label(n->value) + "重复"_gbk});
    } else if (n->value > previous->value + 1) {
      // 19 followed by 23 gives from = 20 and to = 22, written as a range; 19 followed by 21 gives
      // 20 for both, so one label is enough.
      const long long from = previous->value + 1, to = n->value - 1;
      Gbk missing = n->Label(from);
      if (to > from) missing += "至"_gbk + n->Label(to);
      out.push_back({FindingKind::Gap, c.item, missing + "缺失"_gbk});
    }
    seen.insert(n->value);
    previous = n;
    previousParent = c.parent;
  }
}

}  // namespace

std::vector<ContentsFinding> CheckContents(std::string_view text, const PaginationResult& result) {
  std::vector<ContentsFinding> out;
  const PageTable& table = result.table;
  std::vector<Chapter> chapters;
  int firstHeading = 0;  // the first heading of any item, volumes included
  int frontItem = -1;
  for (int i = 0; i < table.Count(); ++i) {
    const int position = table.HeadingPosition(i);
    if (position <= 0) {
      // Only an item under a parent that comes before every heading qualifies; the front finding
      // is attached to it.
      if (table.Parent(i) >= 0 && frontItem < 0 && firstHeading == 0) frontItem = i;  // "序"
      continue;
    }
    if (firstHeading == 0) firstHeading = position;
    // Items without a parent end the chapter before them, through `starts`, but are not measured
    // or numbered themselves.
    if (table.Parent(i) < 0) continue;
    chapters.push_back({i, table.Parent(i), position, 0, 0});
  }
  // The median and chapters.front() below need at least one chapter.
  if (chapters.empty()) return out;
  // A chapter runs to the next heading of any item (a volume too), the last one to the end.
  std::vector<int> starts;
  for (int i = 0; i < table.Count(); ++i)
    if (table.HeadingPosition(i) > 0) starts.push_back(table.HeadingPosition(i));
  // upper_bound below needs sorted positions, and the table's item order is not relied on for
  // that.
  std::sort(starts.begin(), starts.end());
  for (Chapter& c : chapters) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), c.position);
    // One past the last byte, 1-based: in a text of 1000 bytes a last heading at 901 gets 1001 -
    // 901 = 100 bytes.
    const int end = next == starts.end() ? static_cast<int>(text.size()) + 1 : *next;
    c.bytes = end > c.position ? static_cast<std::size_t>(end - c.position) : 0;
    const std::size_t from = static_cast<std::size_t>(c.position - 1);
    const std::size_t lf = text.find('\n', from);
    c.headingBytes = (lf == std::string_view::npos ? text.size() : lf + 1) - from;
  }

  CheckNumbers(table, chapters, out);

  std::vector<std::size_t> lengths;
  for (const Chapter& c : chapters) lengths.push_back(c.bytes);
  // Puts only the middle element in place, which is all the median needs. `lengths` is a copy, so
  // `chapters` keeps its order. With six chapters, index 3 picks the fourth shortest.
  std::nth_element(lengths.begin(),
                   lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2),
                   lengths.end());
  const std::size_t median = lengths[lengths.size() / 2];
  // With fewer chapters the median says too little about a normal length; it still serves the
  // front check below.
  if (chapters.size() >= kMinChaptersForLengths) {
    for (const Chapter& c : chapters) {
      // Both limits must be passed: with a median of 3000 bytes a chapter of 18 000 is over five
      // times as long but below kLongBytes, while one of 24 000 is reported as 12000字.
      if (c.bytes > kLongBytes && c.bytes > kLongFactor * median) {
        out.push_back(
            {FindingKind::Long, c.item,
             Named(table.Text(c.item)) + "过长（"_gbk + Characters(c.bytes) + "字）"_gbk});
      } else if (median > kShortMedian && c.bytes < c.headingBytes + kShortBytes) {
        // The count leaves out the heading line. std::min keeps the unsigned subtraction from
        // wrapping when the next heading starts on the same line, before that line ends.
        out.push_back({FindingKind::Short, c.item,
                       Named(table.Text(c.item)) + "过短（"_gbk +
                           Characters(c.bytes - std::min(c.bytes, c.headingBytes)) + "字）"_gbk});
      }
    }
  }
  // Bytes from the start of the body to the first heading, with a body position below 1 taken as
  // 1. Body at 1 and heading at 24 001 give 24 000, reported when the median is under 8000.
  const auto front =
      static_cast<std::size_t>(std::max(0, firstHeading - std::max(1, result.bodyPosition)));
  if (front > kFrontBytes && front > kFrontFactor * median) {
    const int item = frontItem >= 0 ? frontItem : chapters.front().item;
    out.push_back({FindingKind::Front, item,
                   "第一个标题前有"_gbk + Characters(front) + "字，可能漏了标题"_gbk});
  }
  // The checks ran one after another, so their findings are interleaved here. Stability keeps a
  // number finding ahead of a length finding on the same item.
  std::stable_sort(out.begin(), out.end(), [](const ContentsFinding& a, const ContentsFinding& b) {
    return a.item < b.item;
  });
  return out;
}

std::vector<ContentsFinding> CheckSuggestion(const SearchText& text,
                                             const HeadingSuggestion& suggestion) {
  const PaginationResult result =
      PaginateNovel(text, suggestion.Settings(), {SaneItemLimit(text.gbk().size())});
  // A pagination that does not end in Ok gives the same empty list as contents without findings.
  if (result.outcome != PaginationOutcome::Ok) return {};
  return CheckContents(text.gbk(), result);
}

bool OfferNextSuggestion(const std::vector<ContentsFinding>& current,
                         const std::vector<ContentsFinding>& next) {
  // Only the counts matter, not the kinds; a tie keeps the current suggestion.
  return next.size() < current.size();
}

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Gap:
      return "gap";
    case FindingKind::Repeat:
      return "repeat";
    case FindingKind::Long:
      return "long";
    case FindingKind::Short:
      return "short";
    case FindingKind::Front:
      return "front";
  }
  return "gap";
}

Gbk ContentsCheckSummary(const std::vector<ContentsFinding>& findings, std::size_t shown) {
  Gbk line;
  for (std::size_t i = 0; i < findings.size() && i < shown; ++i) {
    if (i > 0) line += "；"_gbk;
    line += findings[i].text;
  }
  // The number is the total, not the rest: five findings with `shown` 3 end in "等 5 处".
  if (findings.size() > shown)
    line += "等 "_gbk + DecimalText(static_cast<long long>(findings.size())) + " 处"_gbk;
  return line;
}

}  // namespace mz
