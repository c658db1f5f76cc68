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
constexpr std::string_view kSectionOpen =
    "<tr><td colspan='2' align='center' bgcolor='#F8FCFE'><a href='?Goto=";

// Why a pattern found nothing, when it is not simply the novel: the compile error, or the limit.
void NoteSearchError(const Regex& pattern, const RegexSearch& search, PaginationResult& result) {
  if (!pattern.ok()) {
    result.patternError = pattern.error();
  } else if (search.status == RegexStatus::MatchLimit) {
    result.patternError = "the pattern needs too many steps on this text (match limit)";
  }
}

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
  result.store.Clear();
  LinkRowWriter rows;
  int k = 0;
  for (const TextSlice& piece : SplitBySize(part.In(text), size)) {
    ++k;
    Gbk title = SizePageTitle(k);
    const int item = result.table.Add(parent, title, kIconPage);
    rows.Add(SizePageLinkCell(item, k));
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
    const std::size_t end =
        static_cast<std::size_t>(first.Position() - 1) + firstText.size() - part.offset;
    const int f = Find(part.In(text).substr(0, end), firstText);
    if (f >= 2) {
      const int s = result.table.Add(parent, texts::Preface(), kIconPage);
      rows.Add(texts::CellOpen() + DecimalText(s) + "\">" + texts::Preface() + "</a></td>");
    }
  }
  for (const RegexMatch& match : search.matches) {
    const Gbk title = TrimEnd(match.Text(text));
    const int item = result.table.Add(parent, ChapterItemText(title), kIconPage);
    result.table.SetHeadingPosition(item, match.Position());
    rows.Add(ChapterLinkCell(item, title));
  }
  rowsHtml = rows.Finish();
  return true;
}

void PaginateVolumes(const SearchText& searchText, const PaginationSettings& settings, int size,
                     PaginationResult& result) {
  const std::string_view text = searchText.gbk();
  const Regex volumePattern(settings.volumePattern);
  const RegexSearch volumes = volumePattern.FindAll(searchText);
  if (volumes.status != RegexStatus::Ok || volumes.matches.empty()) {
    result.outcome = PaginationOutcome::NoVolumeHeading;
    NoteSearchError(volumePattern, volumes, result);
    return;
  }
  const std::size_t n = volumes.matches.size();
  std::vector<std::string_view> headings;
  for (const RegexMatch& match : volumes.matches) headings.push_back(match.Text(text));
  const VolumePlacement placed = PlaceVolumes(searchText, headings);

  // The volumes' texts, searched for chapters all at once; empty when a volume's title or the next
  // heading's text is not found where it could begin one (a title that no longer occurs, or a
  // next heading found before this one).
  std::vector<TextSlice> volumeParts(n);
  std::vector<SearchPart> searchParts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int pos = placed.starts[i];
    if (pos >= 1) {
      const auto begin = static_cast<std::size_t>(pos - 1);
      if (i + 1 == n) {
        volumeParts[i] = {begin, text.size() - begin};
      } else if (placed.ends[i] > pos) {
        volumeParts[i] = {begin, static_cast<std::size_t>(placed.ends[i] - pos)};
      }
    }
    searchParts[i] = {volumeParts[i].offset, volumeParts[i].length};
  }
  const Regex pagePattern(settings.pagePattern);
  const std::vector<RegexSearch> chapters = pagePattern.FindAllInParts(searchText, searchParts);

  Gbk contents;
  for (std::size_t i = 0; i < n; ++i) {
    const int pos = placed.starts[i];
    if (i == 0 && pos > 1) {
      const int s = result.table.Add(-1, texts::Preface(), kIconSection);
      const Gbk rows =
          PaginateBySize(text, {0, static_cast<std::size_t>(pos - 1)}, size, s, result);
      contents += SectionRow(s, texts::Preface());
      contents += rows;
    }
    const int v = result.table.Add(-1, placed.titles[i], kIconSection);
    result.table.SetFirstPosition(v, pos);
    result.table.SetHeadingPosition(v, volumes.matches[i].Position());
    Gbk rows;
    if (!AddChapters(text, volumeParts[i], pagePattern, chapters[i], v, false, result, rows)) {
      result.outcome = PaginationOutcome::NoPageHeading;
      break;
    }
    contents += SectionRow(v, EscapeHtmlText(placed.titles[i]));
    contents += rows;
  }
  result.contentsHtml = Gbk(kTableOpen) + contents + Gbk(kTableClose);
}

}  // namespace

namespace {

// Paginates `text`; `searchText`, when given, is the same text already prepared for searching.
PaginationResult Paginate(std::string_view text, const SearchText* searchText,
                          const PaginationSettings& settings) {
  PaginationResult result;
  result.mode = settings.mode;
  result.modeSource = settings.modeSource;
  if (!IsValidPaginationMode(settings.mode)) {
    result.outcome = PaginationOutcome::InvalidMode;
    return result;
  }
  const int size = settings.pageSize < 1 ? kDefaultPageSize : settings.pageSize;
  if (settings.mode == ModeBySize()) {
    const int u = result.table.Add(-1, texts::MainSection(), kIconSection);
    const Gbk rows = PaginateBySize(text, {0, text.size()}, size, u, result);
    result.contentsHtml = Gbk(kTableOpen) + Gbk(kSectionOpen) + DecimalText(u) +
                          texts::MainRowBySize() + rows + Gbk(kTableClose);
    return result;
  }
  std::optional<SearchText> own;
  if (searchText == nullptr) searchText = &own.emplace(text);
  if (settings.mode == ModeDirect()) {
    const int u = result.table.Add(-1, texts::MainSection(), kIconSection);
    const Regex pagePattern(settings.pagePattern);
    Gbk rows;
    if (!AddChapters(text, {0, text.size()}, pagePattern, pagePattern.FindAll(*searchText), u, true,
                     result, rows)) {
      result.outcome = PaginationOutcome::NoPageHeading;
    }
    result.contentsHtml = Gbk(kTableOpen) + Gbk(kSectionOpen) + DecimalText(u) +
                          texts::MainRowDirect() + rows + Gbk(kTableClose);
  } else {
    PaginateVolumes(*searchText, settings, size, result);
  }
  return result;
}

}  // namespace

PaginationResult PaginateNovel(std::string_view text, const PaginationSettings& settings) {
  return Paginate(text, nullptr, settings);
}

PaginationResult PaginateNovel(const SearchText& text, const PaginationSettings& settings) {
  return Paginate(text.gbk(), &text, settings);
}

VolumePlacement PlaceVolumes(const SearchText& text,
                             const std::vector<std::string_view>& headings) {
  VolumePlacement placed;
  const std::size_t n = headings.size();
  if (n == 0) return placed;
  // Needles 0 … n-1 are the titles, n … 2n-2 the next headings' texts (trimmed first, then without
  // line ends, so spaces before a line end stay).
  placed.titles.resize(n);
  std::vector<std::string> needles(2 * n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    placed.titles[i] = Trim(RemoveAll(headings[i], "\r\n"));
    needles[i] = placed.titles[i];
    if (i > 0) needles[n + i - 1] = RemoveAll(Trim(headings[i]), "\r\n");
  }
  const std::vector<std::size_t> found = FindFirstOccurrences(text.gbk(), needles);
  // 1-based positions, -1 when absent.
  std::vector<int> positions(found.size(), kNone);
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i] != std::string_view::npos) positions[i] = static_cast<int>(found[i]) + 1;
  }
  placed.starts.assign(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(n));
  placed.ends.assign(positions.begin() + static_cast<std::ptrdiff_t>(n), positions.end());
  placed.ends.push_back(static_cast<int>(text.gbk().size()) + 1);
  return placed;
}

Gbk NoPageHeadingPrompt() { return texts::NoPagePrompt(); }
Gbk NoVolumeHeadingPrompt() { return texts::NoVolumePrompt(); }

Gbk ChapterItemText(std::string_view match) { return RemoveAll(TrimEnd(match), "\r\n"); }

Gbk OutcomeMessage(PaginationOutcome outcome) {
  switch (outcome) {
    case PaginationOutcome::NoPageHeading:
      return NoPageHeadingPrompt();
    case PaginationOutcome::NoVolumeHeading:
      return NoVolumeHeadingPrompt();
    case PaginationOutcome::InvalidMode:
      return InvalidModeMessage();
    case PaginationOutcome::Ok:
      break;
  }
  return {};
}

}  // namespace mz
