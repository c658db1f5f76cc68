#include "core/pinyin/pinyin_table.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

std::string Readings(const char* utf8Character) {
  std::string joined;
  for (const Gbk& reading : PinyinReadings(Utf8ToGbk(utf8Character))) {
    if (!joined.empty()) joined += ' ';
    joined += GbkToUtf8(reading);
  }
  return joined;
}

TEST(PinyinTable, ReadingsMostCommonFirst) {
  const struct {
    const char* character;
    const char* readings;
  } cases[] = {
      {"中", "zhōng zhòng"},
      {"绿", "lǜ lù"},  // ü with a tone mark
      {"的", "de dì dí dī"},
      {"了", "le liǎo liào"},
      {"行", "xíng háng hàng xìng héng"},
      {"重", "zhòng chóng tóng"},
      {"长", "zhǎng cháng"},
      {"乐", "lè yuè"},
      {"着", "zhe zháo zhuó zhāo"},
      {"都", "dōu dū"},
      // traditional forms have their own entries
      {"國", "guó"},
      {"書", "shū"},
      {"說", "shuō"},
      {"樂", "lè yuè yào luò liáo"},
      // the numeral zero and a compatibility ideograph
      {"〇", "líng"},
      {"\xEF\xA4\xAC", "láng làng"},  // U+F92C, read as 郎
      // letters GBK lacks come as four-byte forms and still read back
      {"呣", "ḿ m̀ móu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(Readings(c.character), c.readings);
  }
}

TEST(PinyinTable, ReadingNumberN) {
  const Gbk zhong = Utf8ToGbk("重");
  EXPECT_EQ(GbkToUtf8(PinyinReading(zhong)), "zhòng");
  EXPECT_EQ(GbkToUtf8(PinyinReading(zhong, 2)), "chóng");
  EXPECT_EQ(PinyinReading(zhong, 4), "");
  EXPECT_EQ(PinyinReading(zhong, 0), "");
  // The tone-marked letters are GBK's own pinyin letters: ǜ is A8 B8.
  EXPECT_EQ(PinyinReading(Utf8ToGbk("绿")), "l\xA8\xB8");
}

TEST(PinyinTable, UnknownCharactersHaveNoReading) {
  for (const char* text : {"a", "", "，", "Ａ", "中国", "㐀", "兙"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(PinyinReadings(Utf8ToGbk(text)).empty());
    EXPECT_EQ(PinyinReading(Utf8ToGbk(text)), "");
  }
  EXPECT_TRUE(PinyinReadings("\xD6").empty());  // a lead byte alone
}

TEST(PinyinTable, EveryGb2312HanziHasAReading) {
  int missing = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;  // D7FA..D7FE are empty codes
      const Gbk character{static_cast<char>(lead), static_cast<char>(trail)};
      if (PinyinReading(character).empty()) {
        ++missing;
        ADD_FAILURE() << std::hex << lead << trail << " " << GbkToUtf8(character);
      }
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST(PinyinTable, NearlyEveryGbkHanziHasAReading) {
  // The double-byte GBK codes that decode to CJK ideographs (U+4E00..U+9FA5 and the
  // compatibility ideographs U+F900..U+FAFF).
  int hanzi = 0;
  int known = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const Gbk character{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = GbkToUtf8(character);
      const bool unified = utf8 >= "\xE4\xB8\x80" && utf8 <= "\xE9\xBE\xA5";
      const bool compatibility = utf8 >= "\xEF\xA4\x80" && utf8 <= "\xEF\xAB\xBF";
      if (utf8.size() != 3 || !(unified || compatibility)) continue;
      ++hanzi;
      if (!PinyinReading(character).empty()) ++known;
    }
  }
  EXPECT_EQ(hanzi, 20923);
  EXPECT_GE(known, hanzi - 22);
}

}  // namespace
}  // namespace mz
