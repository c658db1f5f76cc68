#pragma once
// The pinyin of a Chinese character: a table from every double-byte GBK hanzi to its Mandarin
// readings, generated from Unicode's Unihan database (tools/gen_pinyin_table.py). Readings carry
// tone marks ("zhōng", "lǜ"; a neutral tone has none: "de") and come most common first, so reading
// 1 is the one to show. Traditional forms have their own readings (國 guó, 書 shū).
//
// Every GB2312 hanzi has a reading, and all GBK hanzi but 22 rare ones (Japanese unit characters
// such as 兙); a character without entry (ASCII, punctuation, four-byte forms, those 22) has none.
// Readings are GBK texts: the tone-marked vowels are the GBK pinyin letters (A8A1..A8C0); the few
// letters GBK lacks (ḿ) come as GB18030 four-byte forms.

#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

// The readings of `character` (the GBK bytes of one character), most common first; empty when the
// table does not know it, or when `character` is not exactly one double-byte character.
// 的 -> {de, dì, dí, dī}; 國 -> {guó}; "a" -> {}.
[[nodiscard]] std::vector<Gbk> PinyinReadings(std::string_view character);

// Reading `n` (1-based) of `character`, or the empty text when it has fewer. 长 -> "zhǎng" (n = 1).
[[nodiscard]] Gbk PinyinReading(std::string_view character, int n = 1);

// Readings by words. A phrase table (tools/gen_pinyin_phrases.py, from a phrase dictionary) holds
// words of 2 to kMaxPhraseCharacters characters with the reading of each of their characters. In
// a text, a character's first reading is its reading in the longest word of the table that covers
// it there (between two equally long words, the one that starts first); a character in no word
// reads PinyinReading(character). So 行 reads háng in 银行 and xíng in 行走, 长 cháng in 长江.
inline constexpr int kMaxPhraseCharacters = 8;

// The first reading of every character of `text` (GBK), in order: one entry per character (as
// CharSize walks the text), "" for a character without reading (ASCII, punctuation, line ends).
// Words never span a character without reading. Linear in the length of the text.
// "银行行长" -> {"yín", "háng", "háng", "zhǎng"}.
[[nodiscard]] std::vector<Gbk> FirstReadingsInText(std::string_view text);

// The words of the phrase table (GBK), for tests: the number of words, and the readings the table
// gives the characters of `word` ("" for a word it does not hold).
[[nodiscard]] std::size_t PhraseCount();
[[nodiscard]] std::vector<Gbk> PhraseReadings(std::string_view word);

// `text` (GBK) for a voice that reads Latin letters as pinyin: every character with a reading
// becomes its first reading (FirstReadingsInText) with a tone digit, ü written v, neutral tone 5,
// a syllable apart from a syllable, letter or digit next to it by one space; every other character
// stays as it is. "银行，你好。" -> "yin2 hang2，ni3 hao3。"; "第3回" -> "di4 3 hui2".
[[nodiscard]] Gbk TextAsTonePinyin(std::string_view text);

}  // namespace mz
