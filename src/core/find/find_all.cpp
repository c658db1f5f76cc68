#include "core/find/find_all.h"

#include <algorithm>
#include <cstring>

#include "core/find/find_texts.h"
#include "core/find/page_finder.h"
#include "core/text/encoding.h"
#include "core/text/html_text.h"

namespace mz {
namespace {

// A context looks this far back for a place where the characters can be walked from; in a text
// without one there is no context before.
constexpr std::size_t kContextLookBack = 64 * 1024;

// A byte 0x81..0xFE is a lead or a trail byte; a digit may be inside a four-byte form; every other
// byte is the last byte of a character (a character of its own, or a trail byte 0x40..0x80).
bool IsHigh(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool EndsCharacter(unsigned char b) { return !IsHigh(b) && !(b >= 0x30 && b <= 0x39); }

// `text` with every control character as a space.
Gbk Printable(std::string_view text) {
  Gbk out(text);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return out;
}

}  // namespace

FindAllResult FindAllInNovel(std::string_view novelText, const PageTable& contents,
                             const PageStore& store, std::string_view mode, const FindQuery& query,
                             const TakeFoundHits& take, std::stop_token stop) {
  FindAllResult result;
  FindSearch search(novelText, query);
  if (!search.ok()) {
    result.status = FindAllStatus::Refused;
    result.message = search.error();
    return result;
  }
  const PageFinder pages(novelText, contents, store, mode);
  std::vector<FoundHit> batch;
  result.status = search.EveryHit(
      [&](std::span<const FindHit> hits) {
        batch.clear();
        for (const FindHit& hit : hits) {
          batch.push_back({hit.position, hit.length, pages.ItemAt(hit.position)});
        }
        result.count += batch.size();
        take(batch);
      },
      stop);
  if (result.status == FindAllStatus::Stopped) result.message = search.error();
  if (result.status == FindAllStatus::Done && result.count == 0) {
    result.message = find_texts::FindEnded();
  }
  return result;
}

void AddToGroups(std::vector<FoundGroup>& groups, std::span<const FoundHit> hits,
                 std::size_t firstIndex) {
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (groups.empty() || groups.back().item != hits[i].item) {
      groups.push_back({hits[i].item, firstIndex + i, 0});
    }
    ++groups.back().count;
  }
}

HitContext MakeHitContext(std::string_view novelText, int position, int length,
                          ConversionMode conversion) {
  HitContext context;
  if (position < 1 || static_cast<std::size_t>(position - 1) >= novelText.size() || length < 0) {
    return context;
  }
  const auto begin = static_cast<std::size_t>(position - 1);
  const std::size_t end = std::min(novelText.size(), begin + static_cast<std::size_t>(length));
  const auto* bytes = reinterpret_cast<const unsigned char*>(novelText.data());

  // Before: the last characters of the hit's line. Mostly the hit stands in a run of bytes
  // 0x81..0xFE (Chinese text) that starts just after a byte that always ends a character: its
  // bytes pair up from there (an odd run ends in a lead byte without its trail), and the
  // characters before the hit are its last pairs.
  const std::size_t floor = begin > kContextLookBack ? begin - kContextLookBack : 0;
  const std::size_t pairs = 2 * static_cast<std::size_t>(kContextCharacters);
  std::size_t run = begin;
  while (run > floor && IsHigh(bytes[run - 1])) --run;
  if (begin - run >= pairs && (begin - run) % 2 == 0 &&
      (run == 0 || EndsCharacter(bytes[run - 1]))) {
    context.before = novelText.substr(begin - pairs, pairs);
  }
  // Otherwise they are walked from a place known to start a character: the line's start, the
  // text's start, or just after a byte that ends one far enough back for them all.
  constexpr std::size_t kReach = 4 * kContextCharacters;
  std::size_t from = begin;
  for (std::size_t i = begin; context.before.empty() && i > floor; --i) {
    const unsigned char b = bytes[i - 1];
    if (b == '\n') {
      from = i;
      break;
    }
    if (EndsCharacter(b)) {
      from = i;
      if (begin - i >= kReach) break;
    }
    if (i - 1 == 0) from = 0;
  }
  if (context.before.empty()) {
    // The starts of the last kContextCharacters characters, in a ring.
    std::size_t starts[kContextCharacters] = {};
    std::size_t seen = 0;
    for (std::size_t i = from; i < begin; i += static_cast<std::size_t>(CharSize(novelText, i))) {
      if (bytes[i] == '\n' || bytes[i] == '\r') {
        seen = 0;
        continue;
      }
      starts[seen++ % kContextCharacters] = i;
    }
    if (seen > 0) {
      const std::size_t first =
          seen > kContextCharacters ? starts[seen % kContextCharacters] : starts[0];
      context.before = Printable(novelText.substr(first, begin - first));
    }
  }

  // The hit, cut after kHitCharacters characters.
  std::size_t cut = begin;
  for (int n = 0; cut < end && n < kHitCharacters; ++n) {
    cut += static_cast<std::size_t>(CharSize(novelText, cut));
  }
  cut = std::min(cut, end);
  context.match = Printable(novelText.substr(begin, cut - begin));
  if (cut < end) context.match += Utf8ToGbk("…");

  // After: the characters up to the line end.
  std::size_t to = end;
  for (int n = 0; to < novelText.size() && n < kContextCharacters; ++n) {
    if (bytes[to] == '\r' || bytes[to] == '\n') break;
    to += static_cast<std::size_t>(CharSize(novelText, to));
  }
  to = std::min(to, novelText.size());
  context.after = Printable(novelText.substr(end, to - end));

  if (conversion != ConversionMode::None) {
    context.before = ConvertText(context.before, conversion);
    context.match = ConvertText(context.match, conversion);
    context.after = ConvertText(context.after, conversion);
  }
  return context;
}

Gbk HitContextHtml(const HitContext& context) {
  return EscapeHtmlText(context.before) + "<b>" + EscapeHtmlText(context.match) + "</b>" +
         EscapeHtmlText(context.after);
}

}  // namespace mz
