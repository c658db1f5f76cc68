/*
 * Splits a novel into contents items, stored pages and an HTML contents page, either by size or by
 * heading patterns. Paginate checks the mode, then cuts by size, searches one pattern from the
 * body line on, or hands over to PaginateVolumes, which finds volumes first and chapters inside
 * them. Searching and counting finish before items are added, so a cancelled or oversized run
 * leaves the table empty. Item indexes, store record numbers and link rows are produced in step,
 * and LocatePageText relies on that order. The remaining functions convert lines to offsets, vet
 * patterns and choose messages.
 */
#include "core/pagination/paginate.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/pagination/size_split.h"
#include "core/pagination/texts.h"
#include "core/pagination/title_search.h"
#include "core/regex/regex.h"
#include "core/text/html_text.h"

namespace mz {

namespace texts = pagination_texts;

namespace {

constexpr std::string_view kTableOpen = "<table border=1 width=100%>";
constexpr std::string_view kTableClose = "</table>";
// Stops inside the href value: whoever uses it must append the item index and then close the
// attribute and the tag, as SectionRow does.
constexpr std::string_view kSectionOpen =
    "<tr><td colspan='2' align='center' bgcolor='#F8FCFE'><a href='?Goto=";

// Why a pattern found nothing, when it is not simply the novel: the compile error, or the limit.
void NoteSearchError(const Regex& pattern, const RegexSearch& search, PaginationResult& result) {
  // A pattern that compiled and simply matched nothing leaves both fields as they were, which is
  // how callers tell "no heading" from a pattern problem.
  if (!pattern.ok()) {
    result.patternError = pattern.error();
  } else if (search.status == RegexStatus::MatchLimit) {
    result.patternError = "the pattern needs too many steps on this text (match limit)";
    result.patternStopped = true;
  }
}

// The search of a pattern as `limits` ask: cancellable when they carry a flag.
SearchPlan PlanOf(const PaginationLimits& limits) {
  // Only the cancel flag goes into the search. The item limit is applied by the callers once the
  // matches have been counted.
  SearchPlan plan;
  plan.cancel = limits.cancel;
  return plan;
}

bool Cancelled(const RegexSearch& search) { return search.status == RegexStatus::Cancelled; }

// A section row of the contents page; `title` is markup-safe already.
Gbk SectionRow(int index, std::string_view title) {
  Gbk row(kSectionOpen);
  row += DecimalText(index);
  row += "'>";
  row += title;
  row += "</a></td></tr>";
  return row;
}

// The pages of a size split of `part` (a slice of `text`) under item `parent`: items 第1节 …, a
// fresh page store and the link rows.
Gbk PaginateBySize(std::string_view text, TextSlice part, int size, int parent,
                   PaginationResult& result) {
  // Starting from an empty store makes page K record K. The parent must also be item 0 for page K
  // to be item K, because LocatePageText uses the item index as the record number.
  result.store.Clear();
  LinkRowWriter rows;
  int k = 0;
  for (const TextSlice& piece : SplitBySize(part.In(text), size)) {
    ++k;
    Gbk title = SizePageTitle(k);
    const int item = result.table.Add(parent, title, kIconPage);
    rows.Add(SizePageLinkCell(item, k));
    // Piece offsets count from the start of the part, so part.offset turns them into novel
    // offsets. The title is moved only here, after the table has taken its copy.
    result.store.Append({std::move(title), {part.offset + piece.offset, piece.length}, 0});
  }
  return rows.Finish();
}

// The chapters that `search` found in `part` (a slice of `text`), under item `parent`. False when
// it found no heading there; then nothing is added. With `withPreface` (mode "直接分页") text
// before the first heading gets the item "序" first.
bool AddChapters(std::string_view text, TextSlice part, const Regex& pattern,
                 const RegexSearch& search, int parent, bool withPreface, PaginationResult& result,
                 Gbk& rowsHtml) {
  // Callers deal with cancellation before coming here, so what remains is a pattern error, the
  // match limit or a plain lack of matches.
  if (search.status != RegexStatus::Ok || search.matches.empty()) {
    NoteSearchError(pattern, search, result);
    return false;
  }
  LinkRowWriter rows;
  const RegexMatch& first = search.matches.front();
  if (withPreface && first.Position() >= 1) {
    // The first occurrence of the first heading's text in the searched part; it cannot lie after
    // the heading itself.
    const std::string_view firstText = first.Text(text);
    // Length of the searched part up to the end of the first heading. With part.offset 0, a
    // heading at position 21 and 6 bytes long gives 20 + 6 = 26, so Find can return 21 at the
    // latest.
    const std::size_t end =
        static_cast<std::size_t>(first.Position() - 1) + firstText.size() - part.offset;
    // Past a body start, whatever stands before it is the preface.
    const int f =
        part.offset > 0 ? first.Position() : Find(part.In(text).substr(0, end), firstText);
    // Position 1 means nothing stands before the heading text, so there is no preface. When the
    // part starts at offset 40, the first match is at position 41 or later and the item is added
    // every time.
    if (f >= 2) {
      // This item gets no heading position; LocatePageText ends its page at the heading of the
      // item after it.
      const int s = result.table.Add(parent, texts::Preface(), kIconPage);
      rows.Add(texts::CellOpen() + DecimalText(s) + "\">" + texts::Preface() + "</a></td>");
    }
  }
  for (const RegexMatch& match : search.matches) {
    const Gbk title = TrimEnd(match.Text(text));
    const int item = result.table.Add(parent, ChapterItemText(title), kIconPage);
    // Records where this very match starts, so a chapter whose title also occurs elsewhere still
    // opens at its own heading.
    result.table.SetHeadingPosition(item, match.Position());
    rows.Add(ChapterLinkCell(item, title));
  }
  rowsHtml = rows.Finish();
  return true;
}

// Works in two stages: all searches and checks that can abandon the run come first, and only then
// are items, records and rows added to the result.
void PaginateVolumes(const SearchText& searchText, const PaginationSettings& settings, int size,
                     std::size_t body, const PaginationLimits& limits, PaginationResult& result) {
  const std::string_view text = searchText.gbk();
  const Regex volumePattern(settings.volumePattern);
  const RegexSearch volumes =
      volumePattern.FindAll(searchText, body, std::string_view::npos, PlanOf(limits));
  if (Cancelled(volumes)) {
    result.outcome = PaginationOutcome::Cancelled;
    return;
  }
  if (volumes.status != RegexStatus::Ok || volumes.matches.empty()) {
    result.outcome = PaginationOutcome::NoVolumeHeading;
    NoteSearchError(volumePattern, volumes, result);
    return;
  }
  const std::size_t n = volumes.matches.size();
  const VolumePlacement placed = PlaceVolumes(text, volumes.matches);

  // The volumes' texts, searched for chapters all at once.
  std::vector<TextSlice> volumeParts(n);
  // Both vectors describe the same stretches, one for the page code and one for the regex search,
  // and share the index i with placed and chapters.
  std::vector<SearchPart> searchParts(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Turns 1-based positions into 0-based slices. In a text of 100 bytes, volumes starting at 11
    // and 51 give {10, 40} and {50, 50}.
    const auto begin = static_cast<std::size_t>(placed.starts[i] - 1);
    volumeParts[i] = {begin, static_cast<std::size_t>(placed.ends[i] - placed.starts[i])};
    searchParts[i] = {volumeParts[i].offset, volumeParts[i].length};
  }
  const Regex pagePattern(settings.pagePattern);
  const std::vector<RegexSearch> chapters =
      pagePattern.FindAllInParts(searchText, searchParts, PlanOf(limits));
  if (std::any_of(chapters.begin(), chapters.end(), Cancelled)) {
    result.outcome = PaginationOutcome::Cancelled;
    return;
  }
  // Volumes and chapters count together: 2 volumes with 30 and 25 chapters make 57 headings. A
  // maxItems of 0 means no limit.
  result.headingCount = n;
  for (const RegexSearch& found : chapters) result.headingCount += found.matches.size();
  if (limits.maxItems > 0 && result.headingCount > limits.maxItems) {
    result.outcome = PaginationOutcome::TooManyHeadings;
    return;
  }

  Gbk contents;
  for (std::size_t i = 0; i < n; ++i) {
    const int pos = placed.starts[i];
    // The preface has to be added before the first volume so that it becomes item 0 and its pages
    // items 1 to K, matching their store records. A first volume at position 21 leaves a preface
    // of 20 bytes.
    if (i == 0 && pos > 1) {
      const int s = result.table.Add(-1, texts::Preface(), kIconSection);
      const Gbk rows =
          PaginateBySize(text, {0, static_cast<std::size_t>(pos - 1)}, size, s, result);
      contents += SectionRow(s, texts::Preface());
      contents += rows;
    }
    const int v = result.table.Add(-1, placed.titles[i], kIconSection);
    // The two positions can differ: pos is where the title's visible text begins, while the match
    // may open with spaces or line ends before it.
    result.table.SetFirstPosition(v, pos);
    result.table.SetHeadingPosition(v, volumes.matches[i].Position());
    Gbk rows;
    // Text between a volume's title and its first chapter gets no item of its own, since
    // withPreface is false here.
    if (!AddChapters(text, volumeParts[i], pagePattern, chapters[i], v, false, result, rows)) {
      // Stops at the first volume without a chapter. Its section item is already in the table but
      // gets no row; earlier volumes keep their items and rows, and the HTML table is still closed
      // below.
      result.outcome = PaginationOutcome::NoPageHeading;
      break;
    }
    // Titles come straight from the novel, so they are escaped before SectionRow puts them into
    // markup.
    contents += SectionRow(v, EscapeHtmlText(placed.titles[i]));
    contents += rows;
  }
  result.contentsHtml = Gbk(kTableOpen) + contents + Gbk(kTableClose);
}

}  // namespace

namespace {

// Paginates `text`; `searchText`, when given, is the same text already prepared for searching.
PaginationResult Paginate(std::string_view text, const SearchText* searchText,
                          const PaginationSettings& settings, const PaginationLimits& limits) {
  PaginationResult result;
  result.mode = settings.mode;
  result.modeSource = settings.modeSource;
  // Checked first because the last branch below takes whatever mode is left to be the volume mode.
  if (!IsValidPaginationMode(settings.mode)) {
    result.outcome = PaginationOutcome::InvalidMode;
    return result;
  }
  const int size = settings.pageSize < 1 ? kDefaultPageSize : settings.pageSize;
  if (settings.mode == ModeBySize()) {
    // Being the first item added, the section is item 0, which keeps page K at item K.
    const int u = result.table.Add(-1, texts::MainSection(), kIconSection);
    const Gbk rows = PaginateBySize(text, {0, text.size()}, size, u, result);
    result.contentsHtml = Gbk(kTableOpen) + Gbk(kSectionOpen) + DecimalText(u) +
                          texts::MainRowBySize() + rows + Gbk(kTableClose);
    return result;
  }
  // Prepared only when the caller brought none and a pattern mode needs it. It must live as long
  // as the function, since searchText points to it.
  std::optional<SearchText> own;
  if (searchText == nullptr) searchText = &own.emplace(text);
  // Headings before this offset are not searched for. A body line past the last line gives
  // text.size(), hence an empty search range.
  const std::size_t body = LineOffset(text, settings.bodyLine);
  result.bodyPosition = static_cast<int>(body) + 1;
  if (settings.mode == ModeDirect()) {
    const Regex pagePattern(settings.pagePattern);
    const RegexSearch found =
        pagePattern.FindAll(*searchText, body, std::string_view::npos, PlanOf(limits));
    if (Cancelled(found)) {
      result.outcome = PaginationOutcome::Cancelled;
      return result;
    }
    result.headingCount = found.matches.size();
    // Tested before the section item is added, so a refused run returns no items.
    if (limits.maxItems > 0 && result.headingCount > limits.maxItems) {
      result.outcome = PaginationOutcome::TooManyHeadings;
      return result;
    }
    const int u = result.table.Add(-1, texts::MainSection(), kIconSection);
    Gbk rows;
    if (!AddChapters(text, {body, text.size() - body}, pagePattern, found, u, true, result, rows)) {
      // The section item and its row are kept even without chapters, so the contents page is still
      // a complete table.
      result.outcome = PaginationOutcome::NoPageHeading;
    }
    result.contentsHtml = Gbk(kTableOpen) + Gbk(kSectionOpen) + DecimalText(u) +
                          texts::MainRowDirect() + rows + Gbk(kTableClose);
  } else {
    PaginateVolumes(*searchText, settings, size, body, limits, result);
  }
  return result;
}

}  // namespace

PaginationResult PaginateNovel(std::string_view text, const PaginationSettings& settings) {
  return Paginate(text, nullptr, settings, {});
}

PaginationResult PaginateNovel(const SearchText& text, const PaginationSettings& settings) {
  return Paginate(text.gbk(), &text, settings, {});
}

PaginationResult PaginateNovel(const SearchText& text, const PaginationSettings& settings,
                               const PaginationLimits& limits) {
  return Paginate(text.gbk(), &text, settings, limits);
}

std::size_t SaneItemLimit(std::size_t textBytes) {
  // The factor 2 stands for the two bytes of a GBK Chinese character. Short texts fall back to
  // kMinItemLimit.
  return std::max(kMinItemLimit, textBytes / (2 * kCharactersPerItem));
}

std::size_t LineOffset(std::string_view text, int line) {
  std::size_t offset = 0;
  for (int k = 1; k < line; ++k) {
    const std::size_t lf = text.find('\n', offset);
    if (lf == std::string_view::npos) return text.size();
    offset = lf + 1;
  }
  return offset;
}

int LineAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(),
                                         text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

VolumePlacement PlaceVolumes(std::string_view text, const std::vector<RegexMatch>& matches) {
  // titles, starts and ends run parallel to matches; without matches all three stay empty.
  VolumePlacement placed;
  const std::size_t n = matches.size();
  placed.titles.reserve(n);
  placed.starts.reserve(n);
  for (const RegexMatch& match : matches) {
    const std::string_view heading = match.Text(text);
    placed.titles.push_back(Trim(RemoveAll(heading, "\r\n")));
    // The title begins after the spaces and line ends that open the match.
    std::size_t skip = 0;
    while (skip < heading.size()) {
      if (heading[skip] == ' ' || heading[skip] == '\r' || heading[skip] == '\n') {
        ++skip;
      } else if (heading.substr(skip, 2) == "\xA1\xA1") {
        // A full-width space takes two bytes in GBK and is skipped whole, which keeps skip on a
        // character boundary. A tab is not skipped and ends the loop.
        skip += 2;
      } else {
        break;
      }
    }
    if (skip == heading.size()) skip = 0;  // nothing but spaces: the match itself
    // A match at position 101 that opens with a line end (2 bytes) and one full-width space (2
    // bytes) starts its volume at 105.
    placed.starts.push_back(match.Position() + static_cast<int>(skip));
  }
  // Each volume ends where the next title starts and the last one just past the text: starts 11
  // and 51 in 100 bytes give ends 51 and 101.
  for (std::size_t i = 1; i < n; ++i) placed.ends.push_back(placed.starts[i]);
  if (n > 0) placed.ends.push_back(static_cast<int>(text.size()) + 1);
  return placed;
}

Gbk TooManyHeadingsQuestion(std::size_t found, std::size_t limit) {
  Gbk q = texts::TooManyCounted();
  q = ReplaceAll(q, "%1", DecimalText(static_cast<long long>(found)));
  return ReplaceAll(q, "%2", DecimalText(static_cast<long long>(limit)));
}

bool PatternMatchesEmptyLine(std::string_view pattern) {
  const Regex regex(pattern);
  // A pattern that does not compile is not refused here; pagination reports its error through
  // NoteSearchError.
  if (!regex.ok()) return false;
  // Empty lines of every kind, with and without indentation, and a last line without a line end.
  const Gbk probe = "\r\n\n \r\n\t\r\n\xA1\xA1\r\n  \xA1\xA1 \r\n\r\n";
  const RegexSearch search = regex.FindAll(probe);
  // Hitting the step limit on so short a probe counts as a match, so such a pattern is refused
  // too.
  if (search.status == RegexStatus::MatchLimit) return true;
  for (const RegexMatch& match : search.matches) {
    const std::string_view t = match.Text(probe);
    // The probe consists of nothing but these bytes, so whatever match is reported, even one of
    // zero length, counts as an empty line.
    if (t.find_first_not_of(" \t\r\n\xA1") == std::string_view::npos) return true;
  }
  return false;
}

Gbk EmptyHeadingRefusal(const PaginationSettings& settings) {
  const bool direct = settings.mode == ModeDirect();
  const bool volumes = settings.mode == ModeVolumes();
  // The page pattern is tested first, so its message wins when both patterns match empty lines.
  // The size mode uses no pattern and gets the empty string, which means no objection.
  if ((direct || volumes) && PatternMatchesEmptyLine(settings.pagePattern))
    return texts::EmptyPageHeading();
  if (volumes && PatternMatchesEmptyLine(settings.volumePattern))
    return texts::EmptyVolumeHeading();
  return {};
}

Gbk NoPageHeadingPrompt() { return texts::NoPagePrompt(); }
Gbk NoVolumeHeadingPrompt() { return texts::NoVolumePrompt(); }

// A heading that spans lines becomes one line for the tree: "Part\r\nOne" turns into "PartOne".
Gbk ChapterItemText(std::string_view match) { return RemoveAll(TrimEnd(match), "\r\n"); }

Gbk OutcomeMessage(PaginationOutcome outcome) {
  switch (outcome) {
    case PaginationOutcome::NoPageHeading:
      return NoPageHeadingPrompt();
    case PaginationOutcome::NoVolumeHeading:
      return NoVolumeHeadingPrompt();
    case PaginationOutcome::InvalidMode:
      return InvalidModeMessage();
    case PaginationOutcome::TooManyHeadings:
      return texts::TooManyPrompt();
    case PaginationOutcome::Ok:
    case PaginationOutcome::Cancelled:
      break;
  }
  return {};
}

Gbk FailedPaginationMessage(const PaginationResult& result) {
  const Gbk prompt = OutcomeMessage(result.outcome);
  // The note about the stopped pattern is only ever put before a prompt, so an outcome without a
  // message stays an empty string.
  return result.patternStopped && !prompt.empty() ? texts::PatternStopped() + prompt : prompt;
}

}  // namespace mz
