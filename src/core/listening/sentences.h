#pragma once
// Reading aloud, sentence by sentence: where the sentences of a page's text are.
//
// The text is the page as the reader shows it (ComposedPage::displayText after the filter and the
// conversion, without the sub-page bar; see reading_plan.h), GBK. A sentence ends
//   - after a run of 。！？… (and the half-width ! and ?), together with the closing quotes and
//     brackets right after them (”’」』）》) and ");
//   - at a line end (CR LF, CR or LF);
//   - in a sentence longer than kLongSentenceCharacters characters, after a comma (，、；： and
//     the half-width , and ;) that keeps the pieces within that length where it can; a sentence
//     without such a comma stays whole.
// Spaces (half- and full-width) around a sentence are not part of it, and a piece with nothing to
// say (no hanzi, letter or digit: "……", "——") is no sentence.

#include <string_view>
#include <vector>

namespace mz {

inline constexpr int kLongSentenceCharacters = 60;

// A sentence within a text: `length` bytes from the 1-based byte position `position`.
struct Sentence {
  int position = 0;
  int length = 0;
  friend bool operator==(const Sentence&, const Sentence&) = default;
};

// The sentences of `text` (GBK), in order. "他说：“好！”你呢？" -> "他说：“好！”", "你呢？".
[[nodiscard]] std::vector<Sentence> SplitSentences(std::string_view text);

}  // namespace mz
