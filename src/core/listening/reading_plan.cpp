/*
 * Walks a novel sentence by sentence for reading aloud. A page source composes the text of one
 * page without its sub-page bar; the plan splits that text, holds the sentences of the current
 * page and steps through them by index. When they run out, Seek loads the following pages until
 * one has something to say, so a single call may compose several pages. Start has to succeed
 * before Next can move.
 */
#include "core/listening/reading_plan.h"

#include <tuple>

#include "core/display/display_texts.h"
#include "core/display/page_composer.h"
#include "core/pagination/locate_page.h"

namespace mz {
namespace {

// The display text without the sub-page bar, which ends the page's last line: the bar is the
// last stretch from its start mark to its end mark.
Gbk WithoutBar(const ComposedPage& page, bool hasBar) {
  Gbk text = page.displayText;
  if (!hasBar) return text;
  const std::size_t start = text.rfind(display_texts::BarStart());
  if (start == Gbk::npos) return text;
  constexpr std::string_view kBarEnd = "</div>";
  const std::size_t end = text.find(kBarEnd, start);
  text.erase(start, end == Gbk::npos ? Gbk::npos : end + kBarEnd.size() - start);
  return text;
}

}  // namespace

int NovelListeningPages::ItemCount() const {
  return source_.table == nullptr ? 0 : source_.table->Count();
}

// The whole page is composed first even when a sub-page is asked for, because that result tells
// how many sub-pages there are and where they are cut.
std::optional<ListeningPage> NovelListeningPages::Page(int item, int subPage) const {
  if (source_.table == nullptr || source_.store == nullptr) return std::nullopt;
  const PageLocation location =
      LocatePageText(source_.novelText, *source_.table, *source_.store, source_.mode, item);
  if (!location.found) return std::nullopt;
  PageRequest request;
  request.title = Gbk(source_.table->Text(item));
  request.pageText = location.pageText;
  request.filterOn = source_.filterOn;
  request.filterEntries = source_.filterEntries;
  request.conversion = source_.conversion;
  request.reflow = source_.reflow;
  request.foldBlankLines = source_.foldBlankLines;
  ComposedPage page = ComposePage(request);
  ListeningPage out;
  out.title = request.title;
  out.subPageCount = page.subPageCount;
  if (subPage >= 2 && static_cast<std::size_t>(subPage) <= page.subPages.size()) {
    // As the bar's "?Page=N" shows it.
    const std::vector<TextSlice> pieces = page.subPages;
    request.pageText = pieces[static_cast<std::size_t>(subPage - 1)].In(location.pageText);
    request.subPage = subPage;
    request.subPageCount = static_cast<int>(pieces.size());
    page = ComposePage(request);
    out.title.clear();
  } else if (subPage != 0) {
    // Sub-page 1, a negative number and one past the last are refused; Start turns 1 into 0
    // beforehand.
    return std::nullopt;
  }
  out.text = WithoutBar(page, out.subPageCount > 1);
  return out;
}

bool ReadingPlan::Start(int item, int subPage, int position) {
  return Seek(item, subPage == 1 ? 0 : subPage, position);
}

bool ReadingPlan::Seek(int item, int subPage, int position) {
  current_.reset();
  while (item >= 0 && item < pages_.ItemCount()) {
    std::optional<ListeningPage> page = pages_.Page(item, subPage);
    item_ = item;
    subPage_ = subPage;
    subPageCount_ = page ? page->subPageCount : 0;
    sentences_.clear();
    if (page) {
      if (subPage == 0 && !page->title.empty() && position <= 0 &&
          !SplitSentences(page->title).empty())
        sentences_.push_back(
            {item, subPage, {0, static_cast<int>(page->title.size())}, page->title});
      for (const Sentence& s : SplitSentences(page->text)) {
        // position + length - 1 is the sentence's last byte: a sentence at 5 with length 4 ends at
        // 8, so it is kept for position 7 and skipped for 8.
        if (s.position + s.length - 1 <= position) continue;
        sentences_.push_back({item, subPage, s,
                              page->text.substr(static_cast<std::size_t>(s.position - 1),
                                                static_cast<std::size_t>(s.length))});
      }
    }
    if (!sentences_.empty()) {
      SetCurrent(0);
      return true;
    }
    std::tie(item, subPage) = PageAfter(item, subPage);
    // The position counts only in the page asked for; the pages after it are read from their
    // beginning.
    position = 0;
  }
  // Matters when the item is out of range from the start: the loop does not run, and the old
  // page's sentences would stay.
  sentences_.clear();
  return false;
}

void ReadingPlan::SetCurrent(std::size_t index) {
  index_ = index;
  current_ = sentences_[index];
}

std::pair<int, int> ReadingPlan::PageAfter(int item, int subPage) const {
  const int piece = subPage == 0 ? 1 : subPage;
  // With 3 sub-pages the path is 0, 2, 3, then the next item at 0; a count of 0 leads straight to
  // the next item.
  if (piece < subPageCount_) return {item, piece + 1};
  return {item + 1, 0};
}

bool ReadingPlan::NextIsInOtherItem() const {
  if (!current_) return true;
  if (index_ + 1 < sentences_.size()) return false;
  const int piece = subPage_ == 0 ? 1 : subPage_;
  return piece >= subPageCount_;  // the item's last page: what follows is another item, or nothing
}

bool ReadingPlan::Next() {
  // Once the plan has ended, this stays false until Start finds a sentence again.
  if (!current_) return false;
  if (index_ + 1 < sentences_.size()) {
    SetCurrent(index_ + 1);
    return true;
  }
  const auto [item, subPage] = PageAfter(item_, subPage_);
  return Seek(item, subPage, 0);
}

}  // namespace mz
