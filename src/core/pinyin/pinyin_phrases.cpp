// Readings by words: the phrase table and the longest-word rule.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/pinyin/pinyin_table.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// Lines "WORD\tREADINGS\n" (UTF-8), sorted by the words' GBK bytes.
constexpr const char* kChunks[] = {
#include "resources/tables/pinyin_phrases.inc"
};

// One table entry. The word is kept as an offset and size, not as a view, because the string
// holding all words still grows and may move while the table is being built. The readings can be a
// view, since they point into the string literals of kChunks, which live as long as the program.
struct Phrase {
  std::uint32_t offset = 0;   // of the word in Phrases::words
  std::uint32_t size = 0;     // bytes of the word
  std::string_view readings;  // UTF-8 readings apart by spaces, "=" for a first reading
};

// The table with its words in GBK, made at first use.
class Phrases {
 public:
  // The function-local static is built by the first caller, and C++ makes concurrent first calls
  // wait for it. Nothing changes the table afterwards, so pointers returned by Find stay valid.
  static const Phrases& Get() {
    static const Phrases phrases;
    return phrases;
  }

  [[nodiscard]] std::size_t size() const { return list_.size(); }

  // The readings of `word` (GBK), or nullptr when the table does not hold it.
  [[nodiscard]] const std::string_view* Find(std::string_view word) const {
    // lower_bound gives the first entry not less than the word, which may be a different word or
    // the end, hence both checks before the readings are returned.
    const auto it = std::lower_bound(
        list_.begin(), list_.end(), word,
        [this](const Phrase& phrase, std::string_view value) { return Word(phrase) < value; });
    return it != list_.end() && Word(*it) == word ? &it->readings : nullptr;
  }

 private:
  // Each chunk is parsed on its own, so a line must not run over from one chunk into the next. A
  // last line without "\n" is still taken, and a line without a tab is skipped.
  Phrases() {
    for (const char* chunk : kChunks) {
      std::string_view rest(chunk);
      while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const Gbk word = Utf8ToGbk(line.substr(0, tab));
        // The offset is the length of words_ before the word is appended; appending first would
        // make every entry point past its word.
        list_.push_back({static_cast<std::uint32_t>(words_.size()),
                         static_cast<std::uint32_t>(word.size()), line.substr(tab + 1)});
        words_ += word;
      }
    }
    const auto less = [this](const Phrase& a, const Phrase& b) { return Word(a) < Word(b); };
    // Find's binary search needs this byte order. The linear check spares the sort when the table
    // already comes in order.
    if (!std::is_sorted(list_.begin(), list_.end(), less))
      std::sort(list_.begin(), list_.end(), less);
  }

  [[nodiscard]] std::string_view Word(const Phrase& phrase) const {
    return std::string_view(words_).substr(phrase.offset, phrase.size);
  }

  std::string words_;
  std::vector<Phrase> list_;
};

// The readings of a word's characters: `readings` split at spaces, "=" replaced by the first
// reading of the character at that place.
std::vector<Gbk> WordReadings(std::string_view readings,
                              const std::vector<std::string_view>& characters) {
  // Gives exactly one entry per character, whatever the number of tokens. For two characters and
  // "= hǎo", the first takes its own first reading and the second "hǎo". Surplus tokens are
  // ignored, and missing ones are treated as empty tokens.
  std::vector<Gbk> out;
  std::string_view rest = readings;
  for (const std::string_view character : characters) {
    const std::size_t space = rest.find(' ');
    const std::string_view token = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    out.push_back(token == "=" ? PinyinReading(character) : Utf8ToGbk(token));
  }
  return out;
}

// The views point into `text`, which must outlive them.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto size = static_cast<std::size_t>(CharSize(text, i));
    out.push_back(text.substr(i, size));
    i += size;
  }
  return out;
}

// A tone-marked reading (UTF-8) in tone-digit form: "hǎo" -> "hao3", "lǜ" -> "lv4", "de" -> "de5".
std::string ToneDigits(std::string_view reading) {
  // Tone 0 marks a letter that changes its base but carries no tone, so it leaves the tone found
  // so far alone.
  struct Mark {
    std::string_view letter;
    char base;
    int tone;
  };
  static constexpr Mark kMarks[] = {
      {"ā", 'a', 1}, {"á", 'a', 2}, {"ǎ", 'a', 3}, {"à", 'a', 4}, {"ē", 'e', 1}, {"é", 'e', 2},
      {"ě", 'e', 3}, {"è", 'e', 4}, {"ī", 'i', 1}, {"í", 'i', 2}, {"ǐ", 'i', 3}, {"ì", 'i', 4},
      {"ō", 'o', 1}, {"ó", 'o', 2}, {"ǒ", 'o', 3}, {"ò", 'o', 4}, {"ū", 'u', 1}, {"ú", 'u', 2},
      {"ǔ", 'u', 3}, {"ù", 'u', 4}, {"ǖ", 'v', 1}, {"ǘ", 'v', 2}, {"ǚ", 'v', 3}, {"ǜ", 'v', 4},
      {"ü", 'v', 0}, {"ḿ", 'm', 2}, {"ń", 'n', 2}, {"ň", 'n', 3}, {"ǹ", 'n', 4}, {"ê", 'e', 0},
  };
  std::string out;
  // 5 is the neutral tone, kept when no marked letter turns up. The digit goes at the end of the
  // syllable, not behind the marked vowel, so the tone is held here until the loop is done.
  int tone = 5;
  for (std::size_t i = 0; i < reading.size();) {
    const auto byte = static_cast<unsigned char>(reading[i]);
    if (byte < 0x80) {
      out += reading[i++];
      continue;
    }
    bool known = false;
    for (const Mark& mark : kMarks) {
      if (reading.substr(i, mark.letter.size()) == mark.letter) {
        out += mark.base;
        if (mark.tone != 0) tone = mark.tone;
        i += mark.letter.size();
        known = true;
        break;
      }
    }
    if (!known) ++i;  // a combining mark or a letter of no use to the voice
  }
  return out + static_cast<char>('0' + tone);
}

}  // namespace

// Returns one entry per character of `text`, empty where there is no reading, so callers can index
// it in step with their own walk over the characters. Each character starts with its single
// reading; then words found at every start position compete for it. The longer word wins, and
// between equal lengths the one starting earlier.
std::vector<Gbk> FirstReadingsInText(std::string_view text) {
  const std::vector<std::string_view> characters = Characters(text);
  const std::size_t n = characters.size();
  std::vector<Gbk> out(n);
  std::vector<bool> readable(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Only two-byte characters are looked up; ASCII and four-byte forms stay unreadable and
    // therefore also end a run below.
    out[i] = characters[i].size() == 2 ? PinyinReading(characters[i]) : Gbk();
    readable[i] = !out[i].empty();
  }
  const Phrases& phrases = Phrases::Get();
  std::vector<std::size_t> bestLength(n, 1);
  for (std::size_t start = 0; start < n; ++start) {
    // The run stops at the first unreadable character, so no word reaches across punctuation, and
    // every character in it has two bytes, which the "+ 2" for the word's end relies on.
    std::size_t run = 0;
    while (start + run < n && run < kMaxPhraseCharacters && readable[start + run]) ++run;
    const char* begin = characters[start].data();
    for (std::size_t length = run; length >= 2; --length) {
      const char* end = characters[start + length - 1].data() + 2;
      const std::string_view* readings =
          phrases.Find(std::string_view(begin, static_cast<std::size_t>(end - begin)));
      if (readings == nullptr) continue;
      const std::vector<std::string_view> word(
          characters.begin() + static_cast<long>(start),
          characters.begin() + static_cast<long>(start + length));
      std::vector<Gbk> wordReadings = WordReadings(*readings, word);
      for (std::size_t k = 0; k < length; ++k) {
        // The strict comparison keeps the earlier word on a tie: with two-character words at 0 and
        // 1, character 1 keeps the reading from the word at 0, while a three-character word at 1
        // would replace it. An empty reading never overwrites one already there.
        if (length > bestLength[start + k] && !wordReadings[k].empty()) {
          bestLength[start + k] = length;
          out[start + k] = std::move(wordReadings[k]);
        }
      }
      break;  // the longest word that starts here
    }
  }
  return out;
}

std::size_t PhraseCount() { return Phrases::Get().size(); }

// An empty result means the table does not hold the whole word; no shorter word is tried.
std::vector<Gbk> PhraseReadings(std::string_view word) {
  const std::string_view* readings = Phrases::Get().Find(word);
  return readings == nullptr ? std::vector<Gbk>{} : WordReadings(*readings, Characters(word));
}

// Characters without a reading are copied as they are, the others become tone-digit syllables.
// With 好 read as "hǎo", "A好B" gives "A hao3 B", while "好，B" gives "hao3，B", since the comma
// already separates them.
Gbk TextAsTonePinyin(std::string_view text) {
  const std::vector<std::string_view> characters = Characters(text);
  const std::vector<Gbk> readings = FirstReadingsInText(text);
  // A syllable stands apart from a syllable, a letter or a digit next to it.
  const auto alnum = [](std::string_view c) {
    return c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0])) != 0;
  };
  Gbk out;
  bool syllableBefore = false;
  bool alnumBefore = false;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (readings[i].empty()) {
      if (syllableBefore && alnum(characters[i])) out += ' ';
      out += characters[i];
      syllableBefore = false;
      alnumBefore = alnum(characters[i]);
      continue;
    }
    if (alnumBefore) out += ' ';
    out += ToneDigits(GbkToUtf8(readings[i]));
    // A syllable ends in a digit, so it counts as alphanumeric too; that puts the space between
    // two syllables in a row.
    syllableBefore = alnumBefore = true;
  }
  return out;
}

}  // namespace mz
