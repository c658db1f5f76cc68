// The whole-novel find on arbitrary novels, needles and contents: every hit is the one a plain walk
// over the characters finds (the first at or after the start down, the last at or before it up),
// so it is character-aligned, inside the text and holds the needle (ASCII case folded on
// single-byte characters when case is ignored); the item chosen is the one whose page holds the
// hit; "查找下一个" walks the hits one by one; the start is where an item next to the selected one
// begins; the count of hits before a position is the walk's count. The list of every hit is the
// walk's non-overlapping hits in order, each with the item whose page holds it. The needle taken
// as a regular expression finds only non-empty hits inside the text, on the page chosen, and
// its list is in order without overlaps.
//
// Input: a flag byte (bit 0 match case, bit 1 up, bits 2.. the pagination mode), the expression's
// length - 1 (byte % 12), the needle's length - 1 (byte % 8; bit 7: the needle is also tried as a
// regular expression), the selected item (byte - 2), then the expression, the needle and the
// novel text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/config/program_config.h"
#include "core/find/find_all.h"
#include "core/find/find_in_novel.h"
#include "core/find/find_texts.h"
#include "core/pagination/expression.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"

namespace {

constexpr bool IsAsciiUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr unsigned char Lower(unsigned char c) {
  return IsAsciiUpper(c) ? static_cast<unsigned char>(c + 32) : c;
}

// The plain reference: the characters of the text walked from its start, and a comparison at each
// of their first bytes.
class Reference {
 public:
  Reference(std::string_view text, std::string_view needle, bool matchCase)
      : text_(text), needle_(needle), matchCase_(matchCase), size_(text.size(), 0) {
    for (std::size_t i = 0; i < text.size();) {
      const auto n = static_cast<std::size_t>(mz::CharSize(text, i));
      size_[i] = static_cast<unsigned char>(n);
      i += n;
    }
  }

  // True when a hit begins at 1-based `position`.
  [[nodiscard]] bool HitAt(int position) const {
    if (position < 1) return false;
    const auto at = static_cast<std::size_t>(position - 1);
    if (needle_.empty() || at >= text_.size() || size_[at] == 0 ||
        needle_.size() > text_.size() - at)
      return false;
    for (std::size_t k = 0; k < needle_.size(); ++k) {
      const auto t = static_cast<unsigned char>(text_[at + k]);
      const auto n = static_cast<unsigned char>(needle_[k]);
      if (t == n) continue;
      // Only a single-byte character of the text folds.
      if (matchCase_ || size_[at + k] != 1 || Lower(t) != Lower(n)) return false;
    }
    return true;
  }

  // The first hit at or after `from` (below 1: 1), or -1.
  [[nodiscard]] int First(int from) const {
    for (int p = std::max(from, 1); p <= static_cast<int>(text_.size()); ++p)
      if (HitAt(p)) return p;
    return mz::kNone;
  }
  // The last hit at or before `until`, or -1.
  [[nodiscard]] int Last(int until) const {
    for (int p = std::min(until, static_cast<int>(text_.size())); p >= 1; --p)
      if (HitAt(p)) return p;
    return mz::kNone;
  }
  // The hits that begin in [begin, end).
  [[nodiscard]] int Count(int begin, int end) const {
    int count = 0;
    for (int p = std::max(begin, 1); p < end && p <= static_cast<int>(text_.size()); ++p)
      count += HitAt(p) ? 1 : 0;
    return count;
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  bool matchCase_;
  std::vector<unsigned char> size_;  // per byte: its character's size at a first byte, else 0
};

// A failed property names itself before the abort that libFuzzer reports.
#define Check(ok) CheckAt((ok), #ok, __LINE__)
void CheckAt(bool ok, const char* what, int line) {
  if (ok) return;
  std::fprintf(stderr, "property failed at line %d: %s\n", line, what);
  std::abort();
}

// The item whose page holds the byte at `position`, by a look at every page; -1 for none. Where
// pages overlap (a pattern that matches empty headings makes them), the one that starts later,
// and of two that start together the later item.
int Holder(std::string_view text, const mz::PaginationResult& paginated, int position) {
  int holder = -1;
  std::size_t start = 0;
  for (int i = 1; i < paginated.table.Count(); ++i) {
    const mz::TextSlice slice =
        mz::LocatePageText(text, paginated.table, paginated.store, paginated.mode, i).slice;
    if (position >= 1 && static_cast<std::size_t>(position - 1) >= slice.offset &&
        static_cast<std::size_t>(position - 1) < slice.offset + slice.length &&
        (holder < 0 || slice.offset >= start)) {
      holder = i;
      start = slice.offset;
    }
  }
  return holder;
}

// What every search result says beyond its hit: no message but for no hit, and the item that
// holds the hit chosen (none, and the selection kept, when no page holds it).
void CheckOutcome(const mz::NovelFind& found, std::string_view text,
                  const mz::PaginationResult& paginated, int selected) {
  Check(found.message == (found.hitPosition == mz::kNone ? mz::find_texts::FindEnded() : ""));
  Check(found.selections.size() <= 1);
  Check(found.selected == (found.selections.empty() ? selected : found.selections.back()));
  if (found.hitPosition != mz::kNone) {
    const int holder = Holder(text, paginated, found.hitPosition);
    Check(found.selections == (holder < 0 ? std::vector<int>{} : std::vector<int>{holder}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t expressionSize = 1 + data[1] % 12;
  const std::size_t needleSize = 1 + data[2] % 8;
  if (size < 4 + expressionSize + needleSize) return 0;
  const std::string_view expression = input.substr(4, expressionSize);
  const std::string_view needle = input.substr(4 + expressionSize, needleSize);
  const std::string_view text = input.substr(4 + expressionSize + needleSize);
  const int selected = static_cast<int>(data[3]) - 2;

  mz::PaginationSettings settings;
  const mz::Gbk modes[] = {mz::ModeDirect(), mz::ModeVolumes(), mz::ModeBySize()};
  settings.mode = modes[(data[0] >> 2) % 3];
  settings.pagePattern = mz::ExpressionToPattern(expression, mz::DefaultDigitClass());
  settings.volumePattern = mz::DefaultVolumeExpr();
  settings.pageSize = 1 + data[0] / 16;
  const mz::PaginationResult paginated = mz::PaginateNovel(text, settings);
  const mz::PageTable& contents = paginated.table;

  mz::FindState state;
  state.wholeNovel = 1;
  state.text = mz::Gbk(needle);
  state.matchCase = (data[0] & 1) != 0;
  state.searchUp = (data[0] & 2) != 0;
  const Reference reference(text, needle, state.matchCase);

  // The start lies where the selected item or one next to it begins.
  const int start = mz::FindStartPosition(text, contents, selected, state.searchUp);
  if (start != mz::kNone) {
    bool known = false;
    for (int item = selected - 1; item <= selected + 1; ++item) {
      if (item < 0 || item >= contents.Count()) continue;
      const std::string_view itemText = contents.Text(item);
      known =
          known || start == contents.HeadingPosition(item) ||
          (start >= 1 && text.substr(static_cast<std::size_t>(start - 1)).starts_with(itemText));
    }
    // (An empty heading match at the very end lies one past the last byte.)
    Check(known && start >= 1 && start <= static_cast<int>(text.size()) + 1);
  }

  const mz::PageStore& store = paginated.store;
  const std::string_view mode = paginated.mode;
  mz::NovelFind found = mz::FindInNovel(text, contents, store, mode, selected, state);
  const int expected = state.searchUp ? reference.Last(start == mz::kNone ? INT32_MAX : start)
                                      : reference.First(start == mz::kNone ? 1 : start);
  Check(found.hitPosition == expected);
  CheckOutcome(found, text, paginated, selected);
  // Without the page store: the same hit.
  Check(mz::FindInNovel(text, contents, selected, state, settings.pagePattern).hitPosition ==
        expected);

  // "查找下一个" from each hit goes on to the next one in the direction of the search.
  for (int step = 0; step < 8 && found.hitPosition != mz::kNone; ++step) {
    state.hitPosition = found.hitPosition;
    const int shown = found.selected;
    found = mz::FindNextInNovel(text, contents, store, mode, shown, state);
    const int next = state.searchUp ? reference.Last(state.hitPosition - 1)
                                    : reference.First(state.hitPosition + 1);
    Check(found.hitPosition == next);
    CheckOutcome(found, text, paginated, shown);
  }
  state.hitPosition = static_cast<int>(data[3]) - 1;  // -1 and 0 are no last hit
  if (state.hitPosition < 1)
    Check(mz::FindNextInNovel(text, contents, store, mode, selected, state).hitPosition ==
          mz::kNone);

  // The count of hits in a part of the novel, as the marks of a page count them.
  const int length = static_cast<int>(text.size());
  const int bounds[][2] = {{1, length + 1},
                           {selected, static_cast<int>(data[1]) + selected},
                           {static_cast<int>(data[2]), length - static_cast<int>(data[1])},
                           {start, expected}};
  for (const auto& [begin, end] : bounds) {
    Check(mz::CountOccurrences(text, needle, begin, end, state.matchCase) ==
          reference.Count(begin, end));
  }

  // The list of every hit: the walk's hits, left to right without overlaps, each on its page.
  std::vector<mz::FoundHit> list;
  const mz::FindAllResult all =
      mz::FindAllInNovel(text, contents, store, mode, {state.text, state.matchCase, false},
                         [&](std::span<const mz::FoundHit> hits) {
                           list.insert(list.end(), hits.begin(), hits.end());
                         });
  Check(all.status == mz::FindAllStatus::Done && all.count == list.size());
  int from = 1;
  for (const mz::FoundHit& hit : list) {
    Check(hit.position == reference.First(from) && hit.length == static_cast<int>(needle.size()));
    Check(hit.item == Holder(text, paginated, hit.position));
    from = hit.position + hit.length;
  }
  Check(reference.First(from) == mz::kNone);

  // As a regular expression: hits inside the text, not empty, in order, on their pages.
  if ((data[2] & 0x80) != 0) {
    mz::FindState pattern = state;
    pattern.regex = true;
    const mz::NovelFind hit = mz::FindInNovel(text, contents, store, mode, selected, pattern);
    if (hit.hitPosition != mz::kNone) {
      Check(hit.hitLength > 0 && hit.hitPosition + hit.hitLength - 1 <= length);
      Check(hit.message.empty());
      const int holder = Holder(text, paginated, hit.hitPosition);
      Check(hit.selections == (holder < 0 ? std::vector<int>{} : std::vector<int>{holder}));
    }
    int end = 0;
    (void)mz::FindAllInNovel(
        text, contents, store, mode, {state.text, state.matchCase, true},
        [&](std::span<const mz::FoundHit> hits) {
          for (const mz::FoundHit& h : hits) {
            Check(h.length > 0 && h.position > end && h.position + h.length - 1 <= length);
            end = h.position + h.length - 1;
          }
        });
  }
  return 0;
}
