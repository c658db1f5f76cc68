#pragma once
// What the find looks for in a novel, and the searches it runs: the first hit at or after a
// position, the last one at or before it, and every hit of the whole text.
//
// A query is a text (found character-aligned, core/text/gbk.h; ignoring case folds ASCII letters
// of single-byte characters only) or a regular expression (PCRE2 syntax, core/regex/regex.h, run
// through the same windowed search as pagination; ignoring case is PCRE2's caseless matching).
// Positions are 1-based GBK byte positions in the searched text, -1 for none; a hit is never
// empty: a regular expression's empty matches are passed over, and a pattern that matches the
// empty text is refused.
//
// Every hit lists the non-overlapping hits from the start of the text in order (as
// Regex::FindAll and a left-to-right scan give them). First and Last look from a position as
// "查找下一个" does: First(p) is the first hit that starts at or after p, Last(p) the last one that
// starts at or before p, overlapping ones included (for a text "aa" in "aaa": 1, then 2).

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

struct FindQuery {
  Gbk text;                // GBK; not empty
  bool matchCase = false;  // "区分大小写"
  bool regex = false;      // "正则表达式": `text` is a PCRE2 pattern
};

struct FindHit {
  int position = kNone;  // 1-based; -1: none
  int length = 0;        // GBK bytes, at least 1 for a hit
};

// Why `query` cannot be searched for, in the reader's words (GBK), for the window to show next to
// the box: for a pattern that does not compile the reason and where, e.g.
// "正则表达式有误：缺少“)”（在表达式末尾）", "正则表达式有误：量词前面没有可重复的内容（第 1
// 个字符处）"; "正则表达式能匹配空内容，无法查找" for one that matches the empty text; for an
// empty text "请输入待查找内容！". "" when it can be searched for. Compiling a pattern is cheap
// (well under a millisecond), so the window may ask at every key press.
[[nodiscard]] Gbk FindQueryError(const FindQuery& query);

// How a search through every hit ended.
enum class FindAllStatus {
  Done,       // every hit was handed over
  Cancelled,  // the stop token asked to stop: the hits handed over are the first ones
  Refused,    // the query cannot be searched for (FindQueryError): no hit
  Stopped,    // the pattern reached the regular expression's limits: the hits before are kept
};

// A query prepared for searching one text (not copied: it must outlive the search). Not for use
// by two threads at once.
class FindSearch {
 public:
  FindSearch(std::string_view text, FindQuery query);
  ~FindSearch();
  FindSearch(const FindSearch&) = delete;
  FindSearch& operator=(const FindSearch&) = delete;

  // False when the query cannot be searched for; `error()` says why (FindQueryError).
  [[nodiscard]] bool ok() const noexcept;
  [[nodiscard]] const Gbk& error() const noexcept;

  // The first hit that starts at or after `from` (below 1: 1); none when there is none or the
  // query is refused or stopped (then `stopped()` is true for the last reason).
  [[nodiscard]] FindHit First(int from);
  // The last hit that starts at or before `until`.
  [[nodiscard]] FindHit Last(int until);
  // True when the last First or Last ended at the regular expression's limits (error() then says
  // "正则表达式过于复杂，查找已停止").
  [[nodiscard]] bool stopped() const noexcept;

  // Every hit, in order, handed to `take` in batches as the search goes (the first within a few
  // milliseconds; a batch holds at most some tens of thousands); `stop` is looked at between
  // batches. Plain texts are searched in pieces on several threads, a batch at a time.
  using Take = std::function<void(std::span<const FindHit> hits)>;
  FindAllStatus EveryHit(const Take& take, std::stop_token stop = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mz
