#pragma once
// Regular expressions over GBK texts: PCRE2 in UTF-8 mode (with JIT) on the UTF-8 form of the
// text, converted window by window as a search goes (no copy of a whole novel), positions mapped
// back to the GBK text. Large texts are searched in pieces on several threads (std::thread; each
// search joins its threads before it returns), with the results of one search over the whole.
//
// A pattern is a GBK text in PCRE2 syntax, for example the default page pattern
//   第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\n
// Characters are Unicode characters: a class accepts one double-byte character per repetition. A
// pattern that does not compile finds nothing; its error is kept.
//
// Every search is bounded in work, so that no pattern on any text can hold the reader up: each call
// of the engine has a match limit, and the whole search (all its parts, pieces, windows and threads
// together) has a work limit counted in engine steps (every item of the pattern the engine passes,
// backtracking included), in proportion to the text searched. A pattern that needs more
// (".*.*X" on a long line) stops with RegexStatus::MatchLimit and no matches. A search can also be
// cancelled from another thread (SearchPlan::cancel): it stops within a fraction of a millisecond
// of engine work with RegexStatus::Cancelled.
//
// Positions are 1-based GBK byte positions in the searched text, -1 for a group that took no part
// in the match; lengths are GBK byte counts.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

// A GBK text prepared for searching (not copied; it must outlive this object). Searches convert
// it to UTF-8 piece by piece as they go and keep no UTF-8 copy of the whole text.
//
// utf8(), GbkOffset() and Utf8Offset() are about the UTF-8 form of the whole text, which is valid
// UTF-8 (the converter escapes every undecodable byte); the first call makes that copy and keeps
// it. Offsets are translated by walking both texts in step from the nearest known place (one every
// few kilobytes), going on from the last translated offset, so translating offsets in increasing
// order is linear overall. The copy and the walk are not guarded: one SearchText serves one thread
// at a time (a search running on several threads only reads the GBK text).
class SearchText {
 public:
  explicit SearchText(std::string_view gbk);
  ~SearchText();
  SearchText(const SearchText&) = delete;
  SearchText& operator=(const SearchText&) = delete;

  [[nodiscard]] std::string_view gbk() const noexcept { return gbk_; }
  [[nodiscard]] const std::string& utf8() const;

  // The 0-based GBK offset of the character that starts at 0-based UTF-8 offset `utf8Offset`
  // (the GBK length for the end of the text). REQUIRES: utf8Offset starts a code point or is the
  // end.
  [[nodiscard]] std::size_t GbkOffset(std::size_t utf8Offset) const;
  // The 0-based UTF-8 offset of the character that starts at 0-based GBK offset `gbkOffset`; an
  // offset inside a character gives that of the next character.
  [[nodiscard]] std::size_t Utf8Offset(std::size_t gbkOffset) const;

  // The UTF-8 form of a piece of a GBK text and the offset walk between the two; what searches
  // convert and translate with.
  class Piece;

 private:
  [[nodiscard]] Piece& Whole() const;

  std::string_view gbk_;
  mutable std::unique_ptr<Piece> whole_;
};

struct GroupSpan {
  int position = kNone;  // 1-based GBK position, -1 when the group is unset
  int length = 0;        // GBK bytes
};

struct RegexMatch {
  std::vector<GroupSpan> groups;  // [0] the whole match, then the capturing groups in order

  // The GBK text of group `group` within `text` (the text that was searched); "" when unset.
  [[nodiscard]] std::string_view Text(std::string_view text, std::size_t group = 0) const noexcept;
  [[nodiscard]] int Position() const noexcept {
    return groups.empty() ? kNone : groups[0].position;
  }
  [[nodiscard]] int Length() const noexcept { return groups.empty() ? 0 : groups[0].length; }
};

enum class RegexStatus {
  Ok,          // the matches found (possibly none)
  BadPattern,  // the pattern did not compile: no matches
  MatchLimit,  // the match limit of one engine call or the search's work limit was reached
  Cancelled,   // SearchPlan::cancel was set: no matches
  Failed,      // matching failed otherwise (out of memory): no matches
};

struct RegexSearch {
  RegexStatus status = RegexStatus::Ok;
  std::vector<RegexMatch> matches;  // all non-overlapping matches, in order
};

// A part of a searched text: 0-based GBK offset and byte length (npos: to the end).
struct SearchPart {
  std::size_t begin = 0;
  std::size_t length = std::string_view::npos;
};

// How a search cuts its text (the results never depend on it, unless it reaches its work limit).
// Zeros choose: the threads this process may use (8 at most), pieces large enough to keep them
// busy, and the default work limit. Texts below about a megabyte are searched on the calling
// thread.
struct SearchPlan {
  unsigned threads = 0;
  std::size_t pieceBytes = 0;   // GBK bytes of the text that one thread searches at a time
  std::size_t windowBytes = 0;  // GBK bytes converted to UTF-8 at a time within a piece
  // The plain way, for comparison: each part converted whole and searched in one go.
  bool whole = false;
  // When set (from any thread) while the search runs, the search stops: every part not finished
  // ends with RegexStatus::Cancelled. The flag must outlive the search; nullptr: no cancelling.
  const std::atomic<bool>* cancel = nullptr;
  // Engine steps the whole search may take; 0: Regex::DefaultWorkLimit of the bytes searched.
  std::uint64_t workLimit = 0;
};

// Where a search of a whole text goes on (FindFrom): a 0-based GBK offset, and whether an empty
// match ended there (the next match there must then not be empty).
struct RegexResume {
  std::size_t offset = 0;
  bool afterEmpty = false;
};

class Regex {
 public:
  // The default limit on backtracking steps of one match attempt (PCRE2's match limit).
  static constexpr std::uint32_t kDefaultMatchLimit = 10'000'000;
  // The default work limit of a search over `bytes` bytes of text, in engine steps: a fixed
  // allowance and some steps per byte, far above what any pattern that reads the text once takes
  // (a heading pattern takes less than one step per byte), and reached by a runaway pattern within
  // seconds.
  [[nodiscard]] static std::uint64_t DefaultWorkLimit(std::size_t bytes) noexcept;

  // Compiles `gbkPattern` (UTF-8 mode, JIT when available).
  explicit Regex(std::string_view gbkPattern, std::uint32_t matchLimit = kDefaultMatchLimit);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  [[nodiscard]] bool ok() const noexcept;
  // Why the pattern did not compile, UTF-8 ("missing closing parenthesis at offset 3", a byte
  // offset in the UTF-8 form of the pattern); "" when ok.
  [[nodiscard]] const std::string& error() const noexcept;
  // Number of capturing groups.
  [[nodiscard]] int GroupCount() const noexcept;

  // All matches in `text`. Positions are those of `text`.
  [[nodiscard]] RegexSearch FindAll(std::string_view text) const;

  // All matches in the part of `text` that starts at 0-based GBK offset `begin` and has `length`
  // bytes, searched as if it were the whole subject ("^" matches at its start, nothing before it is
  // seen). Positions are 1-based in the whole text. A part that starts or ends inside a character
  // starts at the next one or ends before it.
  //
  // The part is converted to UTF-8 window by window (a few hundred kilobytes at most are held at a
  // time, unless a match attempt needs more) and, when large, searched in pieces on several
  // threads. The matches are exactly those of one search over the part's whole UTF-8 form: a
  // window ends before a line feed and is widened while PCRE2 reports that the attempt at hand
  // needs more text (partial matching), a piece starts with enough text before it for the
  // pattern's lookbehind, and where a match runs over the start of the next piece the search goes
  // on from its end until it meets the next piece's matches again. The match limit applies to
  // each call of the engine, which covers the attempts from one match (or window start) on; the
  // work limit (plan.workLimit) to all calls of the search together.
  [[nodiscard]] RegexSearch FindAll(const SearchText& text, std::size_t begin = 0,
                                    std::size_t length = std::string_view::npos,
                                    const SearchPlan& plan = {}) const;

  // The matches of FindAll(text) from `resume` on, a few at a time: the search goes on at
  // resume.offset as the search of the whole text would after a match that ended there (the
  // pattern sees the text before it, for lookbehind and \b; "^" matches at the text's start only),
  // on the calling thread, window by window. It returns the matches that start before `stop` (a
  // 0-based GBK offset, moved on to the next line feed; npos: no stop), at most `maxMatches` of
  // them, and moves `resume` to where the search goes on after them (nothing is found, and `resume`
  // stays, when `stop` is not beyond it). Going on until resume.offset passes the text's end gives
  // exactly the matches of FindAll(text); with resume = {from, false} it finds the matches of a
  // search that starts at `from` (a character boundary; an offset inside a character starts at the
  // next one). Each call may do the work of a search of the bytes it covers (DefaultWorkLimit);
  // past it the call ends with MatchLimit.
  [[nodiscard]] RegexSearch FindFrom(const SearchText& text, RegexResume& resume,
                                     std::size_t stop = std::string_view::npos,
                                     std::size_t maxMatches = std::string_view::npos) const;

  // The compile error of a pattern that did not compile: PCRE2's error number (0 when ok) and the
  // offset in the UTF-8 form of the pattern where it was found.
  [[nodiscard]] int errorCode() const noexcept;
  [[nodiscard]] std::size_t errorOffset() const noexcept;

  // FindAll(text, part.begin, part.length) for each part, in order, with all pieces of all parts
  // shared out among the threads at once.
  [[nodiscard]] std::vector<RegexSearch> FindAllInParts(const SearchText& text,
                                                        const std::vector<SearchPart>& parts,
                                                        const SearchPlan& plan = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mz
