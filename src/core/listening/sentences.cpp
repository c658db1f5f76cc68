/*
 * Splits GBK text into the sentences a voice reads. The text is first cut into whole characters,
 * so that no byte inside a two-byte character is taken for punctuation. Run then looks for
 * sentence ends and hands each stretch to Emit, which trims it and cuts it at commas if it is
 * long; Add drops what has nothing to say and turns character indexes into byte positions. Run
 * moves the result out, so a Splitter serves for one run.
 */
#include "core/listening/sentences.h"

#include <algorithm>
#include <cctype>

#include "core/text/gbk.h"

namespace mz {
namespace {

// Each entry in these tables is one whole character, since OneOf compares it with a whole
// character of the text; a longer entry would never match.
constexpr std::string_view kEnders[] = {"\xA1\xA3", "\xA3\xA1", "\xA3\xBF", "\xA1\xAD", "!", "?"};
constexpr std::string_view kClosers[] = {"\xA1\xB1", "\xA1\xAF", "\xA1\xB9", "\xA1\xBB",
                                         "\xA3\xA9", "\xA1\xB7", "\"",       ")"};
constexpr std::string_view kCommas[] = {"\xA3\xAC", "\xA1\xA2", "\xA3\xBB", "\xA3\xBA", ",", ";"};

bool OneOf(std::string_view character, const std::string_view* begin, const std::string_view* end) {
  return std::find(begin, end, character) != end;
}
template <std::size_t N>
bool OneOf(std::string_view character, const std::string_view (&set)[N]) {
  return OneOf(character, set, set + N);
}

bool IsSpace(std::string_view c) { return c == " " || c == "\t" || c == kFullWidthSpace; }
bool IsLineEnd(std::string_view c) { return c == "\r" || c == "\n"; }

// Something a voice says: a hanzi (or any character that is no GBK symbol), a letter or a digit.
bool IsSaid(std::string_view c) {
  // The unsigned value is needed twice: isalnum is undefined for negative values other than EOF,
  // and the range checks below compare bytes above 0x7F.
  const auto lead = static_cast<unsigned char>(c[0]);
  if (c.size() == 1) return std::isalnum(lead) != 0;
  if (c.size() != 2) return true;
  const auto trail = static_cast<unsigned char>(c[1]);
  if (lead == 0xA3) {  // full-width ASCII: its digits and letters
    return (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDA) ||
           (trail >= 0xE1 && trail <= 0xFA);
  }
  return !(lead >= 0xA1 && lead <= 0xA9 && trail >= 0xA1);  // the symbol rows of GBK
}

struct Char {
  std::size_t offset;
  std::string_view text;
};

class Splitter {
 public:
  explicit Splitter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto size = static_cast<std::size_t>(CharSize(text, i));
      chars_.push_back({i, text.substr(i, size)});
      i += size;
    }
  }

  std::vector<Sentence> Run() {
    std::size_t start = 0;
    for (std::size_t i = 0; i < chars_.size();) {
      const std::string_view c = chars_[i].text;
      if (IsLineEnd(c)) {
        Emit(start, i);
        start = ++i;
      } else if (OneOf(c, kEnders)) {
        // The run of enders is taken first, then the closers, so in 好！” the quote stays with its
        // sentence. An ender after a closer starts a new stretch, which Add drops if nothing in it
        // is said.
        std::size_t end = i + 1;
        while (end < chars_.size() && OneOf(chars_[end].text, kEnders)) ++end;
        while (end < chars_.size() && OneOf(chars_[end].text, kClosers)) ++end;
        Emit(start, end);
        start = i = end;
      } else {
        ++i;
      }
    }
    Emit(start, chars_.size());
    return std::move(out_);
  }

 private:
  // The characters [begin, end) as sentences: trimmed, cut at commas when too long.
  void Emit(std::size_t begin, std::size_t end) {
    while (begin < end && IsSpace(chars_[begin].text)) ++begin;
    while (end > begin && IsSpace(chars_[end - 1].text)) --end;
    // Cut after the last comma within the length, else after the first comma beyond it.
    const auto limit = static_cast<std::size_t>(kLongSentenceCharacters);
    // With commas as characters 20, 55 and 80 of 100, the cut falls after 55 and the remaining 45
    // fit. With a comma only at 80, the cut falls there, beyond the limit. A comma that ends the
    // stretch is not considered, as nothing would follow it. Each cut lies past begin, so the loop
    // ends, and 0 can mean that none was found.
    while (end - begin > limit) {
      std::size_t cut = 0;
      for (std::size_t i = begin; i + 1 < end; ++i) {
        if (!OneOf(chars_[i].text, kCommas)) continue;
        if (i + 1 - begin > limit && cut != 0) break;
        cut = i + 1;
        if (i + 1 - begin > limit) break;
      }
      if (cut == 0) break;
      std::size_t pieceEnd = cut;
      while (pieceEnd > begin && IsSpace(chars_[pieceEnd - 1].text)) --pieceEnd;
      Add(begin, pieceEnd);
      begin = cut;
      while (begin < end && IsSpace(chars_[begin].text)) ++begin;
    }
    Add(begin, end);
  }

  void Add(std::size_t begin, std::size_t end) {
    // The empty check must come first, because chars_[end - 1] below needs at least one character.
    if (begin >= end || std::none_of(chars_.begin() + static_cast<long>(begin),
                                     chars_.begin() + static_cast<long>(end),
                                     [](const Char& c) { return IsSaid(c.text); }))
      return;
    const std::size_t from = chars_[begin].offset;
    const std::size_t to = chars_[end - 1].offset + chars_[end - 1].text.size();
    out_.push_back({static_cast<int>(from) + 1, static_cast<int>(to - from)});
  }

  std::vector<Char> chars_;
  std::vector<Sentence> out_;
};

}  // namespace

std::vector<Sentence> SplitSentences(std::string_view text) { return Splitter(text).Run(); }

}  // namespace mz
