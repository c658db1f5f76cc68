#pragma once
// Regular expressions over GBK texts: PCRE2 in UTF-8 mode (with JIT) on a UTF-8 copy of the text,
// positions mapped back to the GBK text.
//
// A pattern is a GBK text in PCRE2 syntax, for example the default page pattern
//   第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\n
// Characters are Unicode characters: a class accepts one double-byte character per repetition. A
// pattern that does not compile finds nothing; its error is kept. Every search has a match limit:
// a pattern that backtracks without end stops with RegexStatus::MatchLimit and no matches.
//
// Positions are 1-based GBK byte positions in the searched text, -1 for a group that took no part
// in the match; lengths are GBK byte counts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/gbk.h"

namespace mz {

// A GBK text prepared for searching: the text (not copied; it must outlive this object) and its
// UTF-8 form, which is valid UTF-8 (the converter escapes every undecodable byte), so searches skip
// PCRE2's validity check. Offsets are translated by walking both texts in step from the nearest
// known place: the conversion notes one every few kilobytes, and the walk goes on from the last
// translated offset, so translating offsets in increasing order is linear overall. The walk is
// shared state: one SearchText serves one thread at a time.
class SearchText {
 public:
  explicit SearchText(std::string_view gbk);

  [[nodiscard]] std::string_view gbk() const noexcept { return gbk_; }
  [[nodiscard]] const std::string& utf8() const noexcept { return utf8_; }

  // The 0-based GBK offset of the character that starts at 0-based UTF-8 offset `utf8Offset`
  // (the GBK length for the end of the text). REQUIRES: utf8Offset starts a code point or is the
  // end.
  [[nodiscard]] std::size_t GbkOffset(std::size_t utf8Offset) const noexcept;
  // The 0-based UTF-8 offset of the character that starts at 0-based GBK offset `gbkOffset`; an
  // offset inside a character gives that of the next character.
  [[nodiscard]] std::size_t Utf8Offset(std::size_t gbkOffset) const noexcept;

 private:
  friend class Regex;
  struct Checkpoint {
    std::size_t g;
    std::size_t u;
  };
  void Seek(bool byGbk, std::size_t target) const noexcept;
  template <bool kByGbk>
  void Walk(std::size_t target) const noexcept;
  [[nodiscard]] Checkpoint Cursor() const noexcept { return {g_, u_}; }
  void SetCursor(Checkpoint c) const noexcept {
    g_ = c.g;
    u_ = c.u;
  }

  std::string_view gbk_;
  std::string utf8_;
  // The walking cursor (a GBK offset and the UTF-8 offset of the same character) and the known
  // places, in increasing order.
  mutable std::size_t g_ = 0;
  mutable std::size_t u_ = 0;
  mutable std::vector<Checkpoint> checkpoints_;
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
  MatchLimit,  // the match limit was reached: no matches
  Failed,      // matching failed otherwise (out of memory): no matches
};

struct RegexSearch {
  RegexStatus status = RegexStatus::Ok;
  std::vector<RegexMatch> matches;  // all non-overlapping matches, in order
};

class Regex {
 public:
  // The default limit on backtracking steps of one match attempt (PCRE2's match limit).
  static constexpr std::uint32_t kDefaultMatchLimit = 10'000'000;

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
  // seen). Positions are 1-based in the whole text. Parts searched in increasing order cost one
  // walk over the text.
  [[nodiscard]] RegexSearch FindAll(const SearchText& text, std::size_t begin = 0,
                                    std::size_t length = std::string_view::npos) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mz
