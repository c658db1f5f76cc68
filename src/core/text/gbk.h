#pragma once
// The GBK text kit: the text operations every part of the reader uses.
//
// A text (`Gbk`) is a std::string of GBK bytes; four-byte GB18030 forms may appear for characters
// outside GBK. Positions are 1-based byte positions; -1 (`kNone`) means "not found". Lengths are
// byte counts. Texts of 2 GiB or more are not supported (positions are `int`).
//
// Every search is character-aligned: a hit starts only at the first byte of a character, never on
// the trail byte of a double-byte character. "的" (B5 C4) is not found inside "牡钠" (C4 B5 C4 C6),
// and "@" (0x40) is not found inside "丂" (81 40).
//
// Character boundaries are found by walking from the start of the text: a byte 0x81..0xFE followed
// by 0x30..0x39, 0x81..0xFE, 0x30..0x39 is a four-byte form; a byte 0x81..0xFE followed by any byte
// 0x40..0xFE other than 0x7F is a double-byte character; every other byte stands alone (a damaged
// lead byte at the end of a text, or before a byte that cannot follow it, is one character).

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

using Gbk = std::string;

inline constexpr int kNone = -1;

// The full-width space, GBK A1 A1.
inline constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Byte length (1, 2 or 4) of the character that starts at 0-based byte offset `i`.
// REQUIRES: i < text.size() and `i` is a character boundary.
[[nodiscard]] int CharSize(std::string_view text, std::size_t i) noexcept;

// True when byte offset `i` (0-based) starts a character of `text`. Linear in `i`.
[[nodiscard]] bool IsCharBoundary(std::string_view text, std::size_t i) noexcept;

// The 0-based offset of the first place at or after `from` where the bytes `a` and `b` stand one
// after the other, at any alignment (npos when none): a fast scan for the first two bytes of a
// needle, whose hits the caller checks.
[[nodiscard]] std::size_t FindBytePair(std::string_view text, std::size_t from, unsigned char a,
                                       unsigned char b) noexcept;

// Walks the character boundaries of a text (not copied) from its start, or from `start`, which must
// be a character boundary. AdvanceTo(offset) moves to the first boundary at or after 0-based
// `offset` and returns it (the text's size at the end); an offset behind the cursor returns the
// cursor. Moving forward through a whole text is linear: a long move jumps to the byte after the
// last byte below 0x30 within kResyncWindow bytes before its target (such a byte is never inside a
// character).
class BoundaryCursor {
 public:
  explicit BoundaryCursor(std::string_view text, std::size_t start = 0) noexcept
      : text_(text), pos_(start) {}
  std::size_t AdvanceTo(std::size_t offset) noexcept;

  static constexpr std::size_t kResyncWindow = 4096;

 private:
  static constexpr std::size_t kResyncDistance = 64;
  void Resync(std::size_t offset) noexcept;

  std::string_view text_;
  std::size_t pos_ = 0;
};

// 1-based position of the first character-aligned occurrence of `needle` at or after position
// `from`, or -1. An empty needle is never found. A `from` below 1 counts as 1; a `from` inside a
// character starts the search at the next character.
[[nodiscard]] int Find(std::string_view text, std::string_view needle, int from = 1);

// 1-based position of the last character-aligned occurrence of `needle` that starts at or before
// position `until` (anywhere by default), or -1. An `until` below 1 finds nothing.
[[nodiscard]] int FindLast(std::string_view text, std::string_view needle, int until = INT_MAX);

// As Find and FindLast, with ASCII letters compared without regard to case: a single-byte
// character of the text matches the needle's byte in either case, every byte of a double-byte or
// four-byte character exactly ("\x81\x41" is not found by "\x81\x61").
[[nodiscard]] int FindNoCase(std::string_view text, std::string_view needle, int from = 1);
[[nodiscard]] int FindLastNoCase(std::string_view text, std::string_view needle,
                                 int until = INT_MAX);

// All of these scan with memmem for candidates and check each against the character boundaries,
// so a search over a whole novel runs at memory speed; the result is always that of a walk over
// the characters from the start of the text.

// Every character-aligned, non-overlapping occurrence of `from` replaced by `to`, left to right.
// An empty `from` leaves the text as it is.
[[nodiscard]] Gbk ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
[[nodiscard]] Gbk ReplaceAllNoCase(std::string_view text, std::string_view from,
                                   std::string_view to);
[[nodiscard]] Gbk RemoveAll(std::string_view text, std::string_view what);
[[nodiscard]] Gbk RemoveAllNoCase(std::string_view text, std::string_view what);

// Pieces of `text` between character-aligned occurrences of `separator`, empty pieces included:
// "a,,b" -> {"a", "", "b"}; "a," -> {"a", ""}. The empty text gives no piece. An empty separator
// gives the whole text as one piece.
[[nodiscard]] std::vector<Gbk> Split(std::string_view text, std::string_view separator);

// Half-width (0x20) and full-width (A1 A1) spaces removed at both ends / at the end only /
// everywhere. A trailing A1 A1 counts only when it is a whole character.
[[nodiscard]] Gbk Trim(std::string_view text);
[[nodiscard]] Gbk TrimEnd(std::string_view text);
[[nodiscard]] Gbk RemoveSpaces(std::string_view text);

// ASCII letters A..Z lowered; every other byte, trail bytes included, kept.
[[nodiscard]] Gbk AsciiLower(std::string_view text);
[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b) noexcept;

// True when `text` ends with `suffix`, ASCII case ignored, and the suffix starts on a character
// boundary of `text`.
[[nodiscard]] bool EndsWithNoCase(std::string_view text, std::string_view suffix) noexcept;

// Integer value by the platform's rule: leading half-width spaces skipped, an optional sign, then
// the leading decimal digits; anything else gives 0 ("12abc" -> 12, "abc" -> 0, "" -> 0).
// Values beyond the range of int are clamped to INT_MIN / INT_MAX.
[[nodiscard]] int ToInt(std::string_view text) noexcept;

// Number value of a decimal text ("1.5", "-2", "3e1"); the leading part that forms a number,
// else 0. Used for the line spacing.
[[nodiscard]] double ToNumber(std::string_view text) noexcept;

// Decimal text of an integer: 42 -> "42", -7 -> "-7".
[[nodiscard]] Gbk DecimalText(long long value);

// Shortest decimal text that reads back as the same single-precision value: 1.5f -> "1.5",
// 2.0f -> "2", 0.1f -> "0.1".
[[nodiscard]] Gbk ShortestText(float value);

}  // namespace mz
