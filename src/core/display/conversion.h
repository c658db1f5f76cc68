#pragma once
// Simplified / traditional conversion of page text, character by character.
//
// Each double-byte GBK character is looked up in a GBK -> GBK table generated from OpenCC's
// character dictionaries (tools/gen_conversion_table.py); a character without entry, every
// single-byte character and every four-byte GB18030 form stay as they are. The byte length of the
// text never changes.

#include <string_view>

#include "core/text/gbk.h"

namespace mz {

enum class ConversionMode { None, Simplified, Traditional };

// The mode of a "简繁" setting value: "始终简体" simplified, "始终繁体" traditional, anything else
// (the stored "不变化" included) none. Half- and full-width spaces in the value are ignored, as the
// menu check marks are set at start-up.
[[nodiscard]] ConversionMode ConversionModeFromSetting(std::string_view value);

// 這個國家 -> 这个国家; 汉字 -> 漢字. Same byte length as `text`.
[[nodiscard]] Gbk ToSimplified(std::string_view text);
[[nodiscard]] Gbk ToTraditional(std::string_view text);

// ToSimplified, ToTraditional or the text unchanged.
[[nodiscard]] Gbk ConvertText(std::string_view text, ConversionMode mode);

}  // namespace mz
