/*
 * Pins down how a page of GBK novel text becomes the text and HTML that the reader shows.
 * ComposePage removes the title, breaks or reflows the text into paragraphs, and filters it before
 * characters are converted and escaped; a page above 20000 bytes is cut into sub-pages with a bar
 * of links. Shown pieces and sub-pages are named by byte offsets in the page text, which also
 * appear in the HTML. To show a further sub-page, the caller puts its text, offset and number, and
 * the count from the first result, into a new request.
 */
#include "core/display/page_composer.h"

#include <gtest/gtest.h>

#include <random>

#include "core/display/page_status.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// The four-space paragraph indent as HTML: plain spaces at the start of a line would collapse in a
// browser.
constexpr std::string_view kIndentHtml = "&nbsp;&nbsp;&nbsp;&nbsp;";

// A shown line in "BookContent": its text (HTML) inside the element that names its page offset.
Gbk Span(std::size_t at, std::string_view html) {
  // `at` counts bytes of the GBK page text, so a Chinese character moves it by two, and escaping
  // in `html` does not move it.
  return "<span data-at=\"" + std::to_string(at) + "\">" + Gbk(html) + "</span>";
}

ComposedPage Compose(std::string_view title, std::string_view pageText) {
  PageRequest request;
  request.title = Gbk(title);
  request.pageText = pageText;
  return ComposePage(request);
}

// `lines` lines of 98 bytes and CR LF each.
Gbk Lines(int lines) {
  Gbk text;
  for (int i = 0; i < lines; ++i) text += std::string(98, 'a') + "\r\n";
  return text;
}

TEST(ComposePage, ParagraphsAndCounts) {
  // Each paragraph is closed by two CR LF pairs, so `lines` is twice the number of paragraphs. The
  // title is removed wherever it occurs, not only at the top: "正文第一回" leaves "正文".
  const struct {
    const char* name;
    const char* title;
    const char* page;
    const char* display;
    int lines;
  } cases[] = {
      {"indented lines", "", "　　第一段。\r\n　　第二段。",
       "    第一段。\r\n\r\n    第二段。\r\n\r\n", 4},
      {"four spaces break a line", "", "甲    乙", "    甲\r\n\r\n    乙\r\n\r\n", 4},
      {"one ideographic space is two spaces", "", "甲　乙", "    甲  乙\r\n\r\n", 2},
      {"blank lines dropped", "", "\r\n  \r\n　\r\n甲 \r\n", "    甲\r\n\r\n", 2},
      {"title removed", "第一回", "第一回　灵根\r\n正文第一回", "    灵根\r\n\r\n    正文\r\n\r\n",
       4},
      {"empty page", "", "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ComposedPage page = Compose(Utf8ToGbk(c.title), Utf8ToGbk(c.page));
    EXPECT_EQ(GbkToUtf8(page.displayText), c.display);
    EXPECT_EQ(page.lines, c.lines);
    EXPECT_EQ(page.lineStatus, "行:"_gbk + std::to_string(c.lines));
    EXPECT_EQ(page.characters, CountPageCharacters(Utf8ToGbk(c.display)));
    EXPECT_EQ(page.characterStatus, "字:"_gbk + std::to_string(page.characters));
  }
}

// The composition as a chain of whole-text replacements: the plain statement of the paragraph
// rule that the one-pass composer must give the same text as.
Gbk ReferenceDisplayText(std::string_view page, std::string_view title) {
  Gbk body = RemoveAll(page, title);
  body = ReplaceAll(body, "    ", "\r\n");
  body = ReplaceAll(body, "　　"_gbk, "\r\n");
  body = ReplaceAll(body, "　"_gbk, "  ");
  Gbk out;
  for (const Gbk& line : Split(body, "\r\n")) {
    if (!RemoveSpaces(line).empty()) out += "    " + Trim(line) + "\r\n\r\n";
  }
  return out;
}

// Random pages from the characters the rule looks at (spaces of both widths, line ends, lone CR
// and LF, a lone A1 byte that can pair with the next one, the title's pieces): the paragraphs
// are those of the reference, and each shown line names the bytes of the page it shows.
TEST(ComposePage, ParagraphsOfRandomPagesAreThoseOfTheReference) {
  const std::vector<std::string> alphabet = {"甲"_gbk, "a",  " ", " ",    "　"_gbk, "\r\n",
                                             "\r",     "\n", "x", "\xA1", "\t",     "乙"_gbk};
  const std::vector<Gbk> titles = {"", "甲a"_gbk, "x", "　"_gbk};
  std::mt19937 random(4);
  for (int round = 0; round < 3000; ++round) {
    Gbk text;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    const Gbk& title = titles[random() % titles.size()];
    SCOPED_TRACE(testing::PrintToString(text) + " without " + testing::PrintToString(title));
    const ComposedPage page = Compose(title, text);
    ASSERT_EQ(page.displayText, ReferenceDisplayText(text, title));
    ASSERT_EQ(page.lines, 2 * static_cast<int>(page.pieces.size()));
    // Once a title is cut out of the middle of a paragraph, the shown text is no longer one
    // unbroken run of page bytes, so the check of the pieces holds only for pages without a title.
    if (!title.empty()) continue;
    // Paragraph k shows piece k: the page's bytes there, "　" shown as two spaces.
    const std::vector<Gbk> paragraphs = Split(page.displayText, "\r\n\r\n");
    for (std::size_t k = 0; k < page.pieces.size(); ++k) {
      const ShownPiece& piece = page.pieces[k];
      ASSERT_TRUE(IsCharBoundary(text, piece.at));
      EXPECT_EQ("    " + ReplaceAll(text.substr(piece.at, piece.length), "　"_gbk, "  "),
                paragraphs[k]);
    }
  }
}

TEST(ComposePage, ReflowJoinsHardWrappedLines) {
  // Whether joined lines get a space depends on the characters at the joint: none between Chinese
  // text or after a letter's hyphen, one in the other cases here, as in "使用 Linux 系统". A next line
  // that starts with a space, an ideographic space or a tab begins a new paragraph; of these, only
  // the tab stays in the text.
  const struct {
    const char* name;
    const char* page;
    bool fold;
    const char* display;
  } cases[] = {
      {"English lines join with a space", "It was a dark\r\nand stormy night.\r\n\r\nThe rain",
       false, "    It was a dark and stormy night.\r\n\r\n    The rain\r\n\r\n"},
      {"Chinese lines join without one", "　　他说：“你好，\r\n我很好。”\r\n　　第二段", false,
       "    他说：“你好，我很好。”\r\n\r\n    第二段\r\n\r\n"},
      {"sentence punctuation ends a paragraph",
       "一。\r\n二！\r\n三？\r\n四」\r\n五』\r\n六”\r\n七……\r\n八", false,
       "    一。\r\n\r\n    二！\r\n\r\n    三？\r\n\r\n    四」\r\n\r\n    五』\r\n\r\n"
       "    六”\r\n\r\n    七……\r\n\r\n    八\r\n\r\n"},
      {"ASCII full stops do not", "Mr. Smith came.\r\nHe sat.", false,
       "    Mr. Smith came. He sat.\r\n\r\n"},
      {"an indented next line starts a paragraph", "one\r\n  two\r\n\tthree\r\n　four", false,
       "    one\r\n\r\n    two\r\n\r\n    \tthree\r\n\r\n    four\r\n\r\n"},
      {"an indent inside a line too", "甲    乙　　丙", false,
       "    甲\r\n\r\n    乙\r\n\r\n    丙\r\n\r\n"},
      {"a hyphen after a letter joins the word", "well-\r\nknown, 1-\r\n2", false,
       "    well-known, 1- 2\r\n\r\n"},
      {"Chinese meets Latin with a space", "使用\r\nLinux\r\n系统", false,
       "    使用 Linux 系统\r\n\r\n"},
      {"blank lines show as they are", "甲。\r\n\r\n\r\n\r\n乙\r\n\r\n丙", false,
       "    甲。\r\n\r\n\r\n\r\n    乙\r\n\r\n    丙\r\n\r\n"},
      {"or fold into one", "甲。\r\n\r\n\r\n\r\n乙\r\n\r\n丙", true,
       "    甲。\r\n\r\n    乙\r\n\r\n    丙\r\n\r\n"},
      {"blank lines at the ends are dropped", "\r\n　　\r\n甲\r\n\r\n\r\n", false,
       "    甲\r\n\r\n"},
      {"the title line goes with its title", "第一章 灵根\r\n\r\n正文", false,
       "    灵根\r\n\r\n    正文\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageRequest request;
    request.title = "第一章"_gbk;
    const Gbk text = Utf8ToGbk(c.page);
    request.pageText = text;
    request.reflow = true;
    request.foldBlankLines = c.fold;
    const ComposedPage page = ComposePage(request);
    EXPECT_EQ(GbkToUtf8(page.displayText), c.display);
    // Two lines per paragraph no longer holds here, since kept blank lines add breaks: the page of
    // 甲, 乙 and 丙 has 4 + 2 + 2 = 8, but 6 with folding on.
    int breaks = 0;
    for (std::size_t at = page.displayText.find("\r\n"); at != std::string::npos;
         at = page.displayText.find("\r\n", at + 2))
      ++breaks;
    EXPECT_EQ(page.lines, breaks);
    EXPECT_EQ(page.characters, CountPageCharacters(page.displayText));
  }
}

TEST(ComposePage, ReflowedHtmlKeepsEachLineApart) {
  PageRequest request;
  const Gbk text = "It was a \"dark\"\r\nnight.\r\n\r\n\r\nEnd";
  request.pageText = text;
  request.reflow = true;
  const ComposedPage page = ComposePage(request);
  EXPECT_EQ(page.bookContent, Gbk(kIndentHtml) + Span(0, "It was a 'dark'") + " " +
                                  Span(17, "night.") + "<br><br><br>" + Gbk(kIndentHtml) +
                                  Span(29, "End") + "<br><br>");
  // 15 bytes and a CR LF put "night." at 17; its 6 bytes and three CR LF put "End" at 29. The
  // joining space lies between the spans because it belongs to neither piece.
  EXPECT_EQ(page.pieces, (std::vector<ShownPiece>{{0, 15}, {17, 6}, {29, 3}}));

  // The sub-page bar ends the last paragraph, or stands alone after a blank last line.
  request.subPage = 1;
  request.subPageCount = 2;
  // With subPage set, even to 1, a space precedes the first link; the first display of a long
  // page, with subPage 0, has none. The tests therefore spell out two forms of the bar.
  const Gbk bar =
      " <div align='Center' width='90%'> [<u><b>1</b></u>] [<a href='?Page=2'>2</a>]</div>";
  EXPECT_TRUE(ComposePage(request).bookContent.ends_with(Span(29, "End") + bar + "<br><br>"));
  const Gbk blankEnd = "a\r\nb\r\n";
  request.pageText = blankEnd;
  EXPECT_EQ(ComposePage(request).bookContent, Gbk(kIndentHtml) + Span(0, "a") + " " + Span(3, "b") +
                                                  "<br><br>" + Gbk(kIndentHtml) + bar + "<br><br>");
}

TEST(ComposePage, HtmlOfTheText) {
  // The first line starts after two ideographic spaces, at 4. Its 8 bytes, a CR LF and two more
  // such spaces put the second at 4 + 8 + 2 + 4 = 18.
  const ComposedPage page = Compose("", "　　第一段。\r\n　　第二段。"_gbk);
  EXPECT_EQ(page.bookContent, Gbk(kIndentHtml) + Span(4, "第一段。"_gbk) + "<br><br>" +
                                  Gbk(kIndentHtml) + Span(18, "第二段。"_gbk) + "<br><br>");
  EXPECT_EQ(Compose("", "他说\"好\"").bookContent,
            Gbk(kIndentHtml) + Span(0, "他说'好'") + "<br><br>");
}

TEST(ComposePage, SingleSpacesWrapAndRunsKeepTheirWidth) {
  // A browser folds a run of plain spaces into one, so all but the last space of a run become
  // no-break spaces. The last stays plain, which lets the line wrap there.
  const struct {
    const char* page;
    const char* html;  // of the one line
  } cases[] = {
      {"It was a dark night.", "It was a dark night."},
      {"Two  spaces, three   here", "Two&nbsp; spaces, three&nbsp;&nbsp; here"},
      {"甲　乙", "甲&nbsp; 乙"},  // an ideographic space shows as two spaces
      {"  lead and trail  ", "lead and trail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const ComposedPage page = Compose("", Utf8ToGbk(c.page));
    ASSERT_EQ(page.pieces.size(), 1U);
    // The offset comes from the piece because leading spaces are trimmed: "  lead and trail  "
    // starts at 2, not 0.
    EXPECT_EQ(page.bookContent,
              Gbk(kIndentHtml) + Span(page.pieces[0].at, Utf8ToGbk(c.html)) + "<br><br>");
  }
}

TEST(ComposePage, NovelTextIsNeverMarkup) {
  // The text is taken literally, so an entity in the novel is escaped once more and shows as
  // typed. The script line has 25 bytes, and with its CR LF the next line starts at 27.
  const ComposedPage page = Compose("A&B <i>", "<script>alert(1)</script>\r\nx&amp;y");
  EXPECT_EQ(page.bookName, "A&amp;B &lt;i&gt;");
  EXPECT_EQ(page.bookContent, Gbk(kIndentHtml) + Span(0, "&lt;script&gt;alert(1)&lt;/script&gt;") +
                                  "<br><br>" + Gbk(kIndentHtml) + Span(27, "x&amp;amp;y") +
                                  "<br><br>");
  // The counts are of the text as it is, not of its HTML.
  EXPECT_EQ(Compose("", "<>").characters, CountPageCharacters("    <>\r\n\r\n"));
}

TEST(ComposePage, BlankPageShowsNoContent) {
  for (const char* text : {"", "标题", "标题\r\n  \r\n　　"}) {
    SCOPED_TRACE(text);
    const ComposedPage page = Compose("标题"_gbk, Utf8ToGbk(text));
    EXPECT_EQ(page.bookContent, "无内容！"_gbk);
    EXPECT_EQ(page.bookName, "标题"_gbk);
    EXPECT_EQ(page.lineStatus, "行:0"_gbk);
    EXPECT_EQ(page.characterStatus, "字:0"_gbk);
  }
}

TEST(ComposePage, FilterSeesTheTextBeforeConversionAndEscaping) {
  const Gbk text = "发展广告 a<b>c"_gbk;
  PageRequest request;
  request.pageText = text;
  request.filterOn = true;
  request.filterEntries = {"广告"_gbk, "<B>", "&lt;"};
  request.conversion = ConversionMode::Traditional;
  const ComposedPage page = ComposePage(request);
  // Filtering first means that 广告 is found before it could turn into its traditional form, and
  // that "&lt;" finds nothing because "<" is not yet escaped. "<B>" removes "<b>", so case is
  // ignored, and "a<b>c" becomes "ac".
  EXPECT_EQ(page.displayText, "    發展 ac\r\n\r\n"_gbk);
  EXPECT_EQ(page.characters, CountPageCharacters("    发展 ac\r\n\r\n"_gbk));
  EXPECT_EQ(page.bookContent, Gbk(kIndentHtml) + Span(0, "發展 ac"_gbk) + "<br><br>");

  request.filterOn = false;
  request.conversion = ConversionMode::None;
  EXPECT_EQ(ComposePage(request).displayText, "    发展广告 a<b>c\r\n\r\n"_gbk);
}

TEST(ComposePage, PagesUpTo20000BytesAreShownWhole) {
  PageRequest request;
  const Gbk text = Lines(200);
  ASSERT_EQ(text.size(), 20000U);
  request.pageText = text;
  request.subPageCount = 7;  // the state of an earlier page stays
  const ComposedPage page = ComposePage(request);
  EXPECT_EQ(page.lines, 400);
  EXPECT_EQ(page.subPage, 0);
  EXPECT_EQ(page.subPageCount, 7);
  EXPECT_TRUE(page.subPages.empty());
  EXPECT_EQ(page.bookContent.find("<div"), std::string::npos);
}

TEST(ComposePage, LongPageThatGivesOneSubPageIsShownWhole) {
  // No line end after the first 10000 bytes: the cut gives one piece. The page is shown whole
  // without a bar, also when asked for as a sub-page, and the sub-page state stays.
  const Gbk text = "a\r\n" + std::string(20000, 'b');
  const struct {
    int subPage;
    int subPageCount;
  } cases[] = {{0, 7}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subPage);
    PageRequest request;
    request.pageText = text;
    request.subPage = c.subPage;
    request.subPageCount = c.subPageCount;
    const ComposedPage page = ComposePage(request);
    EXPECT_EQ(page.subPage, c.subPage);
    EXPECT_EQ(page.subPageCount, c.subPageCount);
    EXPECT_TRUE(page.subPages.empty());
    EXPECT_EQ(page.lines, 4);
    EXPECT_EQ(page.displayText, "    a\r\n\r\n    " + std::string(20000, 'b') + "\r\n\r\n");
  }
}

TEST(ComposePage, LongerPagesShowTheirFirstSubPageAndTheBar) {
  const Gbk text = Lines(200) + "b";
  PageRequest request;
  request.pageText = text;
  const ComposedPage page = ComposePage(request);
  EXPECT_EQ(page.subPage, 0);
  EXPECT_EQ(page.subPageCount, 2);
  ASSERT_EQ(page.subPages.size(), 2U);
  EXPECT_EQ(page.subPages[0].length, 10098U);  // up to the first line end after 10000 bytes
  EXPECT_EQ(page.lines, 2 * 101);
  const Gbk bar =
      " <div align='Center' width='90%'>[<u><b>1</b></u>] [<a href='?Page=2'>2</a>]</div>";
  const Gbk lastLine = Gbk(kIndentHtml) + Span(10000, std::string(98, 'a')) + bar + "<br><br>";
  ASSERT_GE(page.bookContent.size(), lastLine.size());
  EXPECT_EQ(page.bookContent.substr(page.bookContent.size() - lastLine.size()), lastLine);
  EXPECT_EQ(page.displayText.substr(page.displayText.size() - 4), "\r\n\r\n");
}

TEST(ComposePage, BarOfThreeSubPagesAsTheReaderShowsIt) {
  const Gbk text = Lines(300) + "b";
  PageRequest request;
  request.pageText = text;
  const ComposedPage first = ComposePage(request);
  ASSERT_EQ(first.subPageCount, 3);
  EXPECT_NE(first.bookContent.find(" <div align='Center' width='90%'>[<u><b>1</b></u>] "
                                   "[<a href='?Page=2'>2</a>] [<a href='?Page=3'>3</a>]</div>"),
            std::string::npos);

  // Sub-page 2, as a "?Page=2" query shows it.
  request.pageText = first.subPages[1].In(text);
  // Offsets in the HTML count from the start of the whole page, so the composer needs the offset
  // of this piece; without it the spans would count from the start of the piece.
  request.pageOffset = first.subPages[1].offset;
  request.subPage = 2;
  request.subPageCount = first.subPageCount;
  request.filterOn = true;
  request.filterEntries = {"div", "href", "page"};  // the bar is the program's, not the novel's
  const ComposedPage second = ComposePage(request);
  EXPECT_EQ(second.subPage, 2);
  EXPECT_EQ(second.subPageCount, 3);
  EXPECT_TRUE(second.subPages.empty());
  EXPECT_EQ(second.lines, 2 * 100);
  const Gbk lastLine =
      Gbk(kIndentHtml) +
      Span(first.subPages[1].offset + first.subPages[1].length - 98, std::string(98, 'a')) +
      " <div align='Center' width='90%'> [<a href='?Page=1'>1</a>] "
      "[<u><b>2</b></u>] [<a href='?Page=3'>3</a>]</div><br><br>";
  ASSERT_GE(second.bookContent.size(), lastLine.size());
  EXPECT_EQ(second.bookContent.substr(second.bookContent.size() - lastLine.size()), lastLine);
}

TEST(ComposePage, BarOfABlankSubPageIsItsOwnParagraph) {
  const Gbk text = "甲\r\n\r\n"_gbk;
  PageRequest request;
  request.pageText = text;
  request.subPage = 1;
  request.subPageCount = 2;
  const ComposedPage page = ComposePage(request);
  // 甲 gives two lines, and the paragraph that holds only the bar gives two more; a bar that
  // follows text on its line adds none.
  EXPECT_EQ(page.lines, 4);
  EXPECT_EQ(page.bookContent,
            Gbk(kIndentHtml) + Span(0, "甲"_gbk) + "<br><br>" + Gbk(kIndentHtml) +
                " <div align='Center' width='90%'> [<u><b>1</b></u>] [<a href='?Page=2'>2</a>]"
                "</div><br><br>");
}

TEST(RenderPageHtml, StepsOnADisplayText) {
  // A run at the start of a line becomes no-break spaces throughout, while later runs keep a plain
  // last space. "@空格@" is a marker for one space, and a text with nothing but that marker or a
  // lone CR counts as blank.
  const struct {
    const char* text;
    const char* html;
  } cases[] = {
      {"    a b\r\n\r\n", "&nbsp;&nbsp;&nbsp;&nbsp;a b<br><br>"},
      {" a  b   c", "&nbsp;a&nbsp; b&nbsp;&nbsp; c"},
      {"\"q\"", "'q'"},
      {"a\rb\nc", "abc"},
      {"a@空格@b", "a b"},
      {"<b>&", "&lt;b&gt;&amp;"},
      {"\r\n", "<br>"},
      {"\r", "无内容！"},
      {"@空格@", "无内容！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GbkToUtf8(RenderPageHtml(Utf8ToGbk(c.text))), c.html);
  }
}

TEST(CountPageCharacters, CountsCharactersAndLineEnds) {
  // A double-byte character and a CR LF count as one each. Pairing needs a next byte, so a last
  // byte left alone counts as one.
  const struct {
    std::string text;
    int count;
  } cases[] = {
      {"    \xB5\xDA\xD2\xBB\r\n\r\n", 8},  // four spaces, 第一, two CR LF: 12 bytes
      {"", 0},
      {"a", 1},
      {"\r\n", 1},
      {"ab\r", 3},   // a CR as the last byte is not looked at
      {"a\xB0", 2},  // nor a lead byte
      {"\xB0\xA1\xB0", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountPageCharacters(c.text), c.count);
  }
}

TEST(PageStatus, PartsAndCaption) {
  // 720548 of 1441097 is about 49.99997 percent, which rounds to 50.00 and is shown without its
  // trailing zeros.
  const PageStatus status = MakePageStatus("西游记"_gbk, 1441097, 720548);
  EXPECT_EQ(status.novelName, "小说名：西游记"_gbk);
  EXPECT_EQ(status.novelSize, "字数：720548"_gbk);
  EXPECT_EQ(status.progress, "进度：50%"_gbk);
  const struct {
    int position;
    std::size_t bytes;
    const char* text;
  } cases[] = {{1, 8, "12.5"},    {1, 3, "33.33"},  {2, 3, "66.67"},  {0, 100, "0"},
               {100, 100, "100"}, {1, 1000, "0.1"}, {-1, 8, "-12.5"}, {5, 0, "0"}};
  // At most two decimals are kept, as in 66.67 for 2 of 3. Zero bytes give "0" instead of a
  // division by zero, and a negative position keeps its sign.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProgressPercentText(c.position, c.bytes), c.text);
  }
  EXPECT_EQ(PageCaption("第一章"_gbk, "第一卷"_gbk, "书"_gbk),
            "第一章 - 第一卷 - 书 - 墨舟TXT小说阅读器 v4.203"_gbk);
  // An empty second part keeps its separators, so the other parts stay at the same places in the
  // caption.
  EXPECT_EQ(PageCaption("第一回"_gbk, "", "西游记"_gbk),
            "第一回 -  - 西游记 - 墨舟TXT小说阅读器 v4.203"_gbk);
}

}  // namespace
}  // namespace mz
