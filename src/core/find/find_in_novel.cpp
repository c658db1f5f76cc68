#include "core/find/find_in_novel.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "core/find/find_texts.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"

namespace mz {
namespace {

// Down: the first hit at or after `start` (the beginning when there is none). Up: the last hit
// that begins at or before `start` (the end when there is none).
int Search(std::string_view novelText, std::string_view what, std::optional<int> start, bool up,
           bool matchCase) {
  if (up) {
    const int until = start.value_or(INT_MAX);
    return matchCase ? FindLast(novelText, what, until) : FindLastNoCase(novelText, what, until);
  }
  const int from = start.value_or(1);
  return matchCase ? Find(novelText, what, from) : FindNoCase(novelText, what, from);
}

NovelFind Finish(std::string_view novelText, const PageTable& contents, int selected,
                 std::string_view pagePattern, int hit) {
  NovelFind result;
  result.selected = selected;
  result.hitPosition = hit;
  if (hit == kNone) {
    result.message = find_texts::FindEnded();
    return result;
  }
  // The novel up to and including the first byte of the hit: its last heading heads the page.
  const std::string_view prefix = novelText.substr(0, static_cast<std::size_t>(hit));
  const RegexSearch search = Regex(pagePattern).FindAll(prefix);
  if (search.matches.empty()) return result;
  const Gbk heading = ChapterItemText(search.matches.back().Text(prefix));
  for (int i = 0; i < contents.Count(); ++i) {
    if (contents.Text(i) == heading) result.selections.push_back(i);
  }
  if (!result.selections.empty()) result.selected = result.selections.back();
  return result;
}

}  // namespace

int FindStartPosition(std::string_view novelText, const PageTable& contents, int selected,
                      bool searchUp) {
  const int n = contents.Count();
  int item = selected;
  if (!searchUp && selected > 1) item = selected - 1;
  if (searchUp && selected < n - 1) item = selected + 1;
  if (item < 0 || item >= n) return kNone;
  const int heading = contents.HeadingPosition(item);
  if (heading > 0) return heading;
  return Find(novelText, contents.Text(item));
}

NovelFind FindInNovel(std::string_view novelText, const PageTable& contents, int selected,
                      const FindState& state, std::string_view pagePattern) {
  const int start = FindStartPosition(novelText, contents, selected, state.searchUp);
  const int hit =
      Search(novelText, state.text, start > 0 ? std::optional<int>(start) : std::nullopt,
             state.searchUp, state.matchCase);
  return Finish(novelText, contents, selected, pagePattern, hit);
}

NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents, int selected,
                          const FindState& state, std::string_view pagePattern) {
  int hit = kNone;
  if (state.hitPosition >= 1) {
    const int start = state.searchUp ? state.hitPosition - 1 : state.hitPosition + 1;
    hit = Search(novelText, state.text, start, state.searchUp, state.matchCase);
  }
  return Finish(novelText, contents, selected, pagePattern, hit);
}

int CountOccurrences(std::string_view novelText, std::string_view text, int begin, int end,
                     bool matchCase) {
  const int first = std::max(begin, 1);
  if (text.empty() || end <= first) return 0;
  // Only occurrences that begin before `end` count, so nothing after them needs to be read but
  // the rest of the last character they touch (characters are at most four bytes long): a text
  // cut inside a character would make the bytes after its first one characters of their own.
  const std::size_t reach = static_cast<std::size_t>(end - 1) + text.size() + 3;
  const std::string_view part = novelText.substr(0, std::min(novelText.size(), reach));
  int count = 0;
  for (int at = Search(part, text, first, false, matchCase); at != kNone && at < end;
       at = Search(part, text, at + 1, false, matchCase)) {
    ++count;
  }
  return count;
}

}  // namespace mz
