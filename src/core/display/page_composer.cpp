#include "core/display/page_composer.h"

#include <algorithm>
#include <utility>

#include "core/display/display_texts.h"
#include "core/display/text_filter.h"
#include "core/pagination/size_split.h"
#include "core/text/html_text.h"

namespace mz {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kParagraphEnd = "\r\n\r\n";
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kIndentHtml = "&nbsp;&nbsp;&nbsp;&nbsp;";
constexpr std::string_view kNbsp = "&nbsp;";
constexpr std::string_view kBarEnd = "</div>";
constexpr std::size_t kNoShown = std::string_view::npos;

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

bool IsFullWidthSpace(std::string_view text, std::size_t i, int size) {
  return size == 2 && text.substr(i, 2) == kFullWidthSpace;
}

// Spaces of text without line ends, as HTML: a single space stays a space (the line may wrap
// there); a run of two or more keeps its width, each but its last space being "&nbsp;"; at the
// start of a line every space is "&nbsp;".
void AppendSpacedHtml(Gbk& out, std::string_view text, bool lineStart) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t space = text.find(' ', i);
    if (space == std::string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, space - i));
    std::size_t end = space;
    while (end < text.size() && text[end] == ' ') ++end;
    const std::size_t run = end - space;
    const bool atStart = lineStart && space == 0;
    for (std::size_t k = 0; k + 1 < run; ++k) out.append(kNbsp);
    if (atStart) {
      out.append(kNbsp);
    } else {
      out += ' ';
    }
    i = end;
  }
}

// The HTML of one line of novel text: quotes, escapes, spaces, stray CR and LF, "@空格@".
void AppendLineHtml(Gbk& out, std::string_view line, bool lineStart) {
  Gbk text = ReplaceAll(line, "\"", "'");
  text = EscapeHtmlText(text);
  text = RemoveAll(text, "\n");
  text = RemoveAll(text, "\r");
  Gbk spaced;
  AppendSpacedHtml(spaced, text, lineStart);
  out += ReplaceAll(spaced, display_texts::SpaceMark(), " ");
}

Gbk OrNoContent(Gbk html) {
  if (Trim(html).empty()) return display_texts::NoContent();
  return html;
}

// The page with every occurrence of the title removed, and where each remaining run of it came
// from in the page.
class TitleFreeText {
 public:
  TitleFreeText(std::string_view source, std::string_view title) {
    std::size_t sourceAt = 0;
    for (Gbk& piece : Split(source, title)) {
      runs_.emplace_back(text_.size(), sourceAt);
      sourceAt += piece.size() + title.size();
      text_ += piece;
    }
    if (runs_.empty()) runs_.emplace_back(0, 0);
  }
  [[nodiscard]] const Gbk& text() const noexcept { return text_; }
  // The offset in the page of byte `offset` of the text; a byte where a title was removed maps to
  // the byte after the title.
  [[nodiscard]] std::size_t SourceOffset(std::size_t offset) const {
    auto run = std::upper_bound(runs_.begin(), runs_.end(), offset,
                                [](std::size_t o, const auto& r) { return o < r.first; });
    --run;
    return run->second + (offset - run->first);
  }

 private:
  Gbk text_;
  std::vector<std::pair<std::size_t, std::size_t>> runs_;  // (offset in text_, offset in page)
};

// A line of the page between two breaks (CR LF, "    ", "　　"), as offsets in the title-free
// text.
struct Segment {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t shownBegin = kNoShown;  // its first character that is no space ("　" is a space)
  std::size_t shownEnd = 0;           // the end of its last character that is no space
  bool lineStart = true;  // the first segment of a line of the file (after CR LF or at the start)
  bool lineEnd = true;    // the last segment of a line of the file
  bool indented = false;  // starts with a space, a tab or "　", or follows "    " or "　　"
  [[nodiscard]] bool blank() const noexcept { return shownBegin == kNoShown; }
};

std::vector<Segment> SplitSegments(std::string_view text) {
  std::vector<Segment> segments;
  Segment current;
  auto close = [&](std::size_t end, bool lineEnd, std::size_t next) {
    current.end = end;
    current.lineEnd = lineEnd;
    if (current.lineStart && current.begin < end) {
      const char first = text[current.begin];
      current.indented =
          first == ' ' || first == '\t' || text.substr(current.begin, 2) == kFullWidthSpace;
    }
    segments.push_back(current);
    current = Segment{};
    current.begin = next;
    current.lineStart = lineEnd;
    current.indented = !lineEnd;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      close(i, true, i + 2);
      i += 2;
      continue;
    }
    if (c == ' ' && text.substr(i, kIndent.size()) == kIndent) {
      close(i, false, i + kIndent.size());
      i += kIndent.size();
      continue;
    }
    const int size = CharSize(text, i);
    bool space = c == ' ';
    if (IsFullWidthSpace(text, i, size)) {
      if (i + 2 < text.size() && IsFullWidthSpace(text, i + 2, CharSize(text, i + 2))) {
        close(i, false, i + 4);
        i += 4;
        continue;
      }
      space = true;
    }
    if (!space) {
      if (current.shownBegin == kNoShown) current.shownBegin = i;
      current.shownEnd = i + static_cast<std::size_t>(size);
    }
    i += static_cast<std::size_t>(size);
  }
  close(text.size(), true, text.size());
  return segments;
}

// A stretch of the title-free text as it is shown: each "　" written as two spaces.
Gbk ShownText(std::string_view text) {
  Gbk out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const int size = CharSize(text, i);
    if (IsFullWidthSpace(text, i, size)) {
      out.append("  ");
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(size)));
    }
    i += static_cast<std::size_t>(size);
  }
  return out;
}

// The 0-based offset of the last character of a text that is not empty.
std::size_t LastCharStart(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSize(text, i))) {
    last = i;
  }
  return last;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EndsSentence(std::string_view line) {
  const std::size_t last = LastCharStart(line);
  const std::string_view tail = line.substr(last);
  const std::string_view ends = display_texts::SentenceEnds();
  for (std::size_t i = 0; i < ends.size(); i += static_cast<std::size_t>(CharSize(ends, i))) {
    if (ends.substr(i, static_cast<std::size_t>(CharSize(ends, i))) == tail) return true;
  }
  return false;
}

// What stands between two hard-wrapped lines joined into one paragraph.
std::string_view JoinBetween(std::string_view before, std::string_view after) {
  const std::size_t last = LastCharStart(before);
  if (before[last] == '-' && last > 0 && IsAsciiLetter(before[last - 1])) return {};
  if (CharSize(before, last) > 1 && CharSize(after, 0) > 1) return {};
  return " ";
}

// The page's text and HTML, paragraph by paragraph.
class PageWriter {
 public:
  PageWriter(const PageRequest& request, const TitleFreeText& text, std::size_t base)
      : request_(request), text_(text), base_(base) {}

  // A paragraph of `lines` (the last one shown up to the end of its segment when
  // `keepTrailingSpaces`), followed by `bar` when it is not empty.
  void Paragraph(const std::vector<const Segment*>& lines, std::string_view bar,
                 bool keepTrailingSpaces = false) {
    display_.append(kIndent);
    html_.append(kIndentHtml);
    Gbk before;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const Segment& line = *lines[k];
      const std::size_t end =
          keepTrailingSpaces && k + 1 == lines.size() ? line.end : line.shownEnd;
      Gbk raw =
          ShownText(std::string_view(text_.text()).substr(line.shownBegin, end - line.shownBegin));
      if (k > 0) {
        const std::string_view join = JoinBetween(before, raw);
        display_.append(join);
        html_.append(join);
      }
      Gbk shown = request_.filterOn ? ApplyTextFilter(raw, request_.filterEntries) : raw;
      shown = ConvertText(shown, request_.conversion);
      display_.append(shown);
      const std::size_t at = base_ + text_.SourceOffset(line.shownBegin);
      pieces_.push_back({at, base_ + text_.SourceOffset(end - 1) + 1 - at});
      html_.append("<span data-at=\"")
          .append(DecimalText(static_cast<long long>(at)))
          .append("\">");
      AppendLineHtml(html_, shown, false);
      html_.append("</span>");
      before = std::move(raw);
    }
    End(bar);
  }

  // A paragraph holding only the sub-page bar.
  void BarParagraph(std::string_view bar) {
    display_.append(kIndent);
    html_.append(kIndentHtml);
    End(bar);
  }

  // An empty line between two paragraphs, beyond the one that always separates them.
  void EmptyLine() {
    display_.append(kLineEnd);
    html_.append("<br>");
    ++lines_;
  }

  void Finish(ComposedPage& page) {
    page.lines = lines_;
    // Conversion maps double-byte characters to double-byte characters, so the converted text
    // counts as the filtered one before conversion.
    page.characters = CountPageCharacters(display_);
    page.displayText = std::move(display_);
    page.bookContent = OrNoContent(std::move(html_));
    page.pieces = std::move(pieces_);
  }

 private:
  void End(std::string_view bar) {
    display_.append(bar);
    html_.append(ReplaceAll(bar, display_texts::SpaceMark(), " "));
    display_.append(kParagraphEnd);
    html_.append("<br><br>");
    lines_ += 2;
  }

  const PageRequest& request_;
  const TitleFreeText& text_;
  std::size_t base_;
  Gbk display_;
  Gbk html_;
  std::vector<ShownPiece> pieces_;
  int lines_ = 0;
};

// Every line that is not blank is a paragraph; the last segment carries the bar.
void WriteLines(PageWriter& writer, const std::vector<Segment>& segments, std::string_view bar) {
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const Segment& segment = segments[k];
    if (!bar.empty() && k + 1 == segments.size()) {
      if (segment.blank()) {
        writer.BarParagraph(bar);
      } else {
        writer.Paragraph({&segment}, bar, true);
      }
    } else if (!segment.blank()) {
      writer.Paragraph({&segment}, {});
    }
  }
}

// Hard-wrapped lines joined into paragraphs; blank lines between paragraphs shown (or folded).
void WriteReflowed(PageWriter& writer, std::string_view text, const std::vector<Segment>& segments,
                   std::string_view bar, bool foldBlankLines) {
  std::vector<const Segment*> open;
  bool anyParagraph = false;
  int blankLines = 0;  // blank lines of the file since the last paragraph
  auto flush = [&](std::string_view withBar) {
    if (open.empty()) return;
    writer.Paragraph(open, withBar);
    open.clear();
    anyParagraph = true;
  };
  std::string_view lastText;
  for (std::size_t first = 0; first < segments.size();) {
    std::size_t last = first;
    while (!segments[last].lineEnd) ++last;
    const bool carriesBar = !bar.empty() && last + 1 == segments.size();
    bool blankLine = !carriesBar;
    for (std::size_t k = first; k <= last && blankLine; ++k) blankLine = segments[k].blank();
    if (blankLine) {
      flush({});
      if (anyParagraph) ++blankLines;
      first = last + 1;
      continue;
    }
    for (std::size_t k = first; k <= last; ++k) {
      const Segment& segment = segments[k];
      const bool barHere = carriesBar && k == last;
      if (segment.blank()) {
        if (barHere) {
          flush({});
          writer.BarParagraph(bar);
          return;
        }
        continue;
      }
      if (!open.empty() && (segment.indented || EndsSentence(lastText))) flush({});
      if (open.empty()) {
        if (anyParagraph && !foldBlankLines) {
          for (int b = 1; b < blankLines; ++b) writer.EmptyLine();
        }
        blankLines = 0;
      }
      open.push_back(&segment);
      lastText = text.substr(segment.shownBegin, segment.shownEnd - segment.shownBegin);
    }
    first = last + 1;
  }
  flush(bar);
}

}  // namespace

ComposedPage ComposePage(const PageRequest& request) {
  ComposedPage page;
  page.subPage = request.subPage;
  page.subPageCount = request.subPageCount;

  std::string_view text = request.pageText;
  std::size_t base = request.pageOffset;
  Gbk bar;
  if (text.size() > kLongPageBytes) {
    std::vector<TextSlice> pieces = SplitBySize(text, kSubPageSize);
    if (pieces.size() > 1) {
      text = pieces.front().In(request.pageText);
      base += pieces.front().offset;
      page.subPage = 0;
      page.subPageCount = static_cast<int>(pieces.size());
      page.subPages = std::move(pieces);
      bar = FirstDisplayBar(page.subPageCount);
    }
  } else if (request.subPage != 0) {
    bar = SubPageBar(request.subPage, request.subPageCount);
  }

  // The bar stays out of the novel's text, so that no step meant for its words (title removal,
  // filter, conversion, escaping) touches it.
  const TitleFreeText body(text, request.title);
  const std::vector<Segment> segments = SplitSegments(body.text());
  PageWriter writer(request, body, base);
  if (request.reflow) {
    WriteReflowed(writer, body.text(), segments, bar, request.foldBlankLines);
  } else {
    WriteLines(writer, segments, bar);
  }
  writer.Finish(page);
  page.lineStatus = display_texts::LineStatus() + DecimalText(page.lines);
  page.characterStatus = display_texts::CharacterStatus() + DecimalText(page.characters);
  page.bookName = EscapeHtmlText(request.title);
  return page;
}

Gbk RenderPageHtml(std::string_view displayText) {
  Gbk html;
  bool first = true;
  for (const Gbk& line : Split(displayText, kLineEnd)) {
    if (!first) html.append("<br>");
    first = false;
    AppendLineHtml(html, line, true);
  }
  return OrNoContent(std::move(html));
}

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
