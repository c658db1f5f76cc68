#pragma once
// Pages for reading-aloud tests, given as UTF-8 texts: item i has pages[i] (nullopt: no page),
// each a title and the texts of its sub-pages (one text: no sub-pages).

#include <optional>
#include <string>
#include <vector>

#include "core/listening/reading_plan.h"
#include "core/text/encoding.h"

namespace mz::testing {

struct FakePage {
  std::string title;
  std::vector<std::string> pieces;
};

class FakeListeningPages : public ListeningPages {
 public:
  explicit FakeListeningPages(std::vector<std::optional<FakePage>> pages)
      : pages_(std::move(pages)) {}
  [[nodiscard]] int ItemCount() const override { return static_cast<int>(pages_.size()); }
  [[nodiscard]] std::optional<ListeningPage> Page(int item, int subPage) const override {
    ++asked;
    const std::optional<FakePage>& page = pages_.at(static_cast<std::size_t>(item));
    if (!page) return std::nullopt;
    const std::size_t piece = subPage == 0 ? 0 : static_cast<std::size_t>(subPage - 1);
    if (piece >= page->pieces.size()) return std::nullopt;
    ListeningPage out;
    if (subPage == 0) out.title = Utf8ToGbk(page->title);
    out.text = Utf8ToGbk(page->pieces[piece]);
    out.subPageCount = page->pieces.size() > 1 ? static_cast<int>(page->pieces.size()) : 0;
    return out;
  }
  mutable int asked = 0;

 private:
  std::vector<std::optional<FakePage>> pages_;
};

// "ITEM/SUBPAGE@POSITION TEXT" of a planned sentence (UTF-8).
inline std::string Describe(const PlannedSentence& s) {
  return std::to_string(s.item) + "/" + std::to_string(s.subPage) + "@" +
         std::to_string(s.sentence.position) + " " + GbkToUtf8(s.text);
}

}  // namespace mz::testing
