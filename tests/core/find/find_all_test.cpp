// Tests of the searches of a find (text and regular expression), the pages of hits and the list
// of every hit ("查找全部").
#include "core/find/find_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

#include "core/config/program_config.h"
#include "core/find/page_finder.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz {

// Failures show the three parts as text.
void PrintTo(const HitContext& c, std::ostream* os) {
  *os << "{" << GbkToUtf8(c.before) << " | " << GbkToUtf8(c.match) << " | " << GbkToUtf8(c.after)
      << "}";
}
void PrintTo(const FoundHit& h, std::ostream* os) {
  *os << "{" << h.position << ", " << h.length << ", item " << h.item << "}";
}
void PrintTo(const FoundGroup& g, std::ostream* os) {
  *os << "{item " << g.item << ", " << g.first << "+" << g.count << "}";
}

namespace {

using namespace mz::literals;

// The reader's default pagination settings in `mode`.
PaginationSettings Settings(const Gbk& mode, int pageSize = 10000) {
  PaginationSettings settings;
  settings.mode = mode;
  settings.volumePattern = DefaultVolumeExpr();
  settings.pagePattern = DefaultPageExpr();
  settings.pageSize = pageSize;
  return settings;
}

FindQuery Text(const char* utf8, bool matchCase = true) {
  return {Utf8ToGbk(utf8), matchCase, false};
}
FindQuery Pattern(const char* utf8, bool matchCase = true) {
  return {Utf8ToGbk(utf8), matchCase, true};
}

std::vector<FindHit> EveryHit(std::string_view text, const FindQuery& query) {
  std::vector<FindHit> all;
  FindSearch search(text, query);
  EXPECT_EQ(search.EveryHit([&](std::span<const FindHit> hits) {
    all.insert(all.end(), hits.begin(), hits.end());
  }),
            FindAllStatus::Done);
  return all;
}

std::vector<int> Positions(const std::vector<FindHit>& hits) {
  std::vector<int> out;
  for (const FindHit& hit : hits) out.push_back(hit.position);
  return out;
}

TEST(FindQuery, WhyAQueryCannotBeSearchedFor) {
  const struct {
    FindQuery query;
    const char* error;
  } cases[] = {
      {Text("第("), ""},
      {Pattern("第.章"), ""},
      {Pattern("第(", false), "正则表达式有误：缺少“)”（在表达式末尾）"},
      {Pattern("*a"), "正则表达式有误：量词前面没有可重复的内容（第 1 个字符处）"},
      // The place counts characters of the user's pattern, not the caseless option put before it.
      {Pattern("山海)", false), "正则表达式有误：多余的“)”（第 3 个字符处）"},
      {Pattern("[甲-乙]"), "正则表达式有误：“[]”中的范围无效（第 5 个字符处）"},
      {Pattern("(*UTF)a{3,1}", false), "正则表达式有误：“{}”中的数字顺序颠倒（第 12 个字符处）"},
      {Pattern("第\\k"), "正则表达式有误：语法错误（在表达式末尾）"},
      {Pattern("x*"), "正则表达式能匹配空内容，无法查找"},
      {Pattern("^"), "正则表达式能匹配空内容，无法查找"},
      {Text(""), "请输入待查找内容！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.query.text));
    EXPECT_EQ(GbkToUtf8(FindQueryError(c.query)), c.error);
  }
}

// A text with every kind of place a search can go wrong: 的 (B5 C4) inside 牡钠, letters in both
// cases, a character whose trail byte is "A" (81 41), four-byte forms, line ends.
const Gbk kText =
    "引子牡钠的\r\n第一章 山 aBc\r\n甲abc牡钠ABC\x81\x41"
    "bc\r\n第二章 海的的\x81\x30\x81\x30的\r\n"_gbk;

TEST(FindSearch, FirstLastAndEveryHit) {
  const struct {
    const char* name;
    FindQuery query;
    std::vector<int> every;  // positions, as a left-to-right scan finds them
    int length;
  } cases[] = {
      {"text", Text("的"), {9, 55, 57, 63}, 2},
      {"text folding ASCII only", Text("abc", false), {23, 30, 37}, 3},
      {"text matching case", Text("abc"), {30}, 3},
      {"a character with trail byte A is no letter",
       Text("\x81\x61"
            "bc",
            false),
       {},
       4},
      {"regular expression", Pattern("[的山]"), {9, 20, 55, 57, 63}, 2},
      {"regular expression ignoring case", Pattern("a[b]c", false), {23, 30, 37}, 3},
      {"regular expression across characters", Pattern("的+"), {9, 55, 63}, 2},
      {"regular expression over a line end", Pattern("c\\r\\n第"), {43}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FindHit> hits = EveryHit(kText, c.query);
    EXPECT_EQ(Positions(hits), c.every);
    FindSearch search(kText, c.query);
    ASSERT_TRUE(search.ok());
    // Walked down and up from each hit: the hits of the list in order, and back.
    std::vector<int> down;
    for (FindHit hit = search.First(1); hit.position != kNone;
         hit = search.First(hit.position + 1)) {
      down.push_back(hit.position);
    }
    std::vector<int> up;
    for (FindHit hit = search.Last(INT_MAX); hit.position != kNone;
         hit = search.Last(hit.position - 1)) {
      up.insert(up.begin(), hit.position);
    }
    // (Overlapping hits are walked too: 的的 holds two hits of 的+, the list one.)
    std::vector<int> walked = c.every;
    if (std::string_view(c.name) == "regular expression across characters")
      walked = {9, 55, 57, 63};
    EXPECT_EQ(down, walked);
    EXPECT_EQ(up, walked);
    if (!hits.empty()) {
      EXPECT_EQ(search.First(hits[0].position).length, c.length);
      EXPECT_EQ(search.Last(hits[0].position + 1).position, hits[0].position);
    }
  }
}

// A regular expression lists exactly the non-empty matches of one search of the whole text, on a
// text long enough for many steps of the search, and a text the hits of a left-to-right scan, in
// the pieces that threads search.
TEST(FindSearch, EveryHitOfALongText) {
  std::mt19937 rng(5);
  const std::vector<Gbk> words = {"第一章　山\r\n"_gbk, "的"_gbk, "牡钠"_gbk, "abc"_gbk, "ABC"_gbk,
                                  "\r\n"_gbk,           "　"_gbk, "x"_gbk,    "\x81\x41"};
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  Gbk text;
  while (text.size() < (3u << 20)) text += words[pick(rng)];
  for (const FindQuery& query : {Pattern("第(.)章"), Pattern("的|abc", false)}) {
    SCOPED_TRACE(GbkToUtf8(query.text));
    std::vector<int> expected;
    const Regex regex(query.matchCase ? query.text : "(?i)" + query.text);
    for (const RegexMatch& m : regex.FindAll(text).matches) expected.push_back(m.Position());
    EXPECT_EQ(Positions(EveryHit(text, query)), expected);
  }
  // The plain reference: every character walked from the start, a hit where the needle stands
  // (ASCII letters of single-byte characters folded), the next one looked for after it.
  for (const FindQuery& query : {Text("的"), Text("abc", false), Text("\r\n第")}) {
    SCOPED_TRACE(GbkToUtf8(query.text));
    std::vector<int> expected;
    const std::string_view needle = query.text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSize(text, i))) {
      if (i < next || text.size() - i < needle.size()) continue;
      bool equal = true;
      for (std::size_t k = 0; k < needle.size() && equal; ++k) {
        const char a = text[i + k];
        const char b = needle[k];
        equal =
            a == b || (!query.matchCase && IsCharBoundary(std::string_view(text).substr(i), k) &&
                       CharSize(text, i + k) == 1 && std::tolower(a) == std::tolower(b));
      }
      if (equal) {
        expected.push_back(static_cast<int>(i) + 1);
        next = i + needle.size();
      }
    }
    EXPECT_EQ(Positions(EveryHit(text, query)), expected);
  }
}

// The item that PageFinder gives for each byte is the one whose page (LocatePageText) holds it,
// in every pagination mode.
TEST(PageFinder, EveryByteBelongsToThePageThatHoldsIt) {
  const Gbk text =
      "引子\r\n第一卷 甲\r\n第一章 山\r\n一\r\n第二章 海\r\n二\r\n第二卷 乙\r\n第一章 山\r\n三"
      "\r\n"_gbk;
  for (const Gbk& mode : {ModeDirect(), ModeVolumes(), ModeBySize()}) {
    SCOPED_TRACE(GbkToUtf8(mode));
    const PaginationResult paginated = PaginateNovel(text, Settings(mode, 9));
    ASSERT_EQ(paginated.outcome, PaginationOutcome::Ok);
    const PageFinder pages(text, paginated.table, paginated.store, paginated.mode);
    for (int p = 0; p <= static_cast<int>(text.size()) + 1; ++p) {
      int holder = -1;
      for (int i = 1; i < paginated.table.Count(); ++i) {
        const TextSlice slice =
            LocatePageText(text, paginated.table, paginated.store, paginated.mode, i).slice;
        if (p >= 1 && static_cast<std::size_t>(p - 1) >= slice.offset &&
            static_cast<std::size_t>(p - 1) < slice.offset + slice.length) {
          holder = i;
        }
      }
      ASSERT_EQ(pages.ItemAt(p), holder) << "position " << p;
    }
  }
}

TEST(FindAllInNovel, ListsEveryHitWithItsPage) {
  const Gbk text =
      "引子的\r\n第一卷 甲\r\n第一章 山\r\n的的\r\n第二卷 乙\r\n第一章 山\r\n的\r\n"_gbk;
  const PaginationResult paginated = PaginateNovel(text, Settings(ModeVolumes()));
  ASSERT_EQ(paginated.outcome, PaginationOutcome::Ok);
  ASSERT_EQ(paginated.table.Count(), 6);
  // Items: 0 序, 1 its size page, 2 第一卷 甲, 3 第一章 山, 4 第二卷 乙, 5 第一章 山.
  std::vector<FoundHit> list;
  std::vector<FoundGroup> groups;
  const FindAllResult result =
      FindAllInNovel(text, paginated.table, paginated.store, paginated.mode, Text("的"),
                     [&](std::span<const FoundHit> hits) {
                       AddToGroups(groups, hits, list.size());
                       list.insert(list.end(), hits.begin(), hits.end());
                     });
  EXPECT_EQ(result.status, FindAllStatus::Done);
  EXPECT_EQ(result.count, 4u);
  EXPECT_EQ(result.message, "");
  const int first = Find(text, "的"_gbk);
  const int second = Find(text, "的的"_gbk);
  const int last = FindLast(text, "的"_gbk);
  EXPECT_EQ(list, (std::vector<FoundHit>{
                      {first, 2, 1}, {second, 2, 3}, {second + 2, 2, 3}, {last, 2, 5}}));
  EXPECT_EQ(groups, (std::vector<FoundGroup>{{1, 0, 1}, {3, 1, 2}, {5, 3, 1}}));

  const FindAllResult none = FindAllInNovel(text, paginated.table, paginated.store, paginated.mode,
                                            Text("无"), [](auto) {});
  EXPECT_EQ(none.status, FindAllStatus::Done);
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.message, "查找结束！"_gbk);
  const FindAllResult refused = FindAllInNovel(text, paginated.table, paginated.store,
                                               paginated.mode, Pattern("(的"), [](auto) {});
  EXPECT_EQ(refused.status, FindAllStatus::Refused);
  EXPECT_EQ(refused.message, FindQueryError(Pattern("(的")));
}

// A batch that goes on with the item of the last group adds to it.
TEST(FindAllInNovel, GroupsGoOnOverBatches) {
  std::vector<FoundGroup> groups;
  const FoundHit a[] = {{1, 1, 2}, {5, 1, 2}};
  const FoundHit b[] = {{9, 1, 2}, {20, 1, 4}, {30, 1, -1}};
  AddToGroups(groups, a, 0);
  AddToGroups(groups, b, 2);
  EXPECT_EQ(groups, (std::vector<FoundGroup>{{2, 0, 3}, {4, 3, 1}, {-1, 4, 1}}));
}

// A search stopped from the window hands over nothing after the batch it was stopped in.
TEST(FindAllInNovel, StopsWhenAsked) {
  Gbk text;
  while (text.size() < (20u << 20)) text += "的的的的的的的的的的的的\r\n"_gbk;
  const PaginationResult paginated = PaginateNovel(text, Settings(ModeBySize()));
  for (const FindQuery& query : {Text("的"), Pattern("的")}) {
    SCOPED_TRACE(query.regex ? "pattern" : "text");
    std::stop_source stop;
    std::size_t taken = 0;
    int batches = 0;
    const FindAllResult result = FindAllInNovel(
        text, paginated.table, paginated.store, paginated.mode, query,
        [&](std::span<const FoundHit> hits) {
          taken += hits.size();
          ++batches;
          stop.request_stop();
        },
        stop.get_token());
    EXPECT_EQ(result.status, FindAllStatus::Cancelled);
    EXPECT_EQ(result.count, taken);
    EXPECT_EQ(batches, 1);
  }
}

TEST(HitContext, TwentyCharactersAroundTheHitWithinItsLine) {
  const Gbk line = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸山海林"_gbk;  // 23 characters
  const Gbk text = "前一行\r\n"_gbk + line + "的"_gbk + line + "\r\n后一行"_gbk;
  const int hit = Find(text, "的"_gbk);
  const struct {
    const char* name;
    Gbk text;
    int position;
    int length;
    ConversionMode conversion;
    HitContext expected;
  } cases[] = {
      {"in the middle of a line",
       text,
       hit,
       2,
       ConversionMode::None,
       {"四五六七八九十甲乙丙丁戊己庚辛壬癸山海林"_gbk, "的"_gbk,
        "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸"_gbk}},
      {"at the start of a line",
       text,
       9,
       4,
       ConversionMode::None,
       {"", "一二"_gbk, "三四五六七八九十甲乙丙丁戊己庚辛壬癸山海"_gbk}},
      {"at the end of a line",
       text,
       static_cast<int>(text.size()) - 3,
       2,
       ConversionMode::None,
       {"后"_gbk, "一"_gbk, "行"_gbk}},
      {"a four-byte form counts as one character, a tab shows as a space",
       "a\tb\x81\x30\x81\x30"
       "c的d"_gbk,
       9,
       2,
       ConversionMode::None,
       {"a b\x81\x30\x81\x30"
        "c",
        "的"_gbk, "d"}},
      {"converted like the page",
       "这个国家的人"_gbk,
       9,
       2,
       ConversionMode::Traditional,
       {"這個國家"_gbk, "的"_gbk, "人"_gbk}},
      {"a hit over a line end", "甲\r\n乙"_gbk, 1, 6, ConversionMode::None, {"", "甲  乙"_gbk, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeHitContext(c.text, c.position, c.length, c.conversion), c.expected);
  }
  // A long hit is cut after 100 characters.
  Gbk longLine;
  for (int i = 0; i < 150; ++i) longLine += "山"_gbk;
  const HitContext cut = MakeHitContext(longLine, 1, static_cast<int>(longLine.size()));
  EXPECT_EQ(cut.match, longLine.substr(0, 200) + "…"_gbk);
  EXPECT_EQ(MakeHitContext(longLine, 0, 2), HitContext{});
  EXPECT_EQ(HitContextHtml({"<a>", "&", "b>"}), "&lt;a&gt;<b>&amp;</b>b&gt;");
}

// The context of a hit anywhere in a text of every kind of character is what a walk over the
// characters from the start gives: the last 20 characters of the hit's line before it, the first
// 20 after it.
TEST(HitContext, AgreesWithAWalkFromTheStart) {
  std::mt19937 rng(77);
  const std::vector<std::string> units = {"\xB5\xDA", "\xC9\xBD", "\xA3\xAC", "a",
                                          "1",        " ",        "\r\n",     "\x81\x30\x81\x30",
                                          "\x80",     "\x81\x41", "\xFF",     "\x81"};
  std::uniform_int_distribution<std::size_t> pick(0, units.size() - 1);
  // Mostly Chinese characters, so that long runs of them stand before many hits.
  std::uniform_int_distribution<int> chinese(0, 3);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    while (text.size() < 400) text += chinese(rng) != 0 ? units[pick(rng) % 3] : units[pick(rng)];
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSize(text, i))) {
      starts.push_back(i);
    }
    for (std::size_t k = 0; k + 1 < starts.size(); k += 7) {
      const std::size_t at = starts[k];
      const std::size_t size = starts[k + 1] - at;
      // The reference: characters of the line before and after, by the walk's starts.
      std::size_t first = k;
      while (first > 0 && k - first < kContextCharacters && text[starts[first - 1]] != '\n' &&
             text[starts[first - 1]] != '\r') {
        --first;
      }
      std::size_t last = k + 1;
      while (last < starts.size() && last - (k + 1) < kContextCharacters &&
             text[starts[last]] != '\n' && text[starts[last]] != '\r') {
        ++last;
      }
      const std::size_t afterEnd = last < starts.size() ? starts[last] : text.size();
      HitContext expected{text.substr(starts[first], at - starts[first]), text.substr(at, size),
                          text.substr(at + size, afterEnd - at - size)};
      for (Gbk* part : {&expected.before, &expected.match, &expected.after}) {
        std::replace_if(
            part->begin(), part->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; },
            ' ');
      }
      ASSERT_EQ(MakeHitContext(text, static_cast<int>(at) + 1, static_cast<int>(size)), expected)
          << "round " << round << " at " << at;
    }
  }
}

}  // namespace
}  // namespace mz
