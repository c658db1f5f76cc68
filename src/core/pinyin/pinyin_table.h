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

}  // namespace mz
