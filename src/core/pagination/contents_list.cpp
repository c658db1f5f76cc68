#include "core/pagination/contents_list.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/regex/regex.h"
#include "core/text/gbk.h"

namespace mz {

namespace {

// Text bytes (spaces and line ends not counted) between two list entries at most: a volume name
// or a short note, never a paragraph.
constexpr std::size_t kListGapBytes = 48;
// Entries the body must repeat when the list is longer.
constexpr std::size_t kCheckedEntries = 5;
// Body headings the list must name.
constexpr std::size_t kMinListedHeadings = 3;
// Headings of the body's own before its restart at most (楔子, 序章, 引子).
constexpr std::size_t kMaxOpeningHeadings = 3;
// The first search from the top covers this much; each further one twice as much as the last.
constexpr std::size_t kFirstChunkBytes = 16u << 10;
constexpr std::size_t kMaxChunkBytes = 1u << 20;

constexpr std::string_view kSentenceMarks[] = {"\xA3\xAC", "\xA1\xA3", "\xA3\xA1", "\xA3\xBF",
                                               "\xA3\xBB"};  // ，。！？；

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the text from 0-based `from` on stops being next to no text: at its first sentence mark,
// or at the byte past kListGapBytes text bytes; the text's size when neither comes.
std::size_t GapEnd(std::string_view text, std::size_t from) {
  std::size_t bytes = 0;
  std::size_t i = from;
  while (i < text.size()) {
    if (IsAsciiSpace(text[i])) {
      ++i;
      continue;
    }
    const auto size = static_cast<std::size_t>(CharSize(text, i));
    const std::string_view c = text.substr(i, size);
    if (c == kFullWidthSpace) {
      i += size;
      continue;
    }
    if (c == "," || c == ";" || c == "!" || c == "?" ||
        std::find(std::begin(kSentenceMarks), std::end(kSentenceMarks), c) !=
            std::end(kSentenceMarks))
      return i;
    bytes += size;
    if (bytes > kListGapBytes) return i;
    i += size;
  }
  return text.size();
}

// A heading as the contents show it: without "\r\n", trimmed of spaces (tabs and stray line-end
// bytes too).
Gbk KeyOf(std::string_view match) {
  Gbk key = RemoveAll(match, "\r\n");
  for (;;) {
    std::size_t begin = 0;
    std::size_t end = key.size();
    while (begin < end && IsAsciiSpace(key[begin])) ++begin;
    while (end > begin && IsAsciiSpace(key[end - 1])) --end;
    Gbk trimmed = Trim(std::string_view(key).substr(begin, end - begin));
    if (trimmed.size() == key.size()) return key;
    key = std::move(trimmed);
  }
}

// The offset after the spaces (half-width, full-width, tabs) that start at `i`.
std::size_t SkipSpaces(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text.substr(i, 2) == kFullWidthSpace) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// Where list entry `entry` goes on after the heading `heading` it begins with, past the spaces
// after it; npos when it does not begin with it (the heading must be the whole entry, or stand
// before a space).
std::size_t AfterHeading(std::string_view entry, std::string_view heading) {
  if (heading.empty() || !entry.starts_with(heading)) return std::string_view::npos;
  const std::size_t after = SkipSpaces(entry, heading.size());
  return after > heading.size() || after == entry.size() ? after : std::string_view::npos;
}

// The last column of a list entry: what follows its last gap of two spaces or a tab ("第一回 甲
// 　　第二回 乙" -> "第二回 乙"); the entry itself when it has one column.
std::string_view LastColumn(std::string_view entry) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < entry.size();) {
    const std::size_t after = SkipSpaces(entry, i);
    if (after > i) {
      const std::string_view gap = entry.substr(i, after - i);
      const bool wide = gap.size() > 2 || gap == "  " || gap.find('\t') != std::string_view::npos;
      if (wide && after < entry.size()) column = after;
      i = after;
    } else {
      i += static_cast<std::size_t>(CharSize(entry, i));
    }
  }
  return entry.substr(column);
}

// Whether list entry `key` (its last column) stands again at the end of a line that begins at or
// after 0-based `from`. Searched from the end: a list's last entry is mostly a novel's last
// heading.
bool ComesAgain(std::string_view text, std::string_view key, std::size_t from) {
  const std::string_view heading = LastColumn(key);
  for (int at = FindLast(text, heading); at != kNone && static_cast<std::size_t>(at - 1) >= from;
       at = FindLast(text, heading, at - 1)) {
    const std::size_t end = SkipSpaces(text, static_cast<std::size_t>(at - 1) + heading.size());
    if (end == text.size() || text[end] == '\r' || text[end] == '\n') return true;
  }
  return false;
}

// The matches of one pattern from the top of the text, searched a chunk at a time as they are
// asked for.
class MatchStream {
 public:
  MatchStream(const SearchText& text, std::string_view pattern, const std::atomic<bool>* cancel)
      : text_(text), regex_(pattern), cancel_(cancel), ended_(!regex_.ok()) {}

  // The next match if it starts before 0-based `before`, searching on as far as needed.
  const RegexMatch* Front(std::size_t before) {
    const std::size_t limit = std::min(before, kMaxContentsListBytes);
    while (next_ >= found_.size() && !ended_ && resume_.offset < limit) Read();
    if (next_ < found_.size() && static_cast<std::size_t>(found_[next_].Position() - 1) < limit)
      return &found_[next_];
    return nullptr;
  }
  void Pop() { ++next_; }

 private:
  void Read() {
    found_.clear();
    next_ = 0;
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
      ended_ = true;
      return;
    }
    const std::size_t stop = resume_.offset + chunk_;
    chunk_ = std::min(2 * chunk_, kMaxChunkBytes);
    RegexSearch search = regex_.FindFrom(text_, resume_, stop);
    if (search.status != RegexStatus::Ok) {
      ended_ = true;
      return;
    }
    found_ = std::move(search.matches);
    if (resume_.offset > text_.gbk().size()) ended_ = true;
  }

  const SearchText& text_;
  Regex regex_;
  const std::atomic<bool>* cancel_;
  RegexResume resume_;
  std::vector<RegexMatch> found_;
  std::size_t next_ = 0;
  std::size_t chunk_ = kFirstChunkBytes;
  bool ended_ = false;
};

struct Heading {
  std::size_t begin = 0;  // 0-based
  std::size_t end = 0;
  bool volume = false;
  Gbk key;
  Gbk prefix;  // what stands before the match on its line, trimmed ("【", "书名")
};

// The start of the line that holds 0-based offset `at`.
std::size_t LineStart(std::string_view text, std::size_t at) {
  const std::size_t lf = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  return lf == std::string_view::npos ? 0 : lf + 1;
}

// Where list entry `rest` goes on after body heading `h`: the entry names it by its match, or, in
// a second column, by its whole line (what stands before the match there, then the match).
std::size_t AfterBodyHeading(std::string_view rest, const Heading& h) {
  const std::size_t after = AfterHeading(rest, h.key);
  if (after != std::string_view::npos || h.prefix.empty() || !rest.starts_with(h.prefix))
    return after;
  const std::size_t start = SkipSpaces(rest, h.prefix.size());
  const std::size_t tail = AfterHeading(rest.substr(start), h.key);
  return tail == std::string_view::npos ? tail : start + tail;
}

// The headings of the page pattern and, with volumes, of the volume pattern, in text order, read
// as they are asked for.
class TopHeadings {
 public:
  TopHeadings(const SearchText& text, const PaginationSettings& settings,
              const std::atomic<bool>* cancel)
      : text_(text.gbk()), chapters_(text, settings.pagePattern, cancel) {
    if (settings.mode == ModeVolumes()) volumes_.emplace_back(text, settings.volumePattern, cancel);
  }

  // Heading `i` if it starts before 0-based `before`; nullptr otherwise.
  const Heading* At(std::size_t i, std::size_t before = std::string_view::npos) {
    while (headings_.size() <= i) {
      const RegexMatch* chapter = chapters_.Front(before);
      const RegexMatch* volume = volumes_.empty() ? nullptr : volumes_.front().Front(before);
      if (chapter == nullptr && volume == nullptr) return nullptr;
      // A line both patterns find is a volume.
      if (volume != nullptr && chapter != nullptr && chapter->Position() == volume->Position())
        chapters_.Pop();
      const bool isVolume =
          volume != nullptr && (chapter == nullptr || volume->Position() <= chapter->Position());
      const RegexMatch& m = isVolume ? *volume : *chapter;
      const auto begin = static_cast<std::size_t>(m.Position() - 1);
      const std::size_t line = LineStart(text_, begin);
      headings_.push_back({begin, begin + static_cast<std::size_t>(m.Length()), isVolume,
                           KeyOf(m.Text(text_)), KeyOf(text_.substr(line, begin - line))});
      if (isVolume) {
        volumes_.front().Pop();
      } else {
        chapters_.Pop();
      }
    }
    return headings_[i].begin < before ? &headings_[i] : nullptr;
  }

 private:
  std::string_view text_;
  MatchStream chapters_;
  std::vector<MatchStream> volumes_;  // one in mode "支持分卷"
  std::deque<Heading> headings_;      // references stay valid as it grows
};

}  // namespace

std::optional<ContentsList> FindContentsList(const SearchText& text,
                                             const PaginationSettings& settings,
                                             const std::atomic<bool>* cancel) {
  if ((settings.mode != ModeDirect() && settings.mode != ModeVolumes()) || settings.bodyLine >= 2)
    return std::nullopt;
  const std::string_view gbk = text.gbk();
  TopHeadings headings(text, settings, cancel);
  if (headings.At(0) == nullptr) return std::nullopt;
  // The run: each heading followed by the next one after next to no text.
  std::size_t run = 1;
  while (headings.At(run, GapEnd(gbk, headings.At(run - 1)->end)) != nullptr) ++run;
  if (run < 2) return std::nullopt;

  // Where the body restarts: the first heading of the run, or of the few after it, that the
  // list's first entry begins with (a heading written twice at once is one).
  const Heading& first = *headings.At(0);
  std::size_t restart = 0;
  for (std::size_t i = 1; i <= run + kMaxOpeningHeadings && restart == 0; ++i) {
    const Heading* h = headings.At(i);
    if (h == nullptr) break;
    if (h->volume == first.volume && h->key != headings.At(i - 1)->key &&
        AfterHeading(first.key, h->key) != std::string_view::npos)
      restart = i;
  }
  if (restart == 0) return std::nullopt;
  // The list ends where the body's own opening headings (楔子, 序章) begin, before the restart:
  // after the list's text, or at the last heading of the run, which has text of its own and whose
  // text does not come again.
  std::size_t end = std::min(restart, run);
  if (end == run && !ComesAgain(gbk, headings.At(end - 1)->key, headings.At(restart)->begin)) --end;

  // The body repeats the list's entries in order.
  bool listsVolumes = false;
  bool listsChapters = false;
  std::size_t entries = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const Heading* h = headings.At(i);
    (h->volume ? listsVolumes : listsChapters) = true;
    if (i == 0 || h->key != headings.At(i - 1)->key) ++entries;
  }
  if (entries < 2) return std::nullopt;
  std::size_t next = restart;  // the body heading to compare next
  std::size_t named = 0;
  std::size_t checked = 0;
  const Gbk* previousBody = nullptr;
  for (std::size_t i = 0; i < end && checked < kCheckedEntries; ++i) {
    if (i > 0 && headings.At(i)->key == headings.At(i - 1)->key) continue;
    ++checked;
    std::string_view rest = headings.At(i)->key;
    while (!rest.empty()) {
      const Heading* h = headings.At(next);
      while (h != nullptr && (!(h->volume ? listsVolumes : listsChapters) ||
                              (previousBody != nullptr && h->key == *previousBody)))
        h = headings.At(++next);
      if (h == nullptr) return std::nullopt;
      const std::size_t after = AfterBodyHeading(rest, *h);
      if (after == std::string_view::npos) return std::nullopt;
      rest.remove_prefix(after);
      previousBody = &h->key;
      ++named;
      ++next;
    }
  }
  if (named < kMinListedHeadings) return std::nullopt;
  return ContentsList{std::max(LineStart(gbk, headings.At(end)->begin), headings.At(end - 1)->end),
                      end};
}

}  // namespace mz
