#include "core/find/find_in_novel.h"

#include <algorithm>
#include <climits>

#include "core/find/find_search.h"
#include "core/find/find_texts.h"
#include "core/find/page_finder.h"

namespace mz {
namespace {

// The hit of `state` from `start` (kNone: the beginning down, the end up) and its page.
NovelFind Search(std::string_view novelText, const PageTable& contents, const PageStore& store,
                 std::string_view mode, int selected, const FindState& state, int start) {
  NovelFind result;
  result.selected = selected;
  FindSearch search(novelText, {state.text, state.matchCase, state.regex});
  if (!search.ok()) {
    result.message = search.error();
    return result;
  }
  const FindHit hit = state.searchUp ? search.Last(start > 0 ? start : INT_MAX)
                                     : search.First(start > 0 ? start : 1);
  result.hitPosition = hit.position;
  result.hitLength = hit.length;
  if (hit.position == kNone) {
    result.message = search.stopped() ? search.error() : find_texts::FindEnded();
    return result;
  }
  const int item = PageFinder(novelText, contents, store, mode).ItemAt(hit.position);
  if (item >= 0) {
    result.selections = {item};
    result.selected = item;
  }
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

NovelFind FindInNovel(std::string_view novelText, const PageTable& contents, const PageStore& store,
                      std::string_view mode, int selected, const FindState& state) {
  const int start = FindStartPosition(novelText, contents, selected, state.searchUp);
  return Search(novelText, contents, store, mode, selected, state, start);
}

NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents,
                          const PageStore& store, std::string_view mode, int selected,
                          const FindState& state) {
  if (state.hitPosition < 1) {
    NovelFind none;
    none.selected = selected;
    none.message = find_texts::FindEnded();
    return none;
  }
  const int start = state.searchUp ? state.hitPosition - 1 : state.hitPosition + 1;
  // Up from the first byte: nothing starts at or before position 0.
  if (start < 1) {
    NovelFind none;
    none.selected = selected;
    none.message = find_texts::FindEnded();
    return none;
  }
  return Search(novelText, contents, store, mode, selected, state, start);
}

NovelFind FindInNovel(std::string_view novelText, const PageTable& contents, int selected,
                      const FindState& state, std::string_view /*pagePattern*/) {
  return FindInNovel(novelText, contents, PageStore(), {}, selected, state);
}

NovelFind FindNextInNovel(std::string_view novelText, const PageTable& contents, int selected,
                          const FindState& state, std::string_view /*pagePattern*/) {
  return FindNextInNovel(novelText, contents, PageStore(), {}, selected, state);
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
  auto find = [&](int from) {
    return matchCase ? Find(part, text, from) : FindNoCase(part, text, from);
  };
  for (int at = find(first); at != kNone && at < end; at = find(at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace mz
