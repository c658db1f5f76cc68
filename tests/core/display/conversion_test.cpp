/*
 * Runs GBK text through the simplified and traditional conversions and compares the results as
 * UTF-8 and by byte length. The length must hold: each character gives way to one of the same
 * size, so byte offsets into the text stay valid. A setting's text picks the mode, and ConvertText
 * applies the conversion that the mode names.
 */
#include "core/display/conversion.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

TEST(Conversion, CharactersMapAndEverythingElseStays) {
  // Where a character has several traditional forms, the first is taken: 干 becomes 幹, while 乾 is
  // already traditional and stays.
  const struct {
    const char* name;
    const char* text;
    const char* simplified;
    const char* traditional;
  } cases[] = {
      {"common words", "這個國家发展", "这个国家发展", "這個國家發展"},
      {"first candidate", "干乾", "干干", "幹乾"},
      {"ASCII and punctuation", "Chapter 1，“好”。\r\n", "Chapter 1，“好”。\r\n",
       "Chapter 1，“好”。\r\n"},
      // 㐀 (U+3400) has no double-byte GBK code: it stays a four-byte form.
      {"four-byte form", "㐀书", "㐀书", "㐀書"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Gbk text = Utf8ToGbk(c.text);
    const Gbk simplified = ToSimplified(text);
    const Gbk traditional = ToTraditional(text);
    EXPECT_EQ(GbkToUtf8(simplified), c.simplified);
    EXPECT_EQ(GbkToUtf8(traditional), c.traditional);
    EXPECT_EQ(simplified.size(), text.size());
    EXPECT_EQ(traditional.size(), text.size());
  }
}

TEST(Conversion, EveryDoubleByteCodeKeepsItsLength) {
  Gbk all;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // 0x7F is no GBK trail byte, so 126 leads times 190 trails give 23940 codes.
      if (trail == 0x7F) continue;
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    }
  }
  const Gbk simplified = ToSimplified(all);
  const Gbk traditional = ToTraditional(all);
  ASSERT_EQ(simplified.size(), all.size());
  ASSERT_EQ(traditional.size(), all.size());
  // Every code still stands at its place: each output pair is a double-byte code.
  for (std::size_t i = 0; i < all.size(); i += 2) {
    ASSERT_EQ(CharSize(simplified, i), 2) << i;
    ASSERT_EQ(CharSize(traditional, i), 2) << i;
  }
}

TEST(Conversion, ModeOfTheSetting) {
  EXPECT_EQ(ConversionModeFromSetting("始终简体"_gbk), ConversionMode::Simplified);
  // Spaces of both widths around the value are ignored, but the rest must match whole: "简体" alone
  // falls back to None.
  EXPECT_EQ(ConversionModeFromSetting(" 始终繁体　"_gbk), ConversionMode::Traditional);
  EXPECT_EQ(ConversionModeFromSetting("不变化"_gbk), ConversionMode::None);
  EXPECT_EQ(ConversionModeFromSetting("简体"_gbk), ConversionMode::None);
  EXPECT_EQ(ConvertText("國"_gbk, ConversionMode::None), "國"_gbk);
  EXPECT_EQ(ConvertText("國"_gbk, ConversionMode::Simplified), "国"_gbk);
}

}  // namespace
}  // namespace mz
