#include "core/listening/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/display/display_texts.h"
#include "core/display/page_composer.h"
#include "core/listening/sentences.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// UTF-8 -> UTF-16, as the page's scripts hold texts.
std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// The text of "BookContent" as the view holds it: the HTML without its tags, its entities read,
// every no-break space a space.
std::u16string ViewText(std::string_view html) {
  std::string text;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      i = html.find('>', i) + 1;
      continue;
    }
    bool entity = false;
    for (const auto& [name, shown] : {std::pair{"&nbsp;", " "}, std::pair{"&amp;", "&"},
                                      std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}}) {
      if (html.substr(i, std::string_view(name).size()) == name) {
        text += shown;
        i += std::string_view(name).size();
        entity = true;
        break;
      }
    }
    if (!entity) text += html[i++];
  }
  return Utf16(GbkToUtf8(text));
}

// Every sentence of a composed page is found in the view's text where ShownText says, with the
// text it says, and leads back to its first byte; with the filter, the title removed, quotes,
// "@空格@", runs of spaces, full-width spaces, escapes, a character beyond the BMP and an
// undecodable byte, with and without reflow, on a page long enough for sub-pages.
TEST(ShownText, SentencesStandWhereTheViewShowsThem) {
  const Gbk title = Utf8ToGbk("第一回 灵根育孕");
  Gbk page = title +
             Utf8ToGbk(
                 "\r\n　　诗曰：“混沌未分天地乱，茫茫渺渺无人见。”盖闻天地之数。\r\n"
                 "    他说\"好\"吧  A&B<c>！@空格@再见广告词。\r\n"
                 "这一行\r\n接着上一行写完。\r\n\r\n"
                 "𠀀字？") +
             "\xFF" + Utf8ToGbk("完了。\r\n");
  const Gbk filler = Utf8ToGbk("　　填充的句子，凑够字数。\r\n");
  while (page.size() <= kLongPageBytes) page += filler;
  for (const bool reflow : {false, true}) {
    SCOPED_TRACE(reflow ? "reflow" : "lines");
    PageRequest request;
    request.title = title;
    request.pageText = page;
    request.filterOn = true;
    request.filterEntries = {Utf8ToGbk("广告词")};
    request.reflow = reflow;
    const ComposedPage composed = ComposePage(request);
    ASSERT_GT(composed.subPageCount, 1);
    const std::u16string view = ViewText(composed.bookContent);
    // What is read: the display text without the sub-page bar (ListeningPage::text).
    const Gbk read =
        composed.displayText.substr(0, composed.displayText.rfind(display_texts::BarStart()));
    const ShownText shown(read);
    const std::vector<Sentence> sentences = SplitSentences(read);
    ASSERT_GT(sentences.size(), 8u);
    for (const Sentence& s : sentences) {
      const auto offset = static_cast<std::size_t>(s.position - 1);
      const ShownRange range = shown.Range(offset, static_cast<std::size_t>(s.length));
      SCOPED_TRACE(range.text);
      ASSERT_LE(static_cast<std::size_t>(range.start + range.length), view.size());
      EXPECT_EQ(view.substr(static_cast<std::size_t>(range.start),
                            static_cast<std::size_t>(range.length)),
                Utf16(range.text));
      EXPECT_EQ(shown.ByteOffset(range.start), offset);
    }
  }
}

TEST(ShownText, UnitsAndBytes) {
  const Gbk text = Utf8ToGbk("    甲。\r\n\r\n    乙𠀀\"@空格@丙");
  const ShownText shown(text);
  EXPECT_EQ(shown.Range(16, 2), (ShownRange{10, 1, "乙"}));
  // 𠀀 takes two units; '"' shows as "'", "@空格@" as a space.
  EXPECT_EQ(shown.Range(18, 13), (ShownRange{11, 5, "𠀀' 丙"}));
  EXPECT_EQ(shown.ByteOffset(12), 18u);  // the second unit of the pair
  EXPECT_EQ(shown.ByteOffset(13), 22u);
  EXPECT_EQ(shown.ByteOffset(15), 29u);
  EXPECT_EQ(shown.ByteOffset(-1), 0u);
  EXPECT_EQ(shown.ByteOffset(16), text.size());
  EXPECT_EQ(shown.Range(text.size(), 4), (ShownRange{16, 0, ""}));
  EXPECT_EQ(ShownText("").ByteOffset(0), 0u);
}

}  // namespace
}  // namespace mz
