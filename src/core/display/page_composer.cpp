#include "core/display/page_composer.h"

#include "core/display/display_texts.h"
#include "core/display/text_filter.h"
#include "core/pagination/size_split.h"
#include "core/text/html_text.h"

namespace mz {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kParagraphEnd = "\r\n\r\n";
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kBarEnd = "</div>";

Gbk BarLink(int i) {
  const Gbk number = DecimalText(i);
  return display_texts::BarLinkStart() + number + "'>" + number + "</a>]";
}

Gbk BarCurrent(int i) { return display_texts::BarCurrentStart() + DecimalText(i) + "</b></u>]"; }

// The bar of the first display of a page cut into `count` sub-pages.
Gbk FirstDisplayBar(int count) {
  Gbk bar = display_texts::BarStartFirst();
  for (int i = 2; i <= count; ++i) bar += BarLink(i);
  return bar.append(kBarEnd);
}

// The bar shown under sub-page `current` of `count`.
Gbk SubPageBar(int current, int count) {
  Gbk bar = display_texts::BarStart();
  for (int i = 1; i <= count; ++i) bar += i == current ? BarCurrent(i) : BarLink(i);
  return bar.append(kBarEnd);
}

// The HTML of novel text (no markup in it).
Gbk RenderText(std::string_view text) {
  Gbk html = ReplaceAll(text, "\"", "'");
  html = EscapeHtmlText(html);
  html = ReplaceAll(html, " ", "&nbsp;");
  html = ReplaceAll(html, kLineEnd, "<br>");
  html = RemoveAll(html, "\n");
  html = RemoveAll(html, "\r");
  return ReplaceAll(html, display_texts::SpaceMark(), " ");
}

Gbk OrNoContent(Gbk html) {
  if (Trim(html).empty()) return display_texts::NoContent();
  return html;
}

}  // namespace

ComposedPage ComposePage(const PageRequest& request) {
  ComposedPage page;
  page.subPage = request.subPage;
  page.subPageCount = request.subPageCount;

  std::string_view text = request.pageText;
  Gbk bar;
  if (text.size() > kLongPageBytes) {
    std::vector<TextSlice> pieces = SplitBySize(text, kSubPageSize);
    if (pieces.size() > 1) {
      text = pieces.front().In(request.pageText);
      page.subPage = 0;
      page.subPageCount = static_cast<int>(pieces.size());
      page.subPages = std::move(pieces);
      bar = FirstDisplayBar(page.subPageCount);
    }
  } else if (request.subPage != 0) {
    bar = SubPageBar(request.subPage, request.subPageCount);
  }

  Gbk body = RemoveAll(text, request.title);
  body = ReplaceAll(body, "    ", kLineEnd);
  body = ReplaceAll(body, Gbk(kFullWidthSpace) + Gbk(kFullWidthSpace), kLineEnd);
  body = ReplaceAll(body, kFullWidthSpace, "  ");

  // The paragraphs go to `before`; the bar stays out of the text so that no step meant for the
  // novel's words (filter, conversion, escaping) touches it. It ends the page's last line.
  std::vector<Gbk> lines = Split(body, kLineEnd);
  Gbk lastLine;
  if (!bar.empty() && !lines.empty()) {
    lastLine = std::move(lines.back());
    lines.pop_back();
  }
  Gbk before;
  for (const Gbk& line : lines) {
    if (RemoveSpaces(line).empty()) continue;
    before.append(kIndent).append(Trim(line)).append(kParagraphEnd);
    page.lines += 2;
  }
  Gbk after;
  if (!bar.empty()) {
    const Gbk withBar = Trim(lastLine + bar);
    before.append(kIndent).append(std::string_view(withBar).substr(0, withBar.size() - bar.size()));
    after = kParagraphEnd;
    page.lines += 2;
  }

  if (request.filterOn) {
    before = ApplyTextFilter(before, request.filterEntries);
    after = ApplyTextFilter(after, request.filterEntries);
  }
  page.characters = CountPageCharacters(before + bar + after);
  page.lineStatus = display_texts::LineStatus() + DecimalText(page.lines);
  page.characterStatus = display_texts::CharacterStatus() + DecimalText(page.characters);

  before = ConvertText(before, request.conversion);
  after = ConvertText(after, request.conversion);
  page.displayText = before + bar + after;

  page.bookName = EscapeHtmlText(request.title);
  page.bookContent = OrNoContent(
      RenderText(before) + ReplaceAll(bar, display_texts::SpaceMark(), " ") + RenderText(after));
  return page;
}

Gbk RenderPageHtml(std::string_view displayText) { return OrNoContent(RenderText(displayText)); }

int CountPageCharacters(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t count = length;
  std::size_t i = 0;  // 0-based: the byte at 1-based position i + 1
  while (i + 1 < length) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || byte == '\r') {
      --count;
      i += 2;
    } else {
      ++i;
    }
  }
  return static_cast<int>(count);
}

}  // namespace mz
