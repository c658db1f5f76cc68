#include "core/listening/sentences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/encoding.h"

namespace mz {
namespace {

// The sentences of a UTF-8 text, as UTF-8 texts.
std::vector<std::string> Sentences(const std::string& utf8) {
  const Gbk text = Utf8ToGbk(utf8);
  std::vector<std::string> out;
  for (const Sentence& s : SplitSentences(text)) {
    EXPECT_GE(s.position, 1);
    out.push_back(GbkToUtf8(
        text.substr(static_cast<std::size_t>(s.position - 1), static_cast<std::size_t>(s.length))));
  }
  return out;
}

TEST(SplitSentences, EndsAndQuotesAndLineEnds) {
  using Texts = std::vector<std::string>;
  const struct {
    const char* name;
    std::string text;
    Texts sentences;
  } cases[] = {
      {"full stop, exclamation, question",
       "天亮了。走吧！去哪？",
       {"天亮了。", "走吧！", "去哪？"}},
      {"closing quotes stay with their sentence",
       "他说：“好！”她问：“真的吗？”」",
       {"他说：“好！”", "她问：“真的吗？”」"}},
      {"a run of enders ends once", "什么？！……他走了……", {"什么？！……", "他走了……"}},
      {"half-width ! and ?", "Go! 走?好", {"Go!", "走?", "好"}},
      {"line ends, paragraph indents and blank lines",
       "    第一段\r\n\r\n    第二段。\r\n",
       {"第一段", "第二段。"}},
      {"full-width spaces around", "　　好。　　", {"好。"}},
      {"nothing to say is no sentence", "……\r\n——\r\n“”\r\n好", {"好"}},
      {"full-width digits and letters are said", "１２３\r\nＡＢ", {"１２３", "ＡＢ"}},
      {"a text without end", "无尽", {"无尽"}},
      {"empty", "", {}},
      // trail bytes in the ASCII range never end a sentence ("丂" is 81 40, "說" is 9F 66)
      {"trail bytes", "說?說丂", {"說?", "說丂"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sentences(c.text), c.sentences);
  }
}

TEST(SplitSentences, LongSentencesAreCutAtCommas) {
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";  // 20 characters
  // 4 x 21 characters with commas: cut so that each piece stays within 60 characters.
  const std::string clauses = twenty + "，" + twenty + "，" + twenty + "；" + twenty + "。";
  EXPECT_EQ(Sentences(clauses), (std::vector<std::string>{twenty + "，" + twenty + "，",
                                                          twenty + "；" + twenty + "。"}));
  // Within the length: whole.
  EXPECT_EQ(Sentences(twenty + "，" + twenty + "。"),
            (std::vector<std::string>{twenty + "，" + twenty + "。"}));
  // A clause longer than the length is cut after its own comma; no comma: whole.
  const std::string seventy = twenty + twenty + twenty + "一二三四五六七八九十";
  EXPECT_EQ(Sentences(seventy + "，" + twenty + "。"),
            (std::vector<std::string>{seventy + "，", twenty + "。"}));
  EXPECT_EQ(Sentences(seventy + "。"), (std::vector<std::string>{seventy + "。"}));
}

TEST(SplitSentences, PositionsAreBytesOfTheText) {
  const Gbk text = Utf8ToGbk("    好。a!");
  EXPECT_EQ(SplitSentences(text), (std::vector<Sentence>{{5, 4}, {9, 2}}));
}

}  // namespace
}  // namespace mz
