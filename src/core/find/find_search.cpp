#include "core/find/find_search.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/find/find_texts.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"
#include "core/threads/parallel_for.h"

namespace mz {
namespace {

// Hits handed over at a time, at most.
constexpr std::size_t kBatchHits = 32 * 1024;
// A plain search reads the text in pieces, one per thread, a round of them at a time: first
// pieces of this size, so that the first hits come at once, then twice as large each round.
constexpr std::size_t kFirstPieceBytes = 1 << 20;
constexpr std::size_t kMaxPieceBytes = 8 << 20;
constexpr unsigned kMaxThreads = 8;
// A regular expression goes on in steps of this many bytes, or of this many matches.
constexpr std::size_t kPatternStepBytes = 4 << 20;
constexpr std::size_t kPatternStepMatches = 16 * 1024;
// A search up with a regular expression first looks this far back.
constexpr std::size_t kPatternLookBack = 64 * 1024;

bool HasAsciiLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// True when `needle` stands at 0-based `at` of `text` (a character boundary) by the rule of
// FindNoCase: a single-byte character folds, every byte of a longer one compares exactly.
bool EqualsNoCaseAt(std::string_view text, std::size_t at, std::string_view needle) {
  if (needle.size() > text.size() - at) return false;
  for (std::size_t i = 0; i < needle.size();) {
    const auto size = static_cast<std::size_t>(CharSize(needle, i));
    if (size == 1) {
      if (LowerAscii(text[at + i]) != LowerAscii(needle[i])) return false;
    } else if (text.substr(at + i, size) != needle.substr(i, size)) {
      return false;
    }
    i += size;
  }
  return true;
}

// The pattern with PCRE2's caseless option, after the start-of-pattern items "(*…)" that must
// stand first. `inserted` receives where the option went in (a byte offset of the UTF-8 form is
// the same there: the items are ASCII).
Gbk CaselessPattern(std::string_view pattern, std::size_t& inserted) {
  std::size_t at = 0;
  while (pattern.substr(at).starts_with("(*")) {
    const std::size_t close = pattern.find(')', at);
    if (close == std::string_view::npos) break;
    at = close + 1;
  }
  inserted = at;
  return Gbk(pattern.substr(0, at)) + "(?i)" + Gbk(pattern.substr(at));
}

// The number of code points in the first `bytes` bytes of a UTF-8 text.
std::size_t CodePoints(std::string_view utf8, std::size_t bytes) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < std::min(bytes, utf8.size()); ++i) {
    n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 ? 1 : 0;
  }
  return n;
}

}  // namespace

struct FindSearch::Impl {
  std::string_view text;
  FindQuery query;
  Gbk error;
  bool stopped = false;
  // A plain text: folding is needed only for a needle with ASCII letters.
  bool fold = false;
  // A regular expression, and the text prepared for it.
  std::optional<Regex> regex;
  std::optional<SearchText> searchText;

  // The reason a compiled pattern cannot be searched with, or "".
  static Gbk PatternProblem(const Regex& regex, std::string_view pattern, std::size_t inserted,
                            std::size_t insertedBytes) {
    if (!regex.ok()) {
      // The offset is one of the pattern as compiled; the option inserted is not the user's.
      const std::string utf8 = GbkToUtf8(pattern);
      std::size_t offset = regex.errorOffset();
      if (offset >= inserted + insertedBytes) {
        offset -= insertedBytes;
      } else if (offset > inserted) {
        offset = inserted;
      }
      return find_texts::PatternError(regex.errorCode(), CodePoints(utf8, offset),
                                      CodePoints(utf8, utf8.size()));
    }
    const RegexSearch empty = regex.FindAll(std::string_view());
    if (!empty.matches.empty()) return find_texts::PatternMatchesEmpty();
    return {};
  }
  // Hits of the regular expression from `resume` on, before `stop`, at most `max` matches; the
  // empty ones are passed over. False when the expression reached its limits.
  bool PatternHits(RegexResume& resume, std::size_t stop, std::size_t max,
                   std::vector<FindHit>& out) {
    const RegexSearch found = regex->FindFrom(*searchText, resume, stop, max);
    if (found.status != RegexStatus::Ok) {
      stopped = true;
      error = find_texts::PatternTooComplex();
      resume.offset = text.size() + 1;
      return false;
    }
    for (const RegexMatch& match : found.matches) {
      if (match.Length() > 0) out.push_back({match.Position(), match.Length()});
    }
    return true;
  }

  // The hits that start in text[begin, end), from `begin` (a character boundary) on.
  void PlainHits(std::size_t begin, std::size_t end, std::vector<FindHit>& out) const {
    const std::string_view needle = query.text;
    const std::size_t n = needle.size();
    BoundaryCursor boundaries(text, begin);
    // The piece is searched as it is, or as a lowered copy when folding (same places); offsets
    // into it are relative to `begin`.
    Gbk lowered;
    Gbk loweredNeedle;
    std::string_view searched = text.substr(begin, end - begin);
    if (fold) {
      lowered = AsciiLower(searched);
      loweredNeedle = AsciiLower(needle);
      searched = lowered;
    }
    const std::string_view what = fold ? std::string_view(loweredNeedle) : needle;
    // Candidates: where the needle's first two bytes stand (a vector scan), or its one byte.
    const auto first = static_cast<unsigned char>(what[0]);
    const auto second = n > 1 ? static_cast<unsigned char>(what[1]) : 0;
    std::size_t at = 0;
    while (at + n <= searched.size()) {
      std::size_t c = std::string_view::npos;
      if (n > 1) {
        c = FindBytePair(searched, at, first, second);
      } else if (const void* hit = std::memchr(searched.data() + at, first, searched.size() - at)) {
        c = static_cast<std::size_t>(static_cast<const char*>(hit) - searched.data());
      }
      if (c == std::string_view::npos || c + n > searched.size()) break;
      if (searched.compare(c, n, what) != 0) {
        at = c + 1;
        continue;
      }
      const std::size_t place = begin + c;
      if (boundaries.AdvanceTo(place) == place && (!fold || EqualsNoCaseAt(text, place, needle))) {
        out.push_back({static_cast<int>(place) + 1, static_cast<int>(n)});
        at = c + n;
      } else {
        at = c + 1;
      }
    }
  }
};

FindSearch::FindSearch(std::string_view text, FindQuery query) : impl_(std::make_unique<Impl>()) {
  impl_->text = text;
  impl_->query = std::move(query);
  const FindQuery& q = impl_->query;
  if (q.text.empty()) {
    impl_->error = find_texts::NoText();
    return;
  }
  if (!q.regex) {
    impl_->fold = !q.matchCase && HasAsciiLetter(q.text);
    return;
  }
  std::size_t inserted = 0;
  const Gbk pattern = q.matchCase ? q.text : CaselessPattern(q.text, inserted);
  impl_->regex.emplace(pattern);
  impl_->error = Impl::PatternProblem(*impl_->regex, q.text, inserted,
                                      q.matchCase ? 0 : std::size("(?i)") - 1);
  if (impl_->error.empty()) impl_->searchText.emplace(text);
}

FindSearch::~FindSearch() = default;

bool FindSearch::ok() const noexcept { return impl_->error.empty() || impl_->stopped; }

const Gbk& FindSearch::error() const noexcept { return impl_->error; }

bool FindSearch::stopped() const noexcept { return impl_->stopped; }

FindHit FindSearch::First(int from) {
  Impl& m = *impl_;
  if (!ok()) return {};
  from = std::max(from, 1);
  if (!m.regex) {
    const int at =
        m.fold ? FindNoCase(m.text, m.query.text, from) : Find(m.text, m.query.text, from);
    return at == kNone ? FindHit{} : FindHit{at, static_cast<int>(m.query.text.size())};
  }
  RegexResume resume{static_cast<std::size_t>(from - 1), false};
  std::vector<FindHit> hits;
  while (resume.offset <= m.text.size()) {
    if (!m.PatternHits(resume, std::string_view::npos, 64, hits)) return {};
    if (!hits.empty()) return hits.front();
  }
  return {};
}

FindHit FindSearch::Last(int until) {
  Impl& m = *impl_;
  if (!ok() || until < 1) return {};
  if (!m.regex) {
    const int at = m.fold ? FindLastNoCase(m.text, m.query.text, until)
                          : FindLast(m.text, m.query.text, until);
    return at == kNone ? FindHit{} : FindHit{at, static_cast<int>(m.query.text.size())};
  }
  // Hits must start before `stop`. The search goes back from there, further each time, from the
  // start of a line.
  const std::size_t stop = std::min(static_cast<std::size_t>(until), m.text.size() + 1);
  std::size_t back = kPatternLookBack;
  for (;;) {
    std::size_t from = stop > back ? stop - back : 0;
    if (from > 0) {
      const std::size_t lf = m.text.rfind('\n', from);
      from = lf == std::string_view::npos ? 0 : lf + 1;
    }
    std::vector<FindHit> hits;
    RegexResume resume{from, false};
    while (resume.offset < stop) {
      if (!m.PatternHits(resume, stop, kPatternStepMatches, hits)) return {};
    }
    std::erase_if(hits,
                  [&](const FindHit& h) { return static_cast<std::size_t>(h.position) > stop; });
    if (!hits.empty()) {
      // The last start with a match: a later one may begin inside the last match found.
      FindHit last = hits.back();
      for (;;) {
        std::vector<FindHit> next;
        RegexResume after{static_cast<std::size_t>(last.position), false};
        while (next.empty() && after.offset < stop) {
          if (!m.PatternHits(after, stop, 1, next)) return {};
        }
        if (next.empty() || static_cast<std::size_t>(next.front().position) > stop) break;
        last = next.front();
      }
      return last;
    }
    if (from == 0) return {};
    back *= 2;
  }
}

FindAllStatus FindSearch::EveryHit(const Take& take, std::stop_token stop) {
  Impl& m = *impl_;
  if (!ok()) return FindAllStatus::Refused;
  // Hands the hits over in batches; false when asked to stop first.
  auto hand = [&](const std::vector<FindHit>& hits) {
    for (std::size_t i = 0; i < hits.size(); i += kBatchHits) {
      if (stop.stop_requested()) return false;
      take(std::span<const FindHit>(hits).subspan(i, std::min(kBatchHits, hits.size() - i)));
    }
    return true;
  };
  if (m.regex) {
    RegexResume resume;
    std::vector<FindHit> hits;
    while (resume.offset <= m.text.size()) {
      if (stop.stop_requested()) return FindAllStatus::Cancelled;
      hits.clear();
      const bool ok =
          m.PatternHits(resume, resume.offset + kPatternStepBytes, kPatternStepMatches, hits);
      if (!hand(hits)) return FindAllStatus::Cancelled;
      if (!ok) return FindAllStatus::Stopped;
    }
    return FindAllStatus::Done;
  }
  // Pieces end just after a line feed, where a character starts and which no hit runs over (but
  // one of a needle that holds a line feed: that is searched in one piece).
  const bool cut = m.query.text.find('\n') == std::string::npos;
  const unsigned threads = std::min(UsableThreadCount(), kMaxThreads);
  std::size_t at = 0;
  for (std::size_t pieceBytes = kFirstPieceBytes; at < m.text.size();
       pieceBytes = std::min(2 * pieceBytes, kMaxPieceBytes)) {
    if (stop.stop_requested()) return FindAllStatus::Cancelled;
    std::vector<std::size_t> cuts{at};
    while (cuts.size() <= threads && cuts.back() < m.text.size()) {
      std::size_t next = m.text.size();
      if (cut && cuts.back() + pieceBytes < m.text.size()) {
        const std::size_t lf = m.text.find('\n', cuts.back() + pieceBytes);
        if (lf != std::string_view::npos) next = lf + 1;
      }
      cuts.push_back(next);
    }
    const std::size_t pieces = cuts.size() - 1;
    std::vector<std::vector<FindHit>> found(pieces);
    ParallelFor(pieces, static_cast<unsigned>(pieces),
                [&](std::size_t k, unsigned) { m.PlainHits(cuts[k], cuts[k + 1], found[k]); });
    for (const std::vector<FindHit>& hits : found) {
      if (!hand(hits)) return FindAllStatus::Cancelled;
    }
    at = cuts.back();
  }
  return FindAllStatus::Done;
}

Gbk FindQueryError(const FindQuery& query) {
  const FindSearch search(std::string_view(), query);
  return search.error();
}

}  // namespace mz
