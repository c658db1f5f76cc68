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

// The first readings of a text by words, joined by spaces ("-" for a character without one).
std::string TextReadings(const char* utf8Text) {
  std::string joined;
  for (const Gbk& reading : FirstReadingsInText(Utf8ToGbk(utf8Text))) {
    if (!joined.empty()) joined += ' ';
    joined += reading.empty() ? "-" : GbkToUtf8(reading);
  }
  return joined;
}

TEST(PinyinWords, TheLongestWordAroundACharacterChoosesItsReading) {
  const struct {
    const char* text;
    const char* readings;
  } cases[] = {
      {"银行", "yín háng"},
      {"长大", "zhǎng dà"},
      {"天地", "tiān dì"},
      {"重要", "zhòng yào"},
      {"重复", "chóng fù"},
      {"音乐", "yīn yuè"},
      {"快乐", "kuài lè"},
      {"还是", "hái shì"},
      {"还钱", "huán qián"},
      {"觉得", "jué de"},
      {"睡觉", "shuì jiào"},
      {"地方", "dì fāng"},
      {"慢慢地", "màn màn de"},
      {"朝代", "cháo dài"},
      {"朝阳", "zhāo yáng"},
      {"行走", "xíng zǒu"},
      {"一行", "yī háng"},
      // words inside a sentence, next to each other and apart from other characters
      {"银行行长", "yín háng háng zhǎng"},
      {"长江边的银行", "cháng jiāng biān de yín háng"},
      {"他还钱了。", "tā huán qián le -"},
      // no word across a character without reading, nor across a line end
      {"银\r\n行", "yín - - xíng"},
      {"银，行", "yín - xíng"},
      {"ab行", "- - xíng"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextReadings(c.text), c.readings);
  }
}

TEST(PinyinWords, PhraseTable) {
  EXPECT_GT(PhraseCount(), 20000u);
  const std::vector<Gbk> bank = PhraseReadings(Utf8ToGbk("银行"));
  ASSERT_EQ(bank.size(), 2u);
  EXPECT_EQ(GbkToUtf8(bank[1]), "háng");
  EXPECT_TRUE(PhraseReadings(Utf8ToGbk("行")).empty());
  EXPECT_TRUE(PhraseReadings(Utf8ToGbk("银行x")).empty());
}

TEST(PinyinWords, TonePinyinForAVoice) {
  const struct {
    const char* text;
    const char* pinyin;
  } cases[] = {
      {"银行，你好。", "yin2 hang2，ni3 hao3。"},
      {"绿的", "lv4 de5"},
      {"第3回 好", "di4 3 hui2 hao3"},
      {"abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GbkToUtf8(TextAsTonePinyin(Utf8ToGbk(c.text))), c.pinyin);
  }
}

}  // namespace
}  // namespace mz
