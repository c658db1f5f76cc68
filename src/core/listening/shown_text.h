#pragma once
// Reading aloud in the reading view: where a stretch of a page's text stands in the text the view
// shows, and back.
//
// The page's text is ListeningPage::text (the display text of core/display/page_composer.h,
// without the sub-page bar). The view shows it in "BookContent", and the text of that element
// (its text nodes in document order, each no-break space read as a space) is the display text
//   - without its line ends: every CR and LF (they are <br> in the page),
//   - with "@空格@" shown as one space and '"' shown as "'",
// followed by the sub-page bar, if any. Places in the shown text are counted in UTF-16 code units,
// as the page's scripts count them: one unit for a character of the Basic Multilingual Plane, two
// for any other, and two for each byte of a character that cannot be decoded (it travels as one
// code point per byte beyond the BMP, see core/text/encoding.h).
//
//   "    甲。\r\n\r\n    乙" -> 乙 is display byte 16 and shown unit 10.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

// A stretch of the shown text.
struct ShownRange {
  int start = 0;     // UTF-16 units before it
  int length = 0;    // its UTF-16 units
  std::string text;  // what it shows, UTF-8 (no-break spaces as spaces)
  friend bool operator==(const ShownRange&, const ShownRange&) = default;
};

class ShownText {
 public:
  // `displayText` is GBK; nothing of it is kept.
  explicit ShownText(std::string_view displayText);

  // The shown form of display bytes [offset, offset + length) (a Sentence: offset position - 1).
  // Parts beyond the text are left out.
  [[nodiscard]] ShownRange Range(std::size_t offset, std::size_t length) const;
  // The 0-based display byte offset of the character at shown unit `unit` (the first shown
  // character for a negative unit, the text's size for a unit at or beyond the end; the second
  // unit of a pair is its character's).
  [[nodiscard]] std::size_t ByteOffset(int unit) const;

 private:
  struct Character {
    std::size_t byte = 0;  // its first display byte
    int unit = 0;          // its first shown unit
    std::size_t utf8 = 0;  // where its shown form starts in shown_
  };
  // The first shown character whose first display byte is at or after `offset`.
  [[nodiscard]] std::size_t FirstAtOrAfter(std::size_t offset) const;

  std::vector<Character> characters_;  // the shown characters in order
  std::string shown_;                  // the whole shown text, UTF-8
  std::size_t size_ = 0;               // display bytes
  int units_ = 0;                      // shown units
};

}  // namespace mz
