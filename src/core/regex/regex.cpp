#include "core/regex/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <utility>

#include "core/text/encoding.h"
#include "core/threads/parallel_for.h"

namespace mz {

namespace {

// The text is converted in pieces of about this many GBK bytes, and the start of each piece is a
// known place of the offset walk; beyond the last one the walk adds one every this many bytes.
constexpr std::size_t kCheckpointSpacing = 2048;

// The JIT stack grows up to this size before a match attempt fails with a limit error.
constexpr std::size_t kJitStackMax = 1024 * 1024;

// Parts below this size are searched on the calling thread, in one piece.
constexpr std::size_t kMinPieceBytes = 1 << 20;
// Threads a search uses at most by itself: a whole novel is searched in some tens of milliseconds
// of processor time, and more threads cost more to start and to end than they save.
constexpr unsigned kMaxThreads = 8;
// Pieces per thread, so that a thread that finishes early finds work left.
constexpr std::size_t kPiecesPerThread = 4;
constexpr std::size_t kDefaultWindowBytes = 128 * 1024;
// GBK bytes an anchored attempt at a literal sees at first (see RunFromLiterals).
constexpr std::size_t kAttemptBytes = 4096;

// Work is counted in units of about one byte of text read by the engine at full speed: each call
// of the engine is charged the bytes of its subject it covered, and each counted step (see
// NeedsCountedSteps) kStepUnits, about what it costs. The default work limit of a search
// (Regex::DefaultWorkLimit) is a fixed allowance and some units per byte of the text: about a
// second of engine work for a small text, some seconds for the largest novels, where a pattern that
// reads the text once takes a fraction of it.
constexpr std::uint64_t kBaseWork = 512'000'000;
constexpr std::uint64_t kWorkPerByte = 48;
constexpr std::int64_t kStepUnits = 16;

bool IsAsciiDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// The converter writes an undecodable GBK byte b as U+10FF00 + b: UTF-8 F4 8F BC..BF xx.
bool IsEscapedByte(const unsigned char* u) { return u[0] == 0xF4 && u[1] == 0x8F && u[2] >= 0xBC; }

// A byte below 0x30 or the byte 0xFF is never part of a double-byte character or a four-byte form:
// it is a character of its own, for the text kit and for the converter alike, and the byte after
// it starts a character too.
bool IsLoneByte(unsigned char b) { return b < 0x30 || b == 0xFF; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SearchText::Piece: the GBK bytes [begin, end) of a text, which start and end on character
// boundaries, and their UTF-8 form. Offsets given to and returned by it are 0-based in the piece.

class SearchText::Piece {
 public:
  // Converts gbk[begin, end); the UTF-8 buffer of an earlier use is reused.
  void Assign(std::string_view gbk, std::size_t begin, std::size_t end) {
    whole_ = gbk;
    begin_ = begin;
    end_ = begin;
    utf8_.clear();
    checkpoints_.assign(1, {0, 0});
    g_ = 0;
    u_ = 0;
    Extend(end);
  }
  // Converts on up to gbk offset `end` (a character boundary beyond the current end).
  void Extend(std::size_t end) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(whole_.data());
    std::size_t g = end_;
    while (g < end) {
      // A piece ends after a line feed (or, in a long line, after another lone byte).
      std::size_t cut = std::min(g + kCheckpointSpacing, end);
      if (cut < end && !IsLoneByte(bytes[cut - 1])) {
        const std::size_t look = std::min(end - cut, kCheckpointSpacing);
        const void* lf = std::memchr(whole_.data() + cut, '\n', look);
        if (lf != nullptr) {
          cut = static_cast<std::size_t>(static_cast<const char*>(lf) - whole_.data()) + 1;
        } else {
          while (cut < end && !IsLoneByte(bytes[cut - 1])) ++cut;
        }
      }
      AppendGbkAsUtf8(utf8_, whole_.substr(g, cut - g));
      g = cut;
      if (g < end) checkpoints_.push_back({g - begin_, utf8_.size()});
    }
    end_ = end;
  }

  [[nodiscard]] std::size_t begin() const noexcept { return begin_; }
  [[nodiscard]] std::size_t end() const noexcept { return end_; }
  [[nodiscard]] const std::string& utf8() const noexcept { return utf8_; }

  [[nodiscard]] std::size_t GbkOffset(std::size_t utf8Offset) const noexcept {
    if (utf8Offset >= utf8_.size()) return end_ - begin_;
    Seek(false, utf8Offset);
    Walk<false>(utf8Offset);
    return g_;
  }
  [[nodiscard]] std::size_t Utf8Offset(std::size_t gbkOffset) const noexcept {
    if (gbkOffset >= end_ - begin_) return utf8_.size();
    Seek(true, gbkOffset);
    Walk<true>(gbkOffset);
    return u_;
  }

 private:
  struct Checkpoint {
    std::size_t g;
    std::size_t u;
  };

  // Walks forward until the GBK offset (kByGbk) or the UTF-8 offset reaches `target`, one
  // character at a time. Each GBK character is one code point of the UTF-8 text; its GBK size
  // follows from both sides: an ASCII code point stands for one byte (also when the converter
  // wrote a substitute for a byte it could not decode), an escaped byte for one byte, and any
  // other code point for a double-byte character or, when the byte after the lead byte is a digit,
  // a four-byte form.
  template <bool kByGbk>
  void Walk(std::size_t target) const noexcept {
    const auto* gb = reinterpret_cast<const unsigned char*>(whole_.data() + begin_);
    const auto* ub = reinterpret_cast<const unsigned char*>(utf8_.data());
    const std::size_t gSize = end_ - begin_;
    const std::size_t uSize = utf8_.size();
    std::size_t g = g_;
    std::size_t u = u_;
    std::size_t nextCheckpoint = checkpoints_.back().g + kCheckpointSpacing;
    while ((kByGbk ? g : u) < target && g < gSize && u < uSize) {
      const unsigned char c = ub[u];
      if (c < 0x80) {
        ++u;
        ++g;
      } else if (g + 4 <= gSize && u + 4 <= uSize) {
        // Away from the ends: no bounds to check.
        const unsigned char lead = gb[g];
        if (c >= 0xF0) {
          g += IsEscapedByte(ub + u) ? 1 : 4;
          u += 4;
        } else {
          g += (lead < 0x81 || lead == 0xFF) ? 1 : IsAsciiDigit(gb[g + 1]) ? 4 : 2;
          u += c >= 0xE0 ? 3 : 2;
        }
      } else {
        const std::size_t uStep = std::min<std::size_t>(c >= 0xF0   ? 4
                                                        : c >= 0xE0 ? 3
                                                                    : 2,
                                                        uSize - u);
        std::size_t gStep = 2;
        if (uStep == 4 && IsEscapedByte(ub + u)) {
          gStep = 1;
        } else if (gb[g] < 0x81 || gb[g] == 0xFF) {
          gStep = 1;
        } else if (g + 3 < gSize && IsAsciiDigit(gb[g + 1])) {
          gStep = 4;
        }
        u += uStep;
        g = std::min(g + gStep, gSize);
      }
      if (g >= nextCheckpoint) {
        if (g >= checkpoints_.back().g + kCheckpointSpacing) checkpoints_.push_back({g, u});
        nextCheckpoint = checkpoints_.back().g + kCheckpointSpacing;
      }
    }
    g_ = g;
    u_ = u;
  }

  // Moves the cursor to the last checkpoint at or before `target` when the target lies behind the
  // cursor or that checkpoint lies ahead of it.
  void Seek(bool byGbk, std::size_t target) const noexcept {
    const std::size_t here = byGbk ? g_ : u_;
    if (target >= here && (byGbk ? checkpoints_.back().g : checkpoints_.back().u) <= here) return;
    auto it = std::upper_bound(
        checkpoints_.begin(), checkpoints_.end(), target,
        [byGbk](std::size_t t, const Checkpoint& c) { return t < (byGbk ? c.g : c.u); });
    --it;  // the first checkpoint is {0, 0}
    if (target < here || (byGbk ? it->g : it->u) > here) {
      g_ = it->g;
      u_ = it->u;
    }
  }

  std::string_view whole_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string utf8_;
  // The walking cursor (a GBK offset and the UTF-8 offset of the same character) and the known
  // places, in increasing order.
  mutable std::size_t g_ = 0;
  mutable std::size_t u_ = 0;
  mutable std::vector<Checkpoint> checkpoints_;
};

// ---------------------------------------------------------------------------------------------
// SearchText

SearchText::SearchText(std::string_view gbk) : gbk_(gbk) {}
SearchText::~SearchText() = default;

SearchText::Piece& SearchText::Whole() const {
  if (!whole_) {
    whole_ = std::make_unique<Piece>();
    whole_->Assign(gbk_, 0, gbk_.size());
  }
  return *whole_;
}

const std::string& SearchText::utf8() const { return Whole().utf8(); }

std::size_t SearchText::GbkOffset(std::size_t utf8Offset) const {
  return Whole().GbkOffset(utf8Offset);
}

std::size_t SearchText::Utf8Offset(std::size_t gbkOffset) const {
  return Whole().Utf8Offset(gbkOffset);
}

// ---------------------------------------------------------------------------------------------
// RegexMatch

std::string_view RegexMatch::Text(std::string_view text, std::size_t group) const noexcept {
  if (group >= groups.size() || groups[group].position < 1) return {};
  const auto begin = static_cast<std::size_t>(groups[group].position - 1);
  if (begin > text.size()) return {};
  return text.substr(begin, static_cast<std::size_t>(groups[group].length));
}

// ---------------------------------------------------------------------------------------------
// Regex

struct Regex::Impl {
  pcre2_code* code = nullptr;
  // The same pattern compiled anchored, for attempts at one place: the JIT runs no attempt that
  // is anchored only when it is called.
  pcre2_code* anchored = nullptr;
  bool jit = false;
  bool counted = false;  // see NeedsCountedSteps
  std::uint32_t matchLimit = kDefaultMatchLimit;
  std::string error;
  int errorCode = 0;
  std::size_t errorOffset = 0;
  int groupCount = 0;
  // Characters before a match attempt that the pattern may look at (its longest lookbehind; \b
  // and \B look at one).
  std::size_t lookbehind = 0;
  bool lineLocal = false;  // see IsLineLocal
  Gbk literal;             // see LeadingLiteral

  ~Impl() {
    if (anchored != nullptr) pcre2_code_free(anchored);
    if (code != nullptr) pcre2_code_free(code);
  }
};

namespace {

// The work one search may still do, shared by its threads, and whether it has stopped.
class WorkBudget {
 public:
  WorkBudget(std::uint64_t limit, const std::atomic<bool>* cancel)
      : remaining_(static_cast<std::int64_t>(
            std::min<std::uint64_t>(limit, std::numeric_limits<std::int64_t>::max() / 2))),
        cancel_(cancel) {}

  // Takes `units` more; false, and the search stops, when the limit is reached or the search was
  // cancelled.
  bool Take(std::int64_t units) {
    if (Stopped()) return false;
    if (remaining_.fetch_sub(units, std::memory_order_relaxed) < units) {
      Stop(RegexStatus::MatchLimit);
      return false;
    }
    return true;
  }

  [[nodiscard]] bool Stopped() {
    if (stop_.load(std::memory_order_relaxed) != 0) return true;
    if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed)) {
      Stop(RegexStatus::Cancelled);
      return true;
    }
    return false;
  }

  // Why the search stopped (MatchLimit or Cancelled); Ok while it runs.
  [[nodiscard]] RegexStatus StopStatus() const {
    return static_cast<RegexStatus>(stop_.load(std::memory_order_relaxed));
  }

 private:
  void Stop(RegexStatus why) {
    int none = 0;
    stop_.compare_exchange_strong(none, static_cast<int>(why), std::memory_order_relaxed);
  }

  std::atomic<std::int64_t> remaining_;
  const std::atomic<bool>* cancel_;
  std::atomic<int> stop_{0};  // a RegexStatus: Ok (0) while the search runs
};
static_assert(static_cast<int>(RegexStatus::Ok) == 0);

// Counted steps a thread takes from the budget at a time, so that it rarely touches the shared
// count: some tens of microseconds of engine work.
constexpr std::int64_t kStepBatch = 1024;

// What one thread needs to run matches: its own match data, match context, JIT stack (a JIT
// stack serves one thread at a time) and share of the search's work budget.
class Matcher {
 public:
  Matcher(const pcre2_code* code, const pcre2_code* anchored, bool jit, std::uint32_t limit,
          WorkBudget& budget)
      : code_(code), anchored_(anchored), budget_(budget) {
    data_ = pcre2_match_data_create_from_pattern(code, nullptr);
    context_ = pcre2_match_context_create(nullptr);
    if (context_ != nullptr) {
      pcre2_set_match_limit(context_, limit);
      pcre2_set_callout(context_, &Matcher::CountStep, this);
      if (jit) {
        jitStack_ = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
        if (jitStack_ != nullptr) pcre2_jit_stack_assign(context_, nullptr, jitStack_);
      }
    }
  }
  ~Matcher() {
    if (data_ != nullptr) pcre2_match_data_free(data_);
    if (jitStack_ != nullptr) pcre2_jit_stack_free(jitStack_);
    if (context_ != nullptr) pcre2_match_context_free(context_);
  }
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  [[nodiscard]] bool ok() const noexcept { return data_ != nullptr && context_ != nullptr; }
  int Match(std::string_view subject, std::size_t start, std::uint32_t options) {
    const pcre2_code* code = code_;
    if ((options & PCRE2_ANCHORED) != 0 && anchored_ != nullptr) {
      code = anchored_;
      options &= ~static_cast<std::uint32_t>(PCRE2_ANCHORED);
    }
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                       options, data_, context_);
  }
  [[nodiscard]] const PCRE2_SIZE* ovector() const noexcept {
    return pcre2_get_ovector_pointer(data_);
  }

  // True when the search has stopped (work limit, cancelled, another thread's stop).
  [[nodiscard]] bool Stopped() const { return budget_.Stopped(); }
  // Charges a call of the engine that covered `bytes` of its subject; false when the search must
  // stop.
  [[nodiscard]] bool Charge(std::size_t bytes) {
    return budget_.Take(static_cast<std::int64_t>(bytes) + 1);
  }
  [[nodiscard]] RegexStatus StopStatus() const { return budget_.StopStatus(); }

  // The status of a failed engine call.
  [[nodiscard]] RegexStatus ErrorStatus(int rc) const {
    if (rc == PCRE2_ERROR_CALLOUT) return budget_.StopStatus();
    const bool limit = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
                       rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT;
    return limit ? RegexStatus::MatchLimit : RegexStatus::Failed;
  }

 private:
  // The callout before each item of a counted pattern: one step of work.
  static int CountStep(pcre2_callout_block* /*block*/, void* data) {
    auto* matcher = static_cast<Matcher*>(data);
    if (--matcher->credit_ > 0) return 0;
    if (!matcher->budget_.Take(kStepBatch * kStepUnits)) return PCRE2_ERROR_CALLOUT;
    matcher->credit_ = kStepBatch;
    return 0;
  }

  const pcre2_code* code_;
  const pcre2_code* anchored_;
  WorkBudget& budget_;
  std::int64_t credit_ = 0;  // steps taken from the budget and not yet used
  pcre2_match_context* context_ = nullptr;
  pcre2_jit_stack* jitStack_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

// Where a search goes on: a 0-based GBK offset (a code point boundary of the UTF-8 form) and
// whether an empty match ended there, so that the next attempt there must not be empty.
struct SearchState {
  std::size_t pos = 0;
  bool afterEmpty = false;
};

struct Hit {
  RegexMatch match;
  std::size_t start = 0;  // 0-based GBK offsets of the match's start and end as the engine
  std::size_t end = 0;    // reports them (with \K the end may lie before the start)
  SearchState next;       // where the search goes on after it
};

// The matches of one piece: from the piece's start on, those that start before its stop.
struct PieceResult {
  RegexStatus status = RegexStatus::Ok;
  std::vector<Hit> hits;
};

// True when no match attempt of `utf8Pattern` looks further than the first line feed at or after
// where it starts (and, for \b, one character before): every item matches only characters other
// than a line feed, except a "\n" that ends the whole pattern. A search can then take the matches
// of a window's whole lines as final, without partial matching (which keeps the engine from its
// fast scans). Decided by a plain reading of the pattern that accepts only literals, ".", classes
// that are not negated and hold no control character, \d \w \b \B, escaped punctuation, plain and
// (?:…) groups, alternatives, quantifiers and the anchors ^ and $; anything else is not line-local.
bool IsLineLocal(std::string_view utf8Pattern) {
  const std::string_view p = utf8Pattern;
  auto plainEscape = [](char e) {
    return e == 'd' || e == 'w' || e == 'r' || e == 't' ||
           (e > 0x20 && e < 0x7F && !(e >= '0' && e <= '9') && !(e >= 'A' && e <= 'Z') &&
            !(e >= 'a' && e <= 'z'));
  };
  int depth = 0;
  std::size_t i = 0;
  while (i < p.size()) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c == '\\') {
      if (i + 1 >= p.size()) return false;
      const char e = p[i + 1];
      if (e == 'n') return i + 2 == p.size() && depth == 0;
      if (!plainEscape(e) && e != 'b' && e != 'B') return false;
      i += 2;
    } else if (c == '[') {
      ++i;
      if (i < p.size() && p[i] == '^') return false;
      if (i < p.size() && p[i] == ']') ++i;  // a "]" first is a member
      for (;;) {
        if (i >= p.size()) return false;
        const auto m = static_cast<unsigned char>(p[i]);
        if (m == ']') break;
        if (m == '\\') {
          if (i + 1 >= p.size() || !plainEscape(p[i + 1])) return false;
          i += 2;
        } else if (m == '[' && i + 1 < p.size() &&
                   (p[i + 1] == ':' || p[i + 1] == '.' || p[i + 1] == '=')) {
          return false;  // a POSIX class
        } else if (m < 0x20) {
          return false;
        } else {
          ++i;
        }
      }
      ++i;
    } else if (c == '(') {
      if (i + 1 < p.size() && (p[i + 1] == '*' || p[i + 1] == '?')) {
        if (p[i + 1] == '*' || i + 2 >= p.size() || p[i + 2] != ':') return false;
        i += 2;
      }
      ++depth;
      ++i;
    } else if (c == ')') {
      --depth;
      ++i;
    } else if (c < 0x20 && c != '\t') {
      return false;
    } else {
      ++i;
    }
  }
  return true;
}

// True when `utf8Pattern` may make the engine do far more than linear work where its own match
// limit does not see it: two or more repeats without a small maximum (".*.*X" on a long line
// takes hours, every step in loops the limit does not count), back references and recursion. Such a
// pattern is compiled with a callout before each of its items, so that every step, backtracking
// included, is counted against the search's work limit (which slows it down some ten times);
// any other pattern runs at full speed and each engine call is charged the text it covered.
// Decided by a plain reading of the pattern that may count too much (a quantifier in a comment,
// say), never too little.
bool NeedsCountedSteps(std::string_view utf8Pattern) {
  const std::string_view p = utf8Pattern;
  constexpr int kLargeRepeat = 100;  // a maximum above this counts as a repeat without one
  int repeats = 0;
  bool afterQuantifier = false;  // a "+" or "?" here makes the quantifier possessive or lazy
  auto skipTo = [&](std::size_t from, std::string_view end) {
    const std::size_t at = p.find(end, from);
    return at == std::string_view::npos ? p.size() : at + end.size();
  };
  std::size_t i = 0;
  while (i < p.size() && repeats < 2) {
    const char c = p[i];
    if (c == '\\') {
      afterQuantifier = false;
      if (i + 1 >= p.size()) break;
      const char e = p[i + 1];
      if ((e >= '1' && e <= '9') || e == 'g' || e == 'k') return true;  // a reference or a call
      if (e == 'Q') {
        i = skipTo(i + 2, "\\E");
        continue;
      }
      i += 2;
      if (i < p.size() && p[i] == '{' &&
          std::string_view("xopPN").find(e) != std::string_view::npos)
        i = skipTo(i, "}");
      continue;
    }
    if (c == '[') {
      afterQuantifier = false;
      ++i;
      if (i < p.size() && p[i] == '^') ++i;
      if (i < p.size() && p[i] == ']') ++i;
      while (i < p.size() && p[i] != ']') {
        if (p[i] == '\\') {
          i += 2;
        } else if (p[i] == '[' && i + 1 < p.size() && p[i + 1] == ':') {
          i = skipTo(i + 2, ":]");
        } else {
          ++i;
        }
      }
      ++i;
      continue;
    }
    if (c == '(') {
      afterQuantifier = false;
      const std::string_view rest = p.substr(i);
      if (rest.starts_with("(*") || rest.starts_with("(?#")) {
        i = skipTo(i, ")");
        continue;
      }
      if (rest.starts_with("(?") && rest.size() > 2) {
        const char k = rest[2];
        const bool call =
            k == 'R' || k == '&' || (k >= '0' && k <= '9') ||
            ((k == '+' || k == '-') && rest.size() > 3 && rest[3] >= '0' && rest[3] <= '9') ||
            rest.starts_with("(?P>") || rest.starts_with("(?P=");
        if (call) return true;
      }
      ++i;
      continue;
    }
    if (c == '*' || c == '+') {
      if (!(afterQuantifier && c == '+')) ++repeats;
      afterQuantifier = !afterQuantifier;
      ++i;
      continue;
    }
    if (c == '?') {
      afterQuantifier = !afterQuantifier;
      ++i;
      continue;
    }
    if (c == '{') {
      // "{n}", "{n,}" or "{n,m}"; anything else is a literal brace.
      std::size_t j = i + 1;
      auto digits = [&] {
        const std::size_t from = j;
        long value = 0;
        while (j < p.size() && p[j] >= '0' && p[j] <= '9') {
          value = std::min<long>(value * 10 + (p[j] - '0'), 1'000'000);
          ++j;
        }
        return j > from ? value : -1;
      };
      const long least = digits();
      long most = least;
      if (least >= 0 && j < p.size() && p[j] == ',') {
        ++j;
        most = digits();
        if (most < 0) most = kLargeRepeat + 1;  // "{n,}"
      }
      if (least >= 0 && j < p.size() && p[j] == '}') {
        if (most > kLargeRepeat) ++repeats;
        afterQuantifier = true;
        i = j + 1;
        continue;
      }
    }
    afterQuantifier = false;
    ++i;
  }
  return repeats >= 2;
}

// The GBK bytes of the characters that every match of `utf8Pattern` starts with, when the pattern
// begins with plain characters and has no alternatives at its top level ("第" for the default
// patterns); "" otherwise. Only characters that the converter maps both ways, and that have one
// GBK code, are taken, so that the GBK bytes at a character boundary stand for exactly those
// characters.
Gbk LeadingLiteral(std::string_view utf8Pattern) {
  const std::string_view p = utf8Pattern;
  int depth = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\') {
      ++i;
    } else if (c == '[') {
      ++i;
      if (i < p.size() && p[i] == '^') ++i;
      if (i < p.size() && p[i] == ']') ++i;
      while (i < p.size() && p[i] != ']') i += p[i] == '\\' ? 2 : 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == '|' && depth == 0) {
      return {};
    }
  }
  constexpr std::string_view kSpecial = "\\[]().^$*+?{}|";
  std::size_t end = 0;
  std::size_t lastStart = 0;
  while (end < p.size() && kSpecial.find(p[end]) == std::string_view::npos &&
         static_cast<unsigned char>(p[end]) >= 0x20) {
    lastStart = end;
    ++end;
    while (end < p.size() && (static_cast<unsigned char>(p[end]) & 0xC0) == 0x80) ++end;
  }
  // A quantifier after the literal applies to its last character.
  if (end < p.size() && (p[end] == '*' || p[end] == '+' || p[end] == '?' || p[end] == '{')) {
    end = lastStart;
  }
  const std::string_view literal = p.substr(0, end);
  Gbk gbk = Utf8ToGbk(literal);
  for (const unsigned char b : literal) {
    if (b >= 0xF4) return {};  // the escapes U+10FF00.. and anything near them
  }
  // The euro sign has two GBK codes (0x80 and A2 E3): the bytes of one would miss the other.
  if (literal.find("\xE2\x82\xAC") != std::string_view::npos) return {};
  if (GbkToUtf8(gbk) != literal) return {};
  return gbk;
}

// Searching the part [begin, end) of a text (both character boundaries) as a whole subject,
// window by window.
class PartSearch {
 public:
  PartSearch(std::string_view text, std::size_t begin, std::size_t end, std::size_t lookbehind,
             int groupCount, bool lineLocal, std::string_view literal, std::size_t windowBytes,
             bool whole)
      : text_(text),
        bytes_(reinterpret_cast<const unsigned char*>(text.data())),
        begin_(begin),
        end_(end),
        lookbehind_(lookbehind),
        groups_(static_cast<std::size_t>(groupCount) + 1),
        lineLocal_(lineLocal),
        literal_(literal),
        windowBytes_(windowBytes),
        whole_(whole) {}

  [[nodiscard]] std::size_t begin() const noexcept { return begin_; }
  [[nodiscard]] std::size_t end() const noexcept { return end_; }

  // The first place at or after `from` where a window or a piece may end: the offset of a line
  // feed that does not follow another one, so that a window never ends with a line end (where "$"
  // and "\Z" would match before it) and the next one starts on a character. The part's end when
  // there is none.
  [[nodiscard]] std::size_t CutAfter(std::size_t from) const noexcept {
    if (whole_) return end_;
    for (std::size_t at = std::max(from, begin_ + 1); at < end_; ++at) {
      const void* lf = std::memchr(text_.data() + at, '\n', end_ - at);
      if (lf == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data());
      if (bytes_[at - 1] != '\n') return at;
    }
    return end_;
  }

  // Searches on from `state` and adds to `out` the matches that start before `stop` (a cut, or
  // beyond the part's end), until the search reaches `stop` or done(hit) asks to end.
  //
  // Within a window that is not the part's last, an attempt that reaches the window's end could
  // come out otherwise with more text. For a line-local pattern the attempts that start before the
  // window's last line cannot reach it: their matches are final, and the last line is searched
  // again with the next window. Otherwise (and in a window without a line feed) PCRE2's hard
  // partial matching reports such an attempt, and the window is widened until it is decided.
  template <class Done>
  RegexStatus Run(Matcher& matcher, SearchText::Piece& window, SearchState state, std::size_t stop,
                  std::vector<Hit>& out, Done done) const {
    if (lineLocal_ && !literal_.empty() && !whole_ && !state.afterEmpty) {
      return RunFromLiterals(matcher, window, state.pos, stop, out, done);
    }
    Open(window, state.pos, stop);
    std::size_t s = window.Utf8Offset(state.pos - window.begin());
    bool afterEmpty = state.afterEmpty;
    auto moveTo = [&](std::size_t next) {
      Open(window, next, stop);
      s = window.Utf8Offset(next - window.begin());
      afterEmpty = false;
    };
    for (;;) {
      if (matcher.Stopped()) return matcher.StopStatus();
      const std::string& subject = window.utf8();
      const bool last = window.end() == end_;
      bool partial = !last;
      // Matches that start here or later are left to the next window.
      std::size_t leave = end_ + 1;
      if (!last && lineLocal_) {
        const std::size_t lastLine = LastLineStart(window);
        if (lastLine > window.begin() + window.GbkOffset(s)) {
          partial = false;
          leave = lastLine;
        }
      }
      std::uint32_t options = PCRE2_NO_UTF_CHECK;
      if (window.begin() > begin_) options |= PCRE2_NOTBOL;
      if (partial) options |= PCRE2_PARTIAL_HARD;
      if (afterEmpty) options |= PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
      const int rc = matcher.Match(subject, s, options);
      // A call that found nothing may have read to the window's end.
      const std::size_t reached =
          rc >= 0 ? std::max<std::size_t>(matcher.ovector()[1], s) : subject.size();
      if (!matcher.Charge(reached - s)) return matcher.StopStatus();
      if (rc == PCRE2_ERROR_PARTIAL) {
        // The attempt at hand needs text beyond the window: widen it (doubling) and search again
        // from the same place.
        Widen(window);
        continue;
      }
      if (rc == PCRE2_ERROR_NOMATCH) {
        if (afterEmpty) {
          // No non-empty match where the last empty one was: go on one character later.
          if (s >= subject.size()) {
            if (last) return RegexStatus::Ok;
            Widen(window);  // (an empty match at a window's end is not final: never here)
            continue;
          }
          afterEmpty = false;
          ++s;
          while (s < subject.size() && (static_cast<unsigned char>(subject[s]) & 0xC0) == 0x80) {
            ++s;
          }
          if (window.begin() + window.GbkOffset(s) >= stop) return RegexStatus::Ok;
          continue;
        }
        // No match starts before the window's end (or its last line).
        const std::size_t next = std::min(window.end(), leave);
        if (last || next >= stop) return RegexStatus::Ok;
        moveTo(next);
        continue;
      }
      if (rc < 0) return matcher.ErrorStatus(rc);
      Hit hit = Translate(matcher.ovector(), window);
      if (hit.start >= leave) {
        if (leave >= stop) return RegexStatus::Ok;
        moveTo(leave);
        continue;
      }
      if (hit.start >= stop) return RegexStatus::Ok;  // the next piece's
      const PCRE2_SIZE* ovector = matcher.ovector();
      const PCRE2_SIZE matchStart = ovector[0];
      const PCRE2_SIZE matchEnd = ovector[1];
      if (matchEnd > matchStart) {
        s = matchEnd;
      } else if (matchEnd == matchStart) {
        // An empty match is retried at the same place for a non-empty one (as Perl does).
        s = matchEnd;
        afterEmpty = true;
      } else {
        // "\K" in a lookahead can end a match before its start: go on after the start.
        s = matchStart + 1;
        while (s < subject.size() && (static_cast<unsigned char>(subject[s]) & 0xC0) == 0x80) ++s;
      }
      hit.next = {window.begin() + window.GbkOffset(s), afterEmpty};
      out.push_back(std::move(hit));
      if (done(out.back())) return RegexStatus::Ok;
      if (!afterEmpty && out.back().next.pos >= stop) return RegexStatus::Ok;
    }
  }

 private:
  // Run for a line-local pattern whose matches all start with `literal_`: the text is not
  // converted at all except around each character-aligned occurrence of the literal, where the
  // pattern is tried anchored. Such an attempt reads no further than the end of its line, so a
  // window of that line decides it.
  template <class Done>
  RegexStatus RunFromLiterals(Matcher& matcher, SearchText::Piece& window, std::size_t pos,
                              std::size_t stop, std::vector<Hit>& out, Done done) const {
    // Character boundaries from a known one: the part's start or a lone byte before `pos` (which
    // may be the part's end).
    std::size_t base = pos;
    while (base > begin_ && (base >= end_ || !IsLoneByte(bytes_[base]))) --base;
    BoundaryCursor boundaries(text_.substr(base, end_ - base));
    const auto first = static_cast<unsigned char>(literal_[0]);
    const auto second = literal_.size() > 1 ? static_cast<unsigned char>(literal_[1]) : 0;
    const std::size_t limit = std::min(stop, end_);
    std::size_t lineEnd = 0;  // the end of the line of the last attempt (its line feed or end_)
    bool lineKnown = false;
    for (;;) {
      if (matcher.Stopped()) return matcher.StopStatus();
      // The next occurrence of the literal at a character boundary.
      std::size_t at = pos;
      for (;;) {
        if (literal_.size() > 1) {
          at = FindBytePair(text_.substr(0, end_), at, first, second);
        } else {
          const void* hit = at < end_ ? std::memchr(text_.data() + at, first, end_ - at) : nullptr;
          at = hit == nullptr
                   ? std::string_view::npos
                   : static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
        }
        if (at == std::string_view::npos || at >= limit) return RegexStatus::Ok;
        if (text_.substr(at, literal_.size()) == literal_ &&
            boundaries.AdvanceTo(at - base) + base == at) {
          break;
        }
        ++at;
      }
      if (!lineKnown || at > lineEnd) {
        const void* lf = std::memchr(text_.data() + at, '\n', end_ - at);
        lineEnd = lf == nullptr
                      ? end_
                      : static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data());
        lineKnown = true;
      }
      // The attempt sees a few kilobytes first and more only while it reads to their end, so that
      // an attempt in a very long line costs what it reads, not the line.
      int rc = 0;
      const std::size_t lineTo = AttemptEnd(lineEnd);
      window.Assign(text_, ContextStart(at), CutBefore(at, kAttemptBytes, lineTo));
      for (;;) {
        const bool wholeLine = window.end() == lineTo;
        std::uint32_t options = PCRE2_NO_UTF_CHECK | PCRE2_ANCHORED;
        if (window.begin() > begin_) options |= PCRE2_NOTBOL;
        if (!wholeLine) options |= PCRE2_PARTIAL_HARD;
        const std::size_t start = window.Utf8Offset(at - window.begin());
        rc = matcher.Match(window.utf8(), start, options);
        // A failed attempt may have read its window to the end.
        const std::size_t reached =
            rc >= 0 ? std::max<std::size_t>(matcher.ovector()[1], start) : window.utf8().size();
        if (!matcher.Charge(reached - start)) return matcher.StopStatus();
        if (rc != PCRE2_ERROR_PARTIAL) break;
        // The attempt read to the window's end: twice as much of its line.
        window.Extend(CutBefore(window.end(), window.end() - window.begin(), lineTo));
      }
      if (rc == PCRE2_ERROR_NOMATCH) {
        pos = at + 1;
        continue;
      }
      if (rc < 0) return matcher.ErrorStatus(rc);
      Hit hit = Translate(matcher.ovector(), window);
      hit.next = {hit.end, false};
      out.push_back(std::move(hit));
      if (done(out.back())) return RegexStatus::Ok;
      pos = out.back().end;
      if (pos >= stop) return RegexStatus::Ok;
    }
  }

  // Where the window of an attempt in the line that ends at `lineEnd` (its line feed, or the
  // part's end) ends at most: at the first character after the line, so that the line feed is not
  // the window's last character ("$" would match before it). The window starts a character or more
  // before the attempt (ContextStart) and holds kAttemptBytes of its line at first, twice as much
  // each time the attempt reads to its end.
  [[nodiscard]] std::size_t AttemptEnd(std::size_t lineEnd) const noexcept {
    if (lineEnd + 1 >= end_) return end_;
    return std::min(end_, lineEnd + 1 + static_cast<std::size_t>(CharSize(text_, lineEnd + 1)));
  }
  // The first character boundary `bytes` or more after `from` (a boundary), `to` at the latest.
  [[nodiscard]] std::size_t CutBefore(std::size_t from, std::size_t bytes,
                                      std::size_t to) const noexcept {
    if (to - from <= bytes) return to;
    std::size_t cut = from;
    while (cut < from + bytes) cut += static_cast<std::size_t>(CharSize(text_, cut));
    return std::min(cut, to);
  }

  // Where a window for an attempt at `at` starts: at the part's start, or on a lone byte (which
  // starts a character) far enough back for what the pattern may look at before a position: for a
  // line-local pattern the one character that \b and \B look at, if it has them; else its longest
  // lookbehind and one more; at four bytes a character at most.
  [[nodiscard]] std::size_t ContextStart(std::size_t at) const noexcept {
    const std::size_t characters = lineLocal_ ? lookbehind_ : lookbehind_ + 1;
    if (characters == 0) return at;
    std::size_t from = at;
    while (from > begin_) {
      --from;
      while (from > begin_ && !IsLoneByte(bytes_[from])) --from;
      if (characters == 1 || at - from >= 4 * characters) break;
    }
    return from;
  }

  // Opens a window at `at` (a code point boundary before `stop`): it starts early enough for the
  // pattern's lookbehind (on a lone byte, or at the part's start) and ends at a cut, at `stop` at
  // the latest unless that lies beyond the part.
  void Open(SearchText::Piece& window, std::size_t at, std::size_t stop) const {
    if (whole_) {
      window.Assign(text_, begin_, end_);
      return;
    }
    const std::size_t from = ContextStart(at);
    std::size_t to = CutAfter(at + windowBytes_);
    if (stop > at && stop < to) to = stop;
    window.Assign(text_, from, to);
  }

  void Widen(SearchText::Piece& window) const {
    const std::size_t size = window.end() - window.begin();
    window.Extend(CutAfter(window.end() + std::max(windowBytes_, size)));
  }

  // Where the window's last line starts: after its last line feed (its start when it has none).
  [[nodiscard]] std::size_t LastLineStart(const SearchText::Piece& window) const noexcept {
    const void* lf = ::memrchr(text_.data() + window.begin(), '\n', window.end() - window.begin());
    if (lf == nullptr) return window.begin();
    return static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) + 1;
  }

  // The match in the ovector as GBK positions; its group ends are translated in increasing order.
  Hit Translate(const PCRE2_SIZE* ovector, const SearchText::Piece& window) const {
    std::vector<std::pair<PCRE2_SIZE, std::size_t>> ends;
    ends.reserve(2 * groups_);
    for (std::size_t i = 0; i < 2 * groups_; ++i) {
      if (ovector[i] != PCRE2_UNSET) ends.emplace_back(ovector[i], i);
    }
    std::sort(ends.begin(), ends.end());
    std::vector<std::size_t> offsets(2 * groups_, 0);
    for (const auto& [offset, i] : ends) offsets[i] = window.begin() + window.GbkOffset(offset);
    Hit hit;
    hit.match.groups.resize(groups_);
    for (std::size_t i = 0; i < groups_; ++i) {
      const PCRE2_SIZE from = ovector[2 * i];
      const PCRE2_SIZE to = ovector[2 * i + 1];
      if (from == PCRE2_UNSET || to < from) continue;
      hit.match.groups[i] = {static_cast<int>(offsets[2 * i]) + 1,
                             static_cast<int>(offsets[2 * i + 1] - offsets[2 * i])};
    }
    hit.start = offsets[0];
    hit.end = offsets[1];
    return hit;
  }

  std::string_view text_;
  const unsigned char* bytes_;
  std::size_t begin_;
  std::size_t end_;
  std::size_t lookbehind_;
  std::size_t groups_;
  bool lineLocal_;
  std::string_view literal_;
  std::size_t windowBytes_;
  bool whole_;
};

// The code point boundary of the text at or after (`forward`) or at or before `offset`.
std::size_t SnapToCharacter(std::string_view text, std::size_t offset, bool forward) {
  if (offset == 0 || offset >= text.size()) return std::min(offset, text.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (IsLoneByte(bytes[offset - 1]) || IsLoneByte(bytes[offset])) return offset;
  std::size_t from = offset;
  while (from > 0 && !IsLoneByte(bytes[from - 1])) --from;
  std::size_t to = offset;
  while (to < text.size() && !IsLoneByte(bytes[to])) ++to;
  SearchText::Piece piece;
  piece.Assign(text, from, to);
  std::size_t u = piece.Utf8Offset(offset - from);
  if (!forward && piece.GbkOffset(u) > offset - from) {
    do {
      --u;
    } while (u > 0 && (static_cast<unsigned char>(piece.utf8()[u]) & 0xC0) == 0x80);
  }
  return from + piece.GbkOffset(u);
}

// The first hit of `hits` with the same start and end as `hit`, or npos.
std::size_t FindSameHit(const std::vector<Hit>& hits, const Hit& hit) {
  auto it = std::lower_bound(hits.begin(), hits.end(), hit.start,
                             [](const Hit& h, std::size_t start) { return h.start < start; });
  for (; it != hits.end() && it->start == hit.start; ++it) {
    if (it->end == hit.end) return static_cast<std::size_t>(it - hits.begin());
  }
  return std::string_view::npos;
}

}  // namespace

Regex::Regex(std::string_view gbkPattern, std::uint32_t matchLimit)
    : impl_(std::make_unique<Impl>()) {
  impl_->matchLimit = matchLimit;
  const std::string pattern = GbkToUtf8(gbkPattern);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  // Only LF ends a line, whatever the library was built with: a heading's "(.*?)\n" keeps the CR
  // of a CR LF line end, and "." stops at LF alone.
  pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
  if (compileContext != nullptr) pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
  impl_->counted = NeedsCountedSteps(pattern);
  const std::uint32_t options = PCRE2_UTF | (impl_->counted ? PCRE2_AUTO_CALLOUT : 0);
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                              &errorCode, &errorOffset, compileContext);
  if (impl_->code != nullptr) {
    impl_->anchored =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      options | PCRE2_ANCHORED, &errorCode, &errorOffset, compileContext);
  }
  if (compileContext != nullptr) pcre2_compile_context_free(compileContext);
  if (impl_->code == nullptr) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    impl_->error.assign(reinterpret_cast<const char*>(buffer),
                        n > 0 ? static_cast<std::size_t>(n) : 0);
    impl_->error += " at offset " + std::to_string(errorOffset);
    impl_->errorCode = errorCode;
    impl_->errorOffset = errorOffset;
    return;
  }
  // Without JIT (not built in, or out of executable memory) the interpreter runs the same pattern.
  impl_->jit = pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD) == 0;
  if (impl_->anchored != nullptr) {
    // Without JIT for it, the pattern's own code runs anchored attempts as well as the twin would.
    if (pcre2_jit_compile(impl_->anchored, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD) != 0) {
      pcre2_code_free(impl_->anchored);
      impl_->anchored = nullptr;
    }
  }
  uint32_t captures = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  impl_->groupCount = static_cast<int>(captures);
  uint32_t lookbehind = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_MAXLOOKBEHIND, &lookbehind);
  impl_->lookbehind = lookbehind;
  impl_->lineLocal = IsLineLocal(pattern);
  impl_->literal = LeadingLiteral(pattern);
}

std::uint64_t Regex::DefaultWorkLimit(std::size_t bytes) noexcept {
  return kBaseWork + kWorkPerByte * static_cast<std::uint64_t>(bytes);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::ok() const noexcept { return impl_ && impl_->code != nullptr; }

const std::string& Regex::error() const noexcept {
  static const std::string kMoved = "no pattern";
  return impl_ ? impl_->error : kMoved;
}

int Regex::GroupCount() const noexcept { return impl_ ? impl_->groupCount : 0; }

int Regex::errorCode() const noexcept { return impl_ ? impl_->errorCode : 0; }

std::size_t Regex::errorOffset() const noexcept { return impl_ ? impl_->errorOffset : 0; }

RegexSearch Regex::FindFrom(const SearchText& text, RegexResume& resume, std::size_t stop,
                            std::size_t maxMatches) const {
  RegexSearch result;
  const std::string_view gbk = text.gbk();
  if (!ok()) {
    result.status = RegexStatus::BadPattern;
    resume = {gbk.size() + 1, false};
    return result;
  }
  if (resume.offset > gbk.size() || stop <= resume.offset || maxMatches == 0) return result;
  const Gbk literal = impl_->lineLocal ? impl_->literal : Gbk();
  const PartSearch search(gbk, 0, gbk.size(), impl_->lookbehind, impl_->groupCount,
                          impl_->lineLocal, literal, kDefaultWindowBytes, false);
  const SearchState from{SnapToCharacter(gbk, resume.offset, true), resume.afterEmpty};
  // A stop is moved to where a window may end (before the next line feed), so that the search
  // stops where the pieces of FindAll do; the search of the whole text goes past its end (to
  // gbk.size() + 1) to see an empty match there.
  std::size_t until = stop >= gbk.size() ? gbk.size() : search.CutAfter(stop);
  if (until >= gbk.size()) until = gbk.size() + 1;
  // Each call may do the work of a search of the bytes it covers.
  WorkBudget budget(DefaultWorkLimit(std::min(until, gbk.size()) - std::min(from.pos, gbk.size())),
                    nullptr);
  Matcher matcher(impl_->code, impl_->anchored, impl_->jit, impl_->matchLimit, budget);
  if (!matcher.ok()) {
    result.status = RegexStatus::Failed;
    return result;
  }
  SearchText::Piece window;
  std::vector<Hit> hits;
  result.status = search.Run(matcher, window, from, until, hits,
                             [&](const Hit&) { return hits.size() >= maxMatches; });
  if (result.status != RegexStatus::Ok) return result;
  // Where the search goes on: after the last match when the count ended it or the match runs to
  // `stop` or beyond, else at `stop`, which the search reached.
  if (!hits.empty() && (hits.size() >= maxMatches || hits.back().next.pos >= until)) {
    resume = {hits.back().next.pos, hits.back().next.afterEmpty};
  } else {
    resume = {until, false};
  }
  result.matches.reserve(hits.size());
  for (Hit& hit : hits) result.matches.push_back(std::move(hit.match));
  return result;
}

RegexSearch Regex::FindAll(std::string_view text) const {
  const SearchText searchText(text);
  return FindAll(searchText);
}

RegexSearch Regex::FindAll(const SearchText& text, std::size_t begin, std::size_t length,
                           const SearchPlan& plan) const {
  return std::move(FindAllInParts(text, {{begin, length}}, plan).front());
}

std::vector<RegexSearch> Regex::FindAllInParts(const SearchText& text,
                                               const std::vector<SearchPart>& parts,
                                               const SearchPlan& plan) const {
  std::vector<RegexSearch> results(parts.size());
  if (!ok()) {
    for (RegexSearch& result : results) result.status = RegexStatus::BadPattern;
    return results;
  }
  const std::string_view gbk = text.gbk();
  const unsigned threads =
      plan.threads != 0 ? plan.threads : std::min(UsableThreadCount(), kMaxThreads);
  const std::size_t windowBytes = plan.windowBytes != 0 ? plan.windowBytes : kDefaultWindowBytes;

  std::vector<PartSearch> searches;
  searches.reserve(parts.size());
  const Gbk literal = impl_->lineLocal ? impl_->literal : Gbk();
  std::size_t total = 0;
  for (const SearchPart& part : parts) {
    const std::size_t begin = SnapToCharacter(gbk, std::min(part.begin, gbk.size()), true);
    const std::size_t end = part.length >= gbk.size() - std::min(part.begin, gbk.size())
                                ? gbk.size()
                                : SnapToCharacter(gbk, part.begin + part.length, false);
    searches.emplace_back(gbk, begin, std::max(begin, end), impl_->lookbehind, impl_->groupCount,
                          impl_->lineLocal, literal, windowBytes, plan.whole);
    total += searches.back().end() - begin;
  }
  const std::size_t pieceBytes =
      plan.pieceBytes != 0 ? plan.pieceBytes
                           : std::max(kMinPieceBytes, total / (threads * kPiecesPerThread));

  // Each part in pieces, cut before line feeds; a piece's search stops at the next piece's start
  // (the last one's goes on to the part's end, where an empty match may still stand).
  struct PieceTask {
    std::size_t part;
    std::size_t begin;
    std::size_t stop;
  };
  std::vector<PieceTask> tasks;
  std::vector<std::size_t> firstTask(parts.size() + 1, 0);
  for (std::size_t p = 0; p < searches.size(); ++p) {
    const PartSearch& search = searches[p];
    firstTask[p] = tasks.size();
    std::size_t at = search.begin();
    while (!plan.whole) {
      const std::size_t cut = search.CutAfter(at + pieceBytes);
      if (cut >= search.end()) break;
      tasks.push_back({p, at, cut});
      at = cut;
    }
    tasks.push_back({p, at, search.end() + 1});
  }
  firstTask[parts.size()] = tasks.size();

  WorkBudget budget(plan.workLimit != 0 ? plan.workLimit : DefaultWorkLimit(total), plan.cancel);
  std::vector<PieceResult> pieces(tasks.size());
  const unsigned used = static_cast<unsigned>(std::min<std::size_t>(threads, tasks.size()));
  std::vector<std::unique_ptr<Matcher>> matchers(used);
  std::vector<SearchText::Piece> windows(used);
  ParallelFor(tasks.size(), used, [&](std::size_t i, unsigned t) {
    if (budget.Stopped()) {
      pieces[i].status = budget.StopStatus();
      return;
    }
    if (!matchers[t]) {
      matchers[t] = std::make_unique<Matcher>(impl_->code, impl_->anchored, impl_->jit,
                                              impl_->matchLimit, budget);
    }
    if (!matchers[t]->ok()) {
      pieces[i].status = RegexStatus::Failed;
      return;
    }
    const PieceTask& task = tasks[i];
    pieces[i].status =
        searches[task.part].Run(*matchers[t], windows[t], {task.begin, false}, task.stop,
                                pieces[i].hits, [](const Hit&) { return false; });
  });

  // The pieces of each part in turn. A piece's hits continue the part's matches when the search
  // reaches its start (no match of the pieces before runs over it); otherwise the search goes on
  // from the end of that match until it finds a match of a later piece again.
  for (std::size_t p = 0; p < parts.size(); ++p) {
    RegexSearch& result = results[p];
    const PartSearch& search = searches[p];
    std::vector<Hit> merged;
    SearchState at{search.begin(), false};
    std::size_t task = firstTask[p];
    std::size_t skip = 0;  // hits of `task` already taken
    for (std::size_t t = firstTask[p]; t < firstTask[p + 1]; ++t) {
      if (pieces[t].status != RegexStatus::Ok) result.status = pieces[t].status;
    }
    while (result.status == RegexStatus::Ok && task < firstTask[p + 1]) {
      const std::vector<Hit>& hits = pieces[task].hits;
      const bool reached =
          skip > 0 || at.pos < tasks[task].begin || (at.pos == tasks[task].begin && !at.afterEmpty);
      if (reached) {
        for (std::size_t k = skip; k < hits.size(); ++k) merged.push_back(hits[k]);
        if (!merged.empty()) at = merged.back().next;
        ++task;
        skip = 0;
        continue;
      }
      std::size_t syncTask = firstTask[p + 1];
      std::size_t syncHit = 0;
      if (!matchers[0]) {
        matchers[0] = std::make_unique<Matcher>(impl_->code, impl_->anchored, impl_->jit,
                                                impl_->matchLimit, budget);
      }
      result.status =
          search.Run(*matchers[0], windows[0], at, search.end() + 1, merged, [&](const Hit& hit) {
            std::size_t j = task;
            while (j + 1 < firstTask[p + 1] && hit.start >= tasks[j + 1].begin) ++j;
            const std::size_t k = FindSameHit(pieces[j].hits, hit);
            if (k == std::string_view::npos) return false;
            syncTask = j;
            syncHit = k + 1;
            return true;
          });
      task = syncTask;
      skip = syncHit;
    }
    if (result.status != RegexStatus::Ok) continue;
    result.matches.reserve(merged.size());
    for (Hit& hit : merged) result.matches.push_back(std::move(hit.match));
  }
  return results;
}

}  // namespace mz
