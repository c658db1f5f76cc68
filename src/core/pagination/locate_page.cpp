#include "core/pagination/locate_page.h"

#include "core/config/program_config.h"
#include "core/pagination/texts.h"

namespace mz {

namespace texts = pagination_texts;

namespace {

// The slice of `text` from 1-based position `from` up to the byte before `to`; empty when the
// range is not a forward one inside the text.
TextSlice Range(std::string_view text, int from, int to) {
  if (from < 1 || to < from || static_cast<std::size_t>(to - 1) > text.size()) return {};
  return {static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)};
}

}  // namespace

PageLocation LocatePageText(std::string_view novelText, const PageTable& table,
                            const PageStore& store, std::string_view mode, int index) {
  PageLocation page;
  const int n = table.Count();
  if (index < 1 || index >= n) return page;
  page.found = true;
  const int c = index;
  const int parent = table.Parent(c);
  const int end = static_cast<int>(novelText.size()) + 1;  // the position after the text

  // Where item i's page begins: the position of its own heading match when pagination recorded
  // one, else where its text first occurs at or after `from`.
  const auto headingAt = [&](int i, int from) {
    const int own = table.HeadingPosition(i);
    return own > 0 ? own : Find(novelText, table.Text(i), from);
  };

  // Searches start at the section's title, so that equal titles in other sections stay apart.
  const int section = parent == -1 ? c : parent;
  int start = table.FirstPosition(section);
  if (start == 0) start = Find(novelText, table.Text(section));
  if (start == kNone || mode == ModeDirect()) start = 1;

  if (mode == ModeBySize() || (parent == 0 && table.Text(0) == texts::Preface())) {
    if (const PageRecord* record = store.Record(c)) {
      page.title = record->title;
      page.slice = record->content;
    } else {
      page.title = Gbk(table.Text(c));
    }
  } else if (table.Text(c) == texts::Preface() && parent != -1 &&
             table.Text(parent) == texts::MainSection()) {
    page.title = texts::Preface();
    if (n <= 2) {
      page.slice = {0, novelText.size()};
    } else {
      const int p = headingAt(c + 1, 1);
      if (p != kNone) {
        page.slice = Range(novelText, 1, p);
        page.position = p;
      }
    }
  } else {
    page.title = Gbk(table.Text(c));
    if (c != n - 1 && c == 1) {
      const int p = headingAt(2, start);
      if (p != kNone) {
        page.slice = Range(novelText, 1, p);
        page.position = p;
      }
    } else if (c != n - 1) {
      const int p1 = headingAt(c, start);
      // The next heading is looked for after this one's first character: a next item with the
      // same title must not end this page where it begins. A next heading recorded before this one
      // (a volume placed at an earlier occurrence of its title) is looked for by its text instead.
      int p2 = p1 == kNone ? kNone : table.HeadingPosition(c + 1);
      if (p1 != kNone && p2 <= p1) p2 = Find(novelText, table.Text(c + 1), p1 + 1);
      if (p2 != kNone) {
        page.slice = Range(novelText, p1, p2);
        page.position = p1;
      }
    } else {
      const int own = table.HeadingPosition(c);
      const int p1 = own > 0 ? own : FindLast(novelText, page.title);
      if (p1 != kNone) {
        page.slice = Range(novelText, p1, end);
        page.position = p1;
      }
    }
  }
  page.pageText = page.slice.In(novelText);
  return page;
}

}  // namespace mz
