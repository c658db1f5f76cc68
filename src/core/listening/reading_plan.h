#pragma once
// Reading a novel aloud: which sentence comes next, page after page, across chapters and volumes,
// to the end of the novel.
//
// Pages are those of the contents: item after item in contents order (what "下页" shows next),
// and within an over-long page its sub-pages. A page is addressed as the reader addresses it:
// contents item `item` and `subPage`, 0 for the page as first shown (for an over-long page: its
// first sub-page, under the bar) and N >= 2 for the sub-page "?Page=N" shows; sub-page 1 is the
// same text as 0 and is read as 0. Items without a page (the contents root) and pages without a
// sentence are passed over.
//
// What is read of a page is its text as the reader shows it (the filter and the conversion
// applied): the page title first (it stands in "BookName"), only on the page as first shown, then
// the sentences of the text (SplitSentences). A sentence's position is a 1-based byte position in
// that text (ListeningPage::text); the title's is 0.
//
// The plan only computes; ReadAloud (platform/speech/read_aloud.h) speaks what it gives.

#include <optional>
#include <string_view>
#include <vector>

#include "core/display/conversion.h"
#include "core/listening/sentences.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

// One page as read aloud.
struct ListeningPage {
  Gbk title;  // the page title, read first on the page as first shown; "" for none
  // The page text as shown: ComposedPage::displayText without the sub-page bar, so positions in
  // it are those of the text before the bar.
  Gbk text;
  int subPageCount = 0;  // 0: the page has no sub-pages; else its sub-pages number 1..count
};

// Where the pages come from. The reader window gives its own (the page text it shows);
// NovelListeningPages composes them from the novel as the window does.
class ListeningPages {
 public:
  virtual ~ListeningPages() = default;
  // The number of contents items; items are 0 .. count - 1.
  [[nodiscard]] virtual int ItemCount() const = 0;
  // The page of `item` at `subPage` (0, or 2..subPageCount); nullopt when the item has no page.
  [[nodiscard]] virtual std::optional<ListeningPage> Page(int item, int subPage) const = 0;
};

// The pages of a paginated novel, composed as ShowSelectedPage composes them (LocatePageText, then
// ComposePage with the filter and the conversion). The referenced values must outlive it.
class NovelListeningPages : public ListeningPages {
 public:
  struct Source {
    std::string_view novelText;
    const PageTable* table = nullptr;
    const PageStore* store = nullptr;
    std::string_view mode;  // the pagination mode in force
    bool filterOn = false;
    std::vector<Gbk> filterEntries;
    ConversionMode conversion = ConversionMode::None;
    bool reflow = false;  // the novel's reflow choice (PageRequest::reflow, foldBlankLines)
    bool foldBlankLines = false;
  };
  explicit NovelListeningPages(Source source) : source_(std::move(source)) {}
  [[nodiscard]] int ItemCount() const override;
  [[nodiscard]] std::optional<ListeningPage> Page(int item, int subPage) const override;

 private:
  Source source_;
};

// The sentence to read: where it stands and what it says.
struct PlannedSentence {
  int item = 0;
  int subPage = 0;
  Sentence sentence;  // in the page's text; position 0: the title
  Gbk text;           // GBK, what is said
  friend bool operator==(const PlannedSentence&, const PlannedSentence&) = default;
};

class ReadingPlan {
 public:
  // REQUIRES: `pages` outlives the plan.
  explicit ReadingPlan(const ListeningPages& pages) : pages_(pages) {}

  // Goes to page (item, subPage) at the first sentence that ends after byte `position` of its
  // text (1-based; 0 starts with the title, a position past the end goes to the next page);
  // pages without sentences are passed over. False, and no current sentence, when nothing is left
  // to read from there to the end of the novel.
  bool Start(int item, int subPage, int position);
  // The sentence to read now; nullptr when the plan has ended (or never started).
  [[nodiscard]] const PlannedSentence* Current() const { return current_ ? &*current_ : nullptr; }
  // True when the sentence after the current one lies in another contents item (or there is none).
  [[nodiscard]] bool NextIsInOtherItem() const;
  // Moves to the next sentence, turning pages as needed; false at the end of the novel.
  bool Next();

 private:
  // Loads page (item, subPage) and goes to its first sentence ending after `position`, else to
  // the pages after it.
  bool Seek(int item, int subPage, int position);
  void SetCurrent(std::size_t index);
  // The page after (item, subPage): its next sub-page, or the next item's page.
  [[nodiscard]] std::pair<int, int> PageAfter(int item, int subPage) const;

  const ListeningPages& pages_;
  int item_ = 0;
  int subPage_ = 0;
  int subPageCount_ = 0;
  std::vector<PlannedSentence> sentences_;  // of the current page
  std::size_t index_ = 0;
  std::optional<PlannedSentence> current_;
};

}  // namespace mz
