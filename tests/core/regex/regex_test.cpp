#include "core/regex/regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/config/program_config.h"
#include "core/support/corpus.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

struct Hit {
  int position;
  int length;
  std::string text;  // UTF-8
  friend bool operator==(const Hit&, const Hit&) = default;
  friend void PrintTo(const Hit& h, std::ostream* os) {
    *os << "{" << h.position << ", " << h.length << ", \"" << h.text << "\"}";
  }
};

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::vector<Hit> Hits(const RegexSearch& search, std::string_view text, std::size_t group = 0) {
  std::vector<Hit> hits;
  for (const RegexMatch& m : search.matches) {
    hits.push_back(
        {m.groups[group].position, m.groups[group].length, GbkToUtf8(m.Text(text, group))});
  }
  return hits;
}

TEST(Regex, DefaultPagePatternGivesGbkPositionsAndGroups) {
  const Gbk text = "序言\r\n第一章　山\r\n正文\r\n第12章 海\r\n"_gbk;
  const Regex regex(DefaultPageExpr());
  ASSERT_TRUE(regex.ok()) << regex.error();
  EXPECT_EQ(regex.GroupCount(), 2);
  const RegexSearch search = regex.FindAll(text);
  ASSERT_EQ(search.status, RegexStatus::Ok);
  // "(.*?)\n" keeps the CR of a CR LF line end.
  EXPECT_EQ(Hits(search, text),
            (std::vector<Hit>{{7, 12, "第一章　山\r\n"}, {25, 11, "第12章 海\r\n"}}));
  EXPECT_EQ(Hits(search, text, 1), (std::vector<Hit>{{9, 2, "一"}, {27, 2, "12"}}));
  EXPECT_EQ(Hits(search, text, 2), (std::vector<Hit>{{15, 3, "山\r"}, {32, 3, "海\r"}}));
}

TEST(Regex, ClassesTakeOneCharacterPerRepetition) {
  struct Case {
    const char* pattern;  // UTF-8
    const char* text;
    int matches;
  };
  const Case cases[] = {
      {"第([0-9|零○一二三四五六七八九十百千两]{1,10})章", "第一千零一章", 1},
      {"第([一二三]{2})章", "第一二章", 1},  // two characters, four bytes
      {"第([一二三]{2})章", "第一章", 0},
      {"第([0-9|零○一二三四五六七八九十百千两]{1,3})章", "第一二三四章", 0},
      {"章[ |　]题", "章 题", 1},
      {"章[ |　]题", "章　题", 1},
      {"章[ |　]题", "章、题", 0},  // A1 A2 shares its lead byte with the full-width space
      {"章[ |　]题", "章|题", 1},   // the bar belongs to the class
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
    const Regex regex(Utf8ToGbk(c.pattern));
    ASSERT_TRUE(regex.ok()) << regex.error();
    EXPECT_EQ(regex.FindAll(Utf8ToGbk(c.text)).matches.size(), static_cast<std::size_t>(c.matches));
  }
}

TEST(Regex, NeverMatchesInsideADoubleByteCharacter) {
  // "@" is the trail byte of 丂 (81 40); 的 (B5 C4) hides inside 牡钠 (C4 B5 C4 C6).
  const Gbk text = "丂@牡钠的"_gbk;
  EXPECT_EQ(Hits(Regex("@").FindAll(text), text), (std::vector<Hit>{{3, 1, "@"}}));
  EXPECT_EQ(Hits(Regex("的"_gbk).FindAll(text), text), (std::vector<Hit>{{8, 2, "的"}}));
}

TEST(Regex, PositionsStayRightAfterOddCharacters) {
  // After: ASCII, a double-byte character, a four-byte form, the one-byte euro code, a lead byte
  // before a byte that cannot follow it, a byte that decodes to nothing, and a lone last lead byte.
  const std::string pieces[] = {"a", "\xB0\xA1", "\x81\x30\x81\x30", "\x80", "\x81 ", "\xFF"};
  std::string text;
  std::vector<Hit> expected;
  for (const std::string& piece : pieces) {
    text += piece;
    text += "X";
    expected.push_back({static_cast<int>(text.size()), 1, "X"});
  }
  text += "\x81";
  EXPECT_EQ(Hits(Regex("X").FindAll(text), text), expected);
}

TEST(Regex, PartsAreSearchedAsWholeSubjects) {
  const Gbk text = "第一章\r\n甲第二章\r\n第三章"_gbk;
  const SearchText search(text);
  const Regex regex("^第.章"_gbk);
  // The whole text: only its start is a subject start.
  EXPECT_EQ(Hits(regex.FindAll(search), text), (std::vector<Hit>{{1, 6, "第一章"}}));
  // From byte 11 (the second 第): its start counts as the subject start; positions stay absolute.
  EXPECT_EQ(Hits(regex.FindAll(search, 10), text), (std::vector<Hit>{{11, 6, "第二章"}}));
  // Parts in any order; a part ends where it says, also inside a character.
  EXPECT_EQ(Hits(regex.FindAll(search, 18, 6), text), (std::vector<Hit>{{19, 6, "第三章"}}));
  EXPECT_EQ(Hits(regex.FindAll(search, 0, 5), text), (std::vector<Hit>{}));
  EXPECT_EQ(Hits(regex.FindAll(search, 0, 6), text), (std::vector<Hit>{{1, 6, "第一章"}}));
}

TEST(Regex, EmptyMatchesAdvanceAndUnsetGroupsHaveNoPosition) {
  const Gbk text = "甲xx乙"_gbk;
  const RegexSearch search = Regex("x*").FindAll(text);
  ASSERT_EQ(search.status, RegexStatus::Ok);
  std::vector<Hit> nonEmpty;
  for (const Hit& hit : Hits(search, text)) {
    if (hit.length > 0) nonEmpty.push_back(hit);
  }
  EXPECT_EQ(nonEmpty, (std::vector<Hit>{{3, 2, "xx"}}));
  EXPECT_EQ(search.matches.size(), 4u);  // before 甲, "xx", before 乙, at the end

  const RegexSearch optional = Regex("(a)?b").FindAll("b");
  ASSERT_EQ(optional.matches.size(), 1u);
  EXPECT_EQ(optional.matches[0].groups[1].position, kNone);
  EXPECT_EQ(optional.matches[0].Text("b", 1), "");
}

TEST(Regex, APatternThatDoesNotCompileFindsNothing) {
  const Regex regex("第([0-9]{1,10}章"_gbk);
  EXPECT_FALSE(regex.ok());
  EXPECT_NE(regex.error().find("missing closing parenthesis"), std::string::npos) << regex.error();
  const RegexSearch search = regex.FindAll("第1章"_gbk);
  EXPECT_EQ(search.status, RegexStatus::BadPattern);
  EXPECT_TRUE(search.matches.empty());
  // A minimum above the maximum: the engine refuses the repetition.
  EXPECT_FALSE(Regex("([0-9]{5,2})").ok());
}

TEST(Regex, AMatchLimitEndsARunawayPatternWithNoMatches) {
  const std::string text = "ok\n" + std::string(5000, 'a') + "\n";
  const RegexSearch search = Regex("(a|aa)+b|ok", 100000).FindAll(text);
  EXPECT_EQ(search.status, RegexStatus::MatchLimit);
  EXPECT_TRUE(search.matches.empty());
}

// The match limit stops one engine call; the work limit stops the whole search, however its work is
// shared out among engine calls, windows, pieces and threads. Each runaway text here stays far
// below the match limit in every call: without the work limit it runs to its end (and, made longer,
// for minutes), with it the search stops with MatchLimit and no matches.
TEST(RegexWork, TheWholeSearchIsBoundedNotJustEachCall) {
  std::string manyLines;  // .*.*X takes some ten thousand steps on each line
  for (int i = 0; i < 100; ++i) manyLines += "X" + Repeat("\xBC\xD7", 200) + "\r\n";  // X甲甲…
  std::string lastLine = "\xB5\xDA\xD2\xBB\xD5\xC2 \xC9\xBD\r\n";  // 第一章 山
  // A last line without a line feed: each 第 reads it to its end looking for one.
  lastLine += Repeat("\xB5\xDA\xD2\xBB\xD5\xC2 ", 2000);
  const struct {
    const char* name;
    std::string pattern;
    const std::string& text;
    std::size_t matches;  // found without the work limit
    bool oneCall;         // also searched whole, in one call of the engine
  } cases[] = {
      {"steps counted: two repeats", ".*.*X", manyLines, 100, true},
      // (The engine itself finds at once that no line feed follows; tried one 第 at a time, each
      // attempt reads on to the end.)
      {"calls charged: the default page pattern", DefaultPageExpr(), lastLine, 1, false},
  };
  const SearchPlan plans[] = {
      {.threads = 1},
      {.threads = 4, .pieceBytes = 4096, .windowBytes = 1024},
      {.threads = 1, .whole = true},
  };
  for (const auto& c : cases) {
    const Regex regex(c.pattern);
    const SearchText text(c.text);
    for (const SearchPlan& plan : plans) {
      if (plan.whole && !c.oneCall) continue;
      SCOPED_TRACE(std::string(c.name) + (plan.whole ? ", whole" : ", cut"));
      SearchPlan bounded = plan;
      bounded.workLimit = 2'000'000;
      const RegexSearch stopped = regex.FindAll(text, 0, std::string_view::npos, bounded);
      EXPECT_EQ(stopped.status, RegexStatus::MatchLimit);
      EXPECT_TRUE(stopped.matches.empty());
      SearchPlan unbounded = plan;
      unbounded.workLimit = std::numeric_limits<std::uint64_t>::max();
      const RegexSearch found = regex.FindAll(text, 0, std::string_view::npos, unbounded);
      EXPECT_EQ(found.status, RegexStatus::Ok);
      EXPECT_EQ(found.matches.size(), c.matches);
    }
  }
  // The parts of one search share its limit: with the least doubling of a limit that lets one
  // part through, the same part twice needs more than it.
  const Regex regex(".*.*X");
  const std::string lines = manyLines.substr(0, manyLines.size() / 10);
  const SearchText text(lines);
  SearchPlan plan{.threads = 1};
  for (plan.workLimit = 1 << 16;; plan.workLimit *= 2) {
    if (regex.FindAll(text, 0, std::string_view::npos, plan).status == RegexStatus::Ok) break;
  }
  const std::vector<RegexSearch> twice =
      regex.FindAllInParts(text, {{0, lines.size()}, {0, lines.size()}}, plan);
  EXPECT_EQ(twice[0].status, RegexStatus::Ok);
  EXPECT_EQ(twice[0].matches.size(), 10U);
  EXPECT_EQ(twice[1].status, RegexStatus::MatchLimit);
}

// A runaway pattern on one long line, with every default: it ends at once, as it says.
TEST(RegexWork, ARunawayPatternOnALongLineEndsWithTheDefaults) {
  const std::string line =
      "\xB5\xDA\xD2\xBB\xD5\xC2 \r\n" + Repeat("\xBC\xD7\xD2\xD2", 85'000) + "\r\n";
  for (const char* pattern : {".*.*X", ".*.*.*X", "(.*)*X", "(?:\xBC\xD7|\xD2\xD2)*.*X"}) {
    SCOPED_TRACE(pattern);
    const RegexSearch search = Regex(pattern).FindAll(line);
    EXPECT_EQ(search.status, RegexStatus::MatchLimit);
    EXPECT_TRUE(search.matches.empty());
  }
}

// The window's cancel flag ends a search from another thread, whatever it is doing.
TEST(RegexWork, ACancelledSearchEndsWithNoMatches) {
  const std::string line = Repeat("\xBC\xD7", 20'000) + "\r\nX";
  std::atomic<bool> cancel{true};
  const SearchText text(line);
  for (const char* pattern : {".*.*X", "\xBC\xD7", "(?m)^\xBC\xD7+$"}) {
    SCOPED_TRACE(pattern);
    const RegexSearch search =
        Regex(pattern).FindAll(text, 0, std::string_view::npos, {.cancel = &cancel});
    EXPECT_EQ(search.status, RegexStatus::Cancelled);
    EXPECT_TRUE(search.matches.empty());
  }
  // A search that would run for hours (no match limit, no work limit), cancelled while it runs.
  cancel = false;
  const Regex runaway(".*.*.*X", std::numeric_limits<std::uint32_t>::max());
  RegexSearch search;
  std::thread searching([&] {
    search = runaway.FindAll(
        text, 0, std::string_view::npos,
        {.cancel = &cancel, .workLimit = std::numeric_limits<std::uint64_t>::max()});
  });
  cancel = true;
  searching.join();
  EXPECT_EQ(search.status, RegexStatus::Cancelled);
  EXPECT_TRUE(search.matches.empty());
}

// Cutting a search into windows and pieces on several threads must give exactly the matches of
// one search over the whole UTF-8 form: patterns that cross line ends, anchors, lookbehind, empty
// matches, long matches over many pieces, the line-local patterns that take the fast paths, and
// patterns whose steps are counted against the work limit.
const char* const kCuttingPatterns[] = {
    "第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n",  // the page default
    "第([0-9|零○一二三四五六七八九十百千两]{1,10})卷[ |　](.*?)\\n",  // the volume default
    "第.章",
    "章$",
    "^第",
    "(?m)^第.*$",
    "(?m)章\\r?$",
    "\\b[a-z]+\\b",
    "(?<=章)\\r\\n第",
    "(?<=\\r)\\n",
    "(?<=[^\\n]{2})\\n第",
    "(?<![一二])章",
    "第[^章]*章",
    "(?s)第.{1,40}?卷",
    "(?s)卷.{60,300}章",
    "\\n\\r?\\n",
    "x*",
    "a?|第",
    "\\Z",
    "章\\r\\n\\z",
    "[　 ]+$",
    "(第)|(卷)",
    // Patterns whose every step is counted: two repeats, a back reference.
    "(?m)^第.*章.*$",
    "([一二])\\1",
};

// A random text from a small alphabet: headings-like pieces, ASCII, line ends of every kind,
// blank lines and odd bytes (a four-byte form, a byte that decodes to nothing, a lone lead byte,
// a heading's first bytes across two characters).
std::string RandomText(std::mt19937& rng, std::size_t pieces) {
  static const std::vector<std::string> alphabet = [] {
    std::vector<std::string> a;
    for (const char* utf8 : {"第", "章", "卷", "一", "二", "十", "山", "　", "第一章　山\r\n",
                             "第十卷 海\r\n", "\r\n"}) {
      a.push_back(Utf8ToGbk(utf8));
    }
    // B0B5 DAC0 holds the bytes of 第 (B5 DA) across two characters.
    for (const char* raw : {"a", "b", "x", " ", "1", "\n", "\r\n\r\n", "\r", "\x81\x30\x81\x30",
                            "\xFF", "\x81 ", "ab\r\n", "\xB0\xB5\xDA\xC0"}) {
      a.emplace_back(raw);
    }
    return a;
  }();
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) text += alphabet[pick(rng)];
  return text;
}

struct CutMatch {
  std::vector<GroupSpan> groups;
  friend bool operator==(const CutMatch& a, const CutMatch& b) {
    if (a.groups.size() != b.groups.size()) return false;
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
      if (a.groups[i].position != b.groups[i].position ||
          a.groups[i].length != b.groups[i].length) {
        return false;
      }
    }
    return true;
  }
  friend void PrintTo(const CutMatch& m, std::ostream* os) {
    *os << "{";
    for (const GroupSpan& g : m.groups) *os << "(" << g.position << "," << g.length << ")";
    *os << "}";
  }
};

std::vector<CutMatch> Matches(const RegexSearch& search) {
  std::vector<CutMatch> out;
  for (const RegexMatch& m : search.matches) out.push_back({m.groups});
  return out;
}

void ExpectSameAsWhole(const Regex& regex, const SearchText& text,
                       const std::vector<SearchPart>& parts, const SearchPlan& plan) {
  SearchPlan whole;
  whole.whole = true;
  whole.threads = 1;
  const std::vector<RegexSearch> expected = regex.FindAllInParts(text, parts, whole);
  const std::vector<RegexSearch> cut = regex.FindAllInParts(text, parts, plan);
  ASSERT_EQ(cut.size(), expected.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE("part " + std::to_string(parts[i].begin) + "+" + std::to_string(parts[i].length));
    EXPECT_EQ(cut[i].status, expected[i].status);
    EXPECT_EQ(Matches(cut[i]), Matches(expected[i]));
  }
}

TEST(RegexCutting, RandomTextsGiveTheMatchesOfOneWholeSearch) {
  std::mt19937 rng(14);
  const SearchPlan plans[] = {
      {.threads = 1, .pieceBytes = 1, .windowBytes = 1},
      {.threads = 3, .pieceBytes = 7, .windowBytes = 5},
      {.threads = 4, .pieceBytes = 64, .windowBytes = 16},
      {.threads = 2, .pieceBytes = 300, .windowBytes = 1000},
  };
  for (int round = 0; round < 16; ++round) {
    const std::string text = RandomText(rng, 400);
    const SearchText search(text);
    // The whole text, and parts that start and end anywhere (also inside characters).
    std::vector<SearchPart> parts = {{0, std::string_view::npos}};
    std::uniform_int_distribution<std::size_t> offset(0, text.size());
    for (int k = 0; k < 3; ++k) {
      const std::size_t begin = offset(rng);
      parts.push_back({begin, offset(rng) / 2});
    }
    for (const char* pattern : kCuttingPatterns) {
      const Regex regex(Utf8ToGbk(pattern));
      ASSERT_TRUE(regex.ok()) << pattern << ": " << regex.error();
      for (const SearchPlan& plan : plans) {
        SCOPED_TRACE(std::string(pattern) + " round " + std::to_string(round) + " pieces " +
                     std::to_string(plan.pieceBytes) + " windows " +
                     std::to_string(plan.windowBytes));
        ExpectSameAsWhole(regex, search, parts, plan);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// FindFrom a few matches at a time, with stops anywhere, goes on exactly as the search of the
// whole text; from an offset it finds what a search of the rest does, for patterns that look
// neither before a match nor for the text's start.
TEST(RegexCutting, FindFromGoesOnAsTheWholeSearch) {
  std::mt19937 rng(23);
  for (int round = 0; round < 12; ++round) {
    const std::string text = RandomText(rng, 300);
    const SearchText search(text);
    std::uniform_int_distribution<std::size_t> step(0, 40);
    std::uniform_int_distribution<std::size_t> count(1, 4);
    for (const char* pattern : kCuttingPatterns) {
      SCOPED_TRACE(std::string(pattern) + " round " + std::to_string(round));
      const Regex regex(Utf8ToGbk(pattern));
      std::vector<CutMatch> chunked;
      RegexResume resume;
      for (int calls = 0; resume.offset <= text.size(); ++calls) {
        ASSERT_LT(calls, 10000);
        const RegexSearch some =
            regex.FindFrom(search, resume, resume.offset + step(rng), count(rng));
        ASSERT_EQ(some.status, RegexStatus::Ok);
        for (const CutMatch& m : Matches(some)) chunked.push_back(m);
      }
      EXPECT_EQ(chunked, Matches(regex.FindAll(search)));
      const std::string_view p(pattern);
      if (p.find_first_of("^$\\(") != std::string_view::npos && p != "(第)|(卷)") continue;
      std::uniform_int_distribution<std::size_t> offset(0, text.size());
      for (int k = 0; k < 4; ++k) {
        const std::size_t from = offset(rng);
        RegexResume at{from, false};
        const RegexSearch rest = regex.FindAll(search, from, std::string_view::npos);
        EXPECT_EQ(Matches(regex.FindFrom(search, at)), Matches(rest));
      }
    }
  }
}

// Going on at the very end of a text (after a match that ends there) reads nothing beyond it,
// also on the fast way of a pattern that starts with plain characters; the text lies in a buffer
// of its own size, so that a sanitizer sees a read past it.
TEST(RegexCutting, FindFromAtTheEndOfTheText) {
  const Gbk gbk = Utf8ToGbk("甲乙\r\n丙");
  const std::unique_ptr<char[]> buffer(new char[gbk.size()]);
  std::copy(gbk.begin(), gbk.end(), buffer.get());
  const SearchText text(std::string_view(buffer.get(), gbk.size()));
  for (const char* pattern : {"丙", "丙$", "\\z"}) {
    SCOPED_TRACE(pattern);
    const Regex regex(Utf8ToGbk(pattern));
    RegexResume resume{gbk.size(), false};
    const RegexSearch found = regex.FindFrom(text, resume);
    EXPECT_EQ(found.status, RegexStatus::Ok);
    EXPECT_EQ(found.matches.size(), std::string_view(pattern) == "\\z" ? 1u : 0u);
    EXPECT_GT(resume.offset, gbk.size());
  }
}

TEST(RegexCutting, CorpusNovelsGiveTheMatchesOfOneWholeSearch) {
  MZ_REQUIRE_CORPUS();
  int novels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(testing::CorpusDir())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".txt")) continue;
    SCOPED_TRACE(name);
    ++novels;
    const NovelFile file = ReadNovelFile(entry.path().string());
    ASSERT_TRUE(file.readable);
    const SearchText search(file.text);
    const std::size_t third = file.text.size() / 3;
    const std::vector<SearchPart> parts = {{0, std::string_view::npos}, {third, third}};
    // The defaults and one pattern of each kind that crosses line ends or looks behind.
    for (const std::size_t i : {0, 1, 5, 8, 9, 11, 13, 15, 17}) {
      SCOPED_TRACE(kCuttingPatterns[i]);
      const Regex regex(Utf8ToGbk(kCuttingPatterns[i]));
      ExpectSameAsWhole(regex, search, parts,
                        {.threads = 4, .pieceBytes = 64 * 1024, .windowBytes = 4096});
    }
  }
  EXPECT_GT(novels, 0) << "no novel in " << testing::CorpusDir();
}

TEST(SearchText, TranslatesOffsetsInAnyOrder) {
  // A long mixed text, so that the walk passes several checkpoints.
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += (i % 7 == 0) ? "\x81\x30\x81\x30" : (i % 5 == 0) ? "ab" : "\xD5\xC2\xA1\xA1";
    if (i % 11 == 0) text += "\xFF";
    if (i % 13 == 0) text += "\x81\r\n";  // a lead byte that nothing follows, and a line end
  }
  const std::string utf8 = GbkToUtf8(text);
  // Character starts, by converting prefixes.
  std::vector<std::pair<std::size_t, std::size_t>> starts;  // GBK offset, UTF-8 offset
  std::size_t u = 0;
  for (std::size_t g = 0; g < text.size();) {
    starts.push_back({g, u});
    const auto lead = static_cast<unsigned char>(text[g]);
    const auto next = static_cast<unsigned char>(g + 1 < text.size() ? text[g + 1] : 0);
    const std::size_t size = (lead == 0xFF || lead < 0x80 || next < 0x30) ? 1
                             : (next <= 0x39)                             ? 4
                                                                          : 2;
    u += GbkToUtf8(text.substr(g, size)).size();
    g += size;
  }
  const SearchText search(text);
  ASSERT_EQ(search.utf8(), utf8);
  const std::size_t picks[] = {
      0, starts.size() - 1, 1, starts.size() / 2, 7, starts.size() / 3, starts.size() / 2 + 1, 2};
  for (const std::size_t i : picks) {
    SCOPED_TRACE(i);
    EXPECT_EQ(search.Utf8Offset(starts[i].first), starts[i].second);
    EXPECT_EQ(search.GbkOffset(starts[i].second), starts[i].first);
  }
  EXPECT_EQ(search.GbkOffset(utf8.size()), text.size());
  EXPECT_EQ(search.Utf8Offset(text.size()), utf8.size());
  // Inside a character: the next character.
  EXPECT_EQ(search.Utf8Offset(starts[3].first + 1), starts[4].second);
}

// Searches skip PCRE2's UTF-8 check because the converter never writes invalid UTF-8.
bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80                ? 1
                          : c >= 0xC2 && c < 0xE0 ? 2
                          : c >= 0xE0 && c < 0xF0 ? 3
                          : c >= 0xF0 && c < 0xF5 ? 4
                                                  : 0;
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
    i += n;
  }
  return true;
}

TEST(SearchText, TheUtf8FormIsAlwaysValid) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string pair{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_TRUE(IsValidUtf8(GbkToUtf8(pair))) << a << " " << b;
      ASSERT_TRUE(IsValidUtf8(GbkToUtf8(pair + "\x30\x81\x30"))) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace mz
