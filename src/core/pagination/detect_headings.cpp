#include "core/pagination/detect_headings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <unordered_map>
#include <utility>

#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/pagination/digit_class.h"
#include "core/pagination/expression.h"
#include "core/pagination/paginate.h"
#include "core/pagination/texts.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;
namespace texts = pagination_texts;

namespace {

// ---------------------------------------------------------------------------------------------
// Characters. A double-byte GBK character as one number: lead byte * 256 + trail byte.

using Code = std::uint16_t;

Code CodeAt(std::string_view text, std::size_t i) {
  return static_cast<Code>((static_cast<unsigned char>(text[i]) << 8) |
                           static_cast<unsigned char>(text[i + 1]));
}

Code CodeOf(std::string_view utf8Char) {
  const Gbk g = Utf8ToGbk(utf8Char);
  return g.size() == 2 ? CodeAt(g, 0) : 0;
}

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The numeral styles, as bits.
enum : std::uint8_t {
  kArabic = 1,         // 0-9
  kFullWidth = 2,      // ０-９
  kChinese = 4,        // 零○一二三四五六七八九十百千两
  kFinancial = 8,      // 壹贰叁肆伍陆柒捌玖拾佰仟
  kRoman = 16,         // I V X L C D M
  kIdeoZero = 32,      // 〇, which DefaultDigitClass() does not hold
  kTenThousand = 64,   // 万, neither
  kTraditional = 128,  // 兩 萬 貳 參 陸 (Big5 texts read into GBK), neither
};

struct NumeralChar {
  int digit = -1;      // 0..9, or -1 for a multiplier
  int multiplier = 0;  // 10, 100, 1000, 10000
  std::uint8_t style = 0;
};

// Pseudo units for the headings without 第.
constexpr Code kUnitJuanZhi = 1;  // 卷之N and 卷N
constexpr Code kUnitChapter = 2;  // Chapter N
constexpr Code kUnitNumber = 3;   // a bare number: "001 标题", "1. 标题"
constexpr Code kUnitSpecial = 4;  // 楔子, 尾声, 番外 …: no number; they join the chapters

// The stand-alone headings without a number. A word kind stands alone or before a space or a
// colon and a short title; a lead kind goes on with anything short ("番外一 …", "番外篇").
struct SpecialWord {
  const char* utf8;
  bool lead;
  bool prologue;  // it opens a novel: it stands before the first chapter
};
constexpr SpecialWord kSpecialWords[] = {
    {"楔子", false, true},  {"序章", false, true},  {"引子", false, true},
    {"序幕", false, true},  {"尾声", false, false}, {"尾聲", false, false},
    {"后记", false, false}, {"後記", false, false}, {"终章", false, false},
    {"終章", false, false}, {"番外", true, false},  {"完本感言", true, false},
};
// Characters of the rest of a special heading line at most.
constexpr int kSpecialRestChars = 40;

struct Tables {
  std::unordered_map<Code, NumeralChar> numerals;
  std::unordered_map<Code, int> unitRanks;  // unit -> rank: a higher rank holds lower ones
  Code di = 0, juan = 0, zhi = 0, fullSpace = 0xA1A1;
  std::vector<Code> sentenceMarks;  // after a number they make the line a sentence
  std::vector<Code> clauseMarks;    // in a title run straight on, they make it a sentence
  std::vector<Code> joinMarks;      // a colon-like mark between number and title
  std::vector<Code> openBrackets;   // a prefix without a space
  std::vector<Code> decorations;    // marks around a web heading (★第一章★)
  std::vector<Gbk> specials;        // kSpecialWords, GBK
  std::vector<Code> specialStarts;  // their first characters
};

const Tables& CharTables() {
  static const Tables tables = [] {
    Tables t;
    const auto add = [&t](const char* chars, int first, std::uint8_t style) {
      std::string_view s(chars);
      int value = first;
      for (std::size_t i = 0; i < s.size(); i += 3) {  // three UTF-8 bytes each
        t.numerals[CodeOf(s.substr(i, 3))] = {value++, 0, style};
      }
    };
    add("零一二三四五六七八九", 0, kChinese);
    add("〇", 0, kChinese | kIdeoZero);
    add("○", 0, kChinese);
    t.numerals[CodeOf("两")] = {2, 0, kChinese};
    t.numerals[CodeOf("兩")] = {2, 0, kChinese | kTraditional};
    t.numerals[CodeOf("貳")] = {2, 0, kFinancial | kTraditional};
    t.numerals[CodeOf("參")] = {3, 0, kFinancial | kTraditional};
    t.numerals[CodeOf("陸")] = {6, 0, kFinancial | kTraditional};
    t.numerals[CodeOf("萬")] = {-1, 10000, kChinese | kTenThousand | kTraditional};
    add("０１２３４５６７８９", 0, kFullWidth);
    add("壹贰叁肆伍陆柒捌玖", 1, kFinancial);
    t.numerals[CodeOf("十")] = {-1, 10, kChinese};
    t.numerals[CodeOf("百")] = {-1, 100, kChinese};
    t.numerals[CodeOf("千")] = {-1, 1000, kChinese};
    t.numerals[CodeOf("万")] = {-1, 10000, kChinese | kTenThousand};
    t.numerals[CodeOf("拾")] = {-1, 10, kFinancial};
    t.numerals[CodeOf("佰")] = {-1, 100, kFinancial};
    t.numerals[CodeOf("仟")] = {-1, 1000, kFinancial};
    const std::pair<const char*, int> units[] = {{"部", 5}, {"卷", 4}, {"集", 4}, {"篇", 3},
                                                 {"章", 2}, {"回", 2}, {"话", 2}, {"話", 2},
                                                 {"则", 2}, {"則", 2}, {"节", 1}, {"節", 1}};
    for (const auto& [unit, rank] : units) t.unitRanks[CodeOf(unit)] = rank;
    t.unitRanks[kUnitJuanZhi] = 4;
    t.unitRanks[kUnitChapter] = 2;
    t.unitRanks[kUnitNumber] = 2;
    t.di = CodeOf("第");
    t.juan = CodeOf("卷");
    t.zhi = CodeOf("之");
    for (const char* c : {"，", "。", "！", "？", "；", "…", "”", "’", "」", "』", "）"})
      t.sentenceMarks.push_back(CodeOf(c));
    for (const char* c : {"，", "。", "！", "？", "；"}) t.clauseMarks.push_back(CodeOf(c));
    for (const char* c : {"：", "、", "．", "·", "—", "～", "－"}) t.joinMarks.push_back(CodeOf(c));
    for (const char* c : {"【", "〔", "［", "（", "《", "「"}) t.openBrackets.push_back(CodeOf(c));
    for (const char* c : {"★", "☆", "◆", "◇", "●", "■", "□", "※", "＝", "－", "～", "＊", "＃"})
      t.decorations.push_back(CodeOf(c));
    for (const SpecialWord& w : kSpecialWords) {
      t.specials.push_back(Utf8ToGbk(w.utf8));
      t.specialStarts.push_back(CodeAt(t.specials.back(), 0));
    }
    return t;
  }();
  return tables;
}

bool Contains(const std::vector<Code>& codes, Code c) {
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

bool IsAsciiAlnum(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

int RomanValue(char c) {
  switch (c | 0x20) {
    case 'i':
      return 1;
    case 'v':
      return 5;
    case 'x':
      return 10;
    case 'l':
      return 50;
    case 'c':
      return 100;
    case 'd':
      return 500;
    case 'm':
      return 1000;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// One heading at the start of a line.

constexpr int kMaxNumeralChars = 10;

struct Numeral {
  std::size_t end = 0;  // 0-based offset after the numeral
  std::int64_t value = -1;
  std::uint8_t styles = 0;
  int chars = 0;
  bool spaced = false;  // spaces stand between its characters ("十 二")
};

std::size_t SkipSpaces(std::string_view text, std::size_t i, std::size_t end);

// The numeral at `i` (a character boundary) before `end`: digits, Chinese or financial numerals;
// with `spaces`, Chinese numeral characters may stand apart.
Numeral ParseNumeral(std::string_view text, std::size_t i, std::size_t end, bool spaces = false) {
  const Tables& t = CharTables();
  Numeral n;
  n.end = i;
  if (i < end && text[i] >= '0' && text[i] <= '9') {
    std::int64_t v = 0;
    while (n.end < end && text[n.end] >= '0' && text[n.end] <= '9' && n.chars <= kMaxNumeralChars) {
      v = v * 10 + (text[n.end] - '0');
      ++n.end;
      ++n.chars;
    }
    n.value = v;
    n.styles = kArabic;
    return n;
  }
  std::int64_t concat = 0;  // digit by digit (一〇〇, １２)
  std::int64_t total = 0, section = 0;
  std::int64_t digit = 0;  // the digit waiting for its multiplier
  bool waiting = false;
  bool positional = false;
  while (n.end + 1 < end && n.chars <= kMaxNumeralChars) {
    const std::size_t at = spaces && n.chars > 0 ? SkipSpaces(text, n.end, end) : n.end;
    if (at + 1 >= end) break;
    const auto it = t.numerals.find(CodeAt(text, at));
    if (it == t.numerals.end()) break;
    const NumeralChar c = it->second;
    n.spaced = n.spaced || at > n.end;
    n.styles = static_cast<std::uint8_t>(n.styles | c.style);
    if (c.digit >= 0) {
      concat = concat * 10 + c.digit;
      digit = c.digit;
      waiting = true;
    } else if (c.multiplier == 10000) {
      positional = true;
      section += waiting ? digit : 0;
      total += (section == 0 ? 1 : section) * 10000;
      section = 0;
      waiting = false;
    } else {
      positional = true;
      section += (waiting ? digit : 1) * c.multiplier;
      waiting = false;
    }
    n.end = at + 2;
    ++n.chars;
  }
  if (n.chars > 0) n.value = positional ? total + section + (waiting ? digit : 0) : concat;
  return n;
}

// How a heading goes on after its number.
enum class Sep : std::uint8_t { End, Half, Full, Tab, Punct, Glued };
// The kinds of separator a group of headings shares.
enum class SepClass : std::uint8_t { Space, Punct, Glued };

SepClass ClassOf(Sep sep) {
  switch (sep) {
    case Sep::Punct:
      return SepClass::Punct;
    case Sep::Glued:
      return SepClass::Glued;
    default:
      return SepClass::Space;
  }
}

struct Head {
  Code unit = 0;
  std::size_t end = 0;  // after the unit (or the number of a "Chapter N")
  Numeral number;
  bool exactWord = true;  // "Chapter", one half-width space and digits, as an expression says it
  bool spaced = false;    // spaces around or inside the numeral ("第 一 回")
  bool bare = false;      // no word before the number (卷一, 001): never run straight on
  bool zhi = false;       // 卷之N (else 卷N) for kUnitJuanZhi
};

bool IsFullWidthDigit(std::string_view text, std::size_t i, std::size_t end) {
  return i + 1 < end && static_cast<unsigned char>(text[i]) == 0xA3 &&
         static_cast<unsigned char>(text[i + 1]) >= 0xB0 &&
         static_cast<unsigned char>(text[i + 1]) <= 0xB9;
}

// The heading that starts at `i` (a character boundary), if any.
std::optional<Head> ParseHead(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  if (i + 1 >= end) return std::nullopt;
  const auto c0 = static_cast<unsigned char>(text[i]);
  if (IsLeadByte(c0)) {
    const Code code = CodeAt(text, i);
    if (code == t.di) {
      const std::size_t from = SkipSpaces(text, i + 2, end);
      const Numeral n = ParseNumeral(text, from, end, true);
      const std::size_t u = SkipSpaces(text, n.end, end);
      if (n.chars == 0 || n.chars > kMaxNumeralChars || u + 1 >= end ||
          !IsLeadByte(static_cast<unsigned char>(text[u])))
        return std::nullopt;
      const Code unit = CodeAt(text, u);
      if (!t.unitRanks.contains(unit) || unit < 0x100) return std::nullopt;
      Head head{unit, u + 2, n, true};
      head.spaced = from > i + 2 || u > n.end || n.spaced;
      return head;
    }
    if (code == t.juan) {
      const bool zhi = i + 3 < end && CodeAt(text, i + 2) == t.zhi;
      const Numeral n = ParseNumeral(text, i + (zhi ? 4 : 2), end);
      if (n.chars == 0 || n.chars > kMaxNumeralChars || (!zhi && n.styles == kFullWidth))
        return std::nullopt;
      Head head{kUnitJuanZhi, n.end, n, true};
      head.bare = !zhi;
      head.zhi = zhi;
      return head;
    }
    if (IsFullWidthDigit(text, i, end)) {
      const Numeral n = ParseNumeral(text, i, end);
      if (n.styles != kFullWidth || n.chars > 4) return std::nullopt;
      Head head{kUnitNumber, n.end, n, true};
      head.bare = true;
      return head;
    }
    return std::nullopt;
  }
  if (c0 >= '0' && c0 <= '9') {
    const Numeral n = ParseNumeral(text, i, end);
    if (n.chars > 4) return std::nullopt;
    Head head{kUnitNumber, n.end, n, true};
    head.bare = true;
    return head;
  }
  if ((c0 | 0x20) != 'c' || end - i < 9 || AsciiLower(text.substr(i, 7)) != "chapter")
    return std::nullopt;
  Head head;
  head.unit = kUnitChapter;
  head.exactWord = text.substr(i, 7) == "Chapter";
  std::size_t j = i + 7;
  int spaces = 0;
  if (j < end && text[j] == '.') {  // "Chapter.001"
    head.exactWord = false;
    head.spaced = true;
    ++j;
    ++spaces;
  }
  while (j < end && (text[j] == ' ' || text[j] == '\t')) {
    head.exactWord = head.exactWord && text[j] == ' ';
    ++j;
    ++spaces;
  }
  if (spaces == 0) return std::nullopt;
  head.exactWord = head.exactWord && spaces == 1;
  Numeral& n = head.number;
  n.end = j;
  if (j < end && text[j] >= '0' && text[j] <= '9') {
    n = ParseNumeral(text, j, end);
    if (n.chars > 4) return std::nullopt;
  } else {
    int v = 0, last = 0;
    while (n.end < end && RomanValue(text[n.end]) > 0 && n.chars < 10) {
      const int r = RomanValue(text[n.end]);
      v += r > last && last > 0 ? r - 2 * last : r;
      last = r;
      ++n.end;
      ++n.chars;
    }
    if (n.chars == 0) return std::nullopt;
    n.value = v;
    n.styles = kRoman;
    head.exactWord = false;
  }
  if (n.end < end && IsAsciiAlnum(static_cast<unsigned char>(text[n.end]))) return std::nullopt;
  head.end = n.end;
  return head;
}

// The separator after a heading that ends at `i`; nullopt when a sentence goes on there.
std::optional<Sep> SeparatorAt(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  std::size_t k = i;
  while (k < end &&
         (text[k] == ' ' || text[k] == '\t' || (k + 1 < end && CodeAt(text, k) == t.fullSpace)))
    k += text[k] == ' ' || text[k] == '\t' ? 1 : 2;
  if (k >= end) return Sep::End;
  const auto b = static_cast<unsigned char>(text[i]);
  if (b == ' ') return Sep::Half;
  if (b == '\t') return Sep::Tab;
  if (IsLeadByte(b) && i + 1 < end) {
    const Code c = CodeAt(text, i);
    if (c == t.fullSpace) return Sep::Full;
    if (Contains(t.sentenceMarks, c)) return std::nullopt;
    if (Contains(t.joinMarks, c)) return Sep::Punct;
    return Sep::Glued;
  }
  if (b == ',' || b == ';' || b == '!' || b == '?') return std::nullopt;
  if (b == ':' || b == '.' || b == '-' || b == '~') return Sep::Punct;
  return Sep::Glued;
}

// True when a comma, full stop, exclamation, question mark or semicolon stands between `i` (a
// character boundary) and `end`.
bool HoldsSentenceMark(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  while (i < end) {
    const int size = CharSize(text, i);
    if (size == 2 && Contains(t.clauseMarks, CodeAt(text, i))) return true;
    i += static_cast<std::size_t>(size);
  }
  return false;
}

// The end of the indentation that starts at `i`.
std::size_t SkipSpaces(std::string_view text, std::size_t i, std::size_t end) {
  while (i < end) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (i + 1 < end && CodeAt(text, i) == CharTables().fullSpace) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// ---------------------------------------------------------------------------------------------
// The scan.

// Below this much text (bytes) between two heading lines they stand "one after another".
constexpr std::size_t kListGap = 16;
// Title bytes beyond this count as text: the heading has run into its first paragraph.
constexpr int kLongTitle = 120;

struct Candidate {
  std::size_t head = 0;    // 0-based offset of the heading
  std::size_t textAt = 0;  // text bytes before this line
  std::int64_t value = -1;
  int group = -1;
  int titleBytes = 0;
  std::string_view prefix;  // "" when none
  bool indented = false;
  Sep sep = Sep::End;
  Code punct = 0;  // the mark of Sep::Punct (a byte for an ASCII mark)
  std::uint8_t styles = 0;
  int digits = 0;
  bool exactWord = true;
  bool twoPerLine = false;
  bool listEntry = false;
  bool spaced = false;        // Head::spaced
  bool zhi = false;           // Head::zhi
  bool gluedPrefix = false;   // the prefix runs straight into the heading (书名第一卷)
  int special = -1;           // index in kSpecialWords for kUnitSpecial
  std::size_t lineBytes = 0;  // the line's text bytes, were it no heading
};

struct Group {
  Code unit = 0;
  SepClass sep = SepClass::Space;
  std::vector<int> members;    // candidates, in text order
  std::vector<int> real;       // members that are no list entries
  std::vector<int> listKinds;  // the groups whose headings stand in lists with this group's
  double score = 0;
};

struct Scan {
  std::vector<Candidate> candidates;
  std::vector<Group> groups;
  std::size_t totalText = 0;
};

// True when another heading of `unit` stands after a space between `from` and `end`: the line
// lists two headings.
bool HoldsAnotherHead(std::string_view text, std::size_t from, std::size_t end, Code unit) {
  bool afterSpace = false;
  std::size_t i = from;
  while (i < end) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == ' ' || b == '\t') {
      afterSpace = true;
      ++i;
      continue;
    }
    const int size = CharSize(text, i);
    if (size == 2 && CodeAt(text, i) == CharTables().fullSpace) {
      afterSpace = true;
      i += 2;
      continue;
    }
    if (afterSpace) {
      const std::optional<Head> head = ParseHead(text, i, end);
      if (head && head->unit == unit) return true;
    }
    afterSpace = false;
    i += static_cast<std::size_t>(size);
  }
  return false;
}

// A prefix before the heading at `i`: an opening bracket, a run of decoration marks ("===",
// "★★"), or one to four characters (no space, no sentence mark, no 第) followed by spaces. Returns
// where the heading would start, or npos.
std::size_t AfterPrefix(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  if (i + 1 < end && IsLeadByte(static_cast<unsigned char>(text[i])) &&
      Contains(t.openBrackets, CodeAt(text, i)))
    return i + 2;
  if (text[i] == '[' || text[i] == '(') return i + 1;
  std::size_t k = i;
  while (k < end) {  // decoration marks
    if (std::strchr("=-*~#+", text[k]) != nullptr && text[k] != '\0') {
      ++k;
    } else if (k + 1 < end && IsLeadByte(static_cast<unsigned char>(text[k])) &&
               Contains(t.decorations, CodeAt(text, k))) {
      k += 2;
    } else {
      break;
    }
  }
  if (k > i) return k < end ? SkipSpaces(text, k, end) : std::string_view::npos;
  for (int chars = 0; chars < 4 && k < end; ++chars) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (b == ' ' || b == '\t') break;
    const int size = CharSize(text, k);
    if (size == 2) {
      const Code c = CodeAt(text, k);
      if (c == t.fullSpace) break;
      if (c == t.di || Contains(t.sentenceMarks, c)) return std::string_view::npos;
    } else if (b == ',' || b == '.' || b == ';' || b == ':' || b == '!' || b == '?') {
      return std::string_view::npos;
    }
    k += static_cast<std::size_t>(size);
  }
  if (k == i) return std::string_view::npos;
  const std::size_t after = SkipSpaces(text, k, end);
  return after > k ? after : std::string_view::npos;
}

// A book title run straight into a heading repeats: headings whose glued prefix stands before
// fewer than three headings are sentences ("他第一回来"), and their lines count as text again.
constexpr int kMinGluedPrefixRepeats = 3;
void DropLoneGluedPrefixes(Scan& scan);

// Bytes of a line that can hold a book title run into a heading, or a special heading.
constexpr std::size_t kShortLineBytes = 160;

// Characters of a book title run straight into a heading at most (西游记第一回).
constexpr int kMaxGluedPrefixChars = 12;

// Where 第 starts a heading after a book title: one to twelve characters with no space, sentence
// mark or other 第, run straight into it or followed by spaces. npos when there is none.
std::size_t AfterGluedTitle(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  std::size_t k = i;
  for (int chars = 0; chars <= kMaxGluedPrefixChars && k + 1 < end; ++chars) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (k > i && (b == ' ' || b == '\t' || CodeAt(text, k) == t.fullSpace)) {
      // The title, then spaces: 第 must follow them.
      k = SkipSpaces(text, k, end);
      return k + 1 < end && CodeAt(text, k) == t.di ? k : std::string_view::npos;
    }
    if (!IsLeadByte(b)) return std::string_view::npos;
    const Code c = CodeAt(text, k);
    if (c == t.di) return k > i ? k : std::string_view::npos;
    if (c == t.fullSpace || Contains(t.sentenceMarks, c) || Contains(t.joinMarks, c))
      return std::string_view::npos;
    k += 2;
  }
  return std::string_view::npos;
}

// The characters in text[i, end), and whether a clause mark stands among them.
int CountChars(std::string_view text, std::size_t i, std::size_t end) {
  int chars = 0;
  while (i < end) {
    i += static_cast<std::size_t>(CharSize(text, i));
    ++chars;
  }
  return chars;
}

// The special heading (kSpecialWords) that the line holds from `i`, or -1.
int SpecialAt(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  if (i + 3 >= end || !IsLeadByte(static_cast<unsigned char>(text[i]))) return -1;
  const Code first = CodeAt(text, i);
  if (!Contains(t.specialStarts, first)) return -1;
  for (std::size_t w = 0; w < t.specials.size(); ++w) {
    const Gbk& word = t.specials[w];
    if (text.compare(i, word.size(), word) != 0) continue;
    const std::size_t after = i + word.size();
    if (CountChars(text, after, end) > kSpecialRestChars + 1 || HoldsSentenceMark(text, after, end))
      return -1;
    if (!kSpecialWords[w].lead && after < end) {
      // A word kind: alone, or a space or a colon before its title.
      const auto b = static_cast<unsigned char>(text[after]);
      const bool separated = b == ' ' || b == '\t' || b == ':' ||
                             (after + 1 < end && (CodeAt(text, after) == t.fullSpace ||
                                                  CodeAt(text, after) == CodeOf("：") ||
                                                  CodeAt(text, after) == CodeOf("、")));
      if (!separated) return -1;
    }
    return static_cast<int>(w);
  }
  return -1;
}

// Whether the separator and title after a bare number make a heading: a space, or one of
// ". ． 、 : ：" (no decimal point), then a short title without sentence marks.
bool NumberHeadingGoesOn(std::string_view text, std::size_t i, std::size_t end, Sep sep) {
  if (sep == Sep::End || sep == Sep::Glued) return false;
  if (sep == Sep::Punct) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '.') {
      if (i + 1 < end && text[i + 1] >= '0' && text[i + 1] <= '9') return false;
    } else if (b != ':') {
      if (!IsLeadByte(b) || i + 1 >= end) return false;  // "-", "~"
      const Code c = CodeAt(text, i);
      if (c != CodeOf("．") && c != CodeOf("、") && c != CodeOf("：")) return false;
    }
  }
  return CountChars(text, i, end) <= kSpecialRestChars && !HoldsSentenceMark(text, i, end);
}

Scan ScanLines(std::string_view text) {
  Scan scan;
  std::map<std::pair<Code, SepClass>, int> groupIndex;
  std::size_t textBytes = 0;
  std::size_t pos = 0;
  const std::size_t size = text.size();
  const auto groupOf = [&](Code unit, SepClass cls) {
    const auto [it, added] = groupIndex.try_emplace({unit, cls}, scan.groups.size());
    if (added) scan.groups.push_back({unit, cls, {}, {}, {}, 0});
    return it->second;
  };
  bool glued = false;
  while (pos < size) {
    const void* lf = std::memchr(text.data() + pos, '\n', size - pos);
    const std::size_t lineEnd =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : size;
    std::size_t end = lineEnd;
    if (end > pos && text[end - 1] == '\r') --end;
    const std::size_t start = SkipSpaces(text, pos, end);
    if (start < end) {
      std::size_t at = start;
      bool gluedPrefix = false;
      std::optional<Head> head = ParseHead(text, at, end);
      if (!head) {
        at = AfterPrefix(text, start, end);
        if (at != std::string_view::npos && at < end) head = ParseHead(text, at, end);
      }
      // Book titles run into a heading and special headings stand only in short lines.
      const bool shortLine = end - start <= kShortLineBytes;
      if (!head && shortLine) {
        at = AfterGluedTitle(text, start, end);
        if (at != std::string_view::npos) head = ParseHead(text, at, end);
        gluedPrefix = head.has_value();
      }
      bool hasSep = false;
      Sep sep = Sep::End;
      if (head) {
        const std::optional<Sep> found = SeparatorAt(text, head->end, end);
        hasSep = found.has_value();
        sep = found.value_or(Sep::End);
      }
      // Run straight on, a title with sentence marks is a sentence ("第一节课是数学，然后…").
      if (hasSep && sep == Sep::Glued && HoldsSentenceMark(text, head->end, end)) hasSep = false;
      // A number without a word before it never runs straight on (卷十分, 2008年).
      if (hasSep && head->bare && sep == Sep::Glued) hasSep = false;
      if (hasSep && head->unit == kUnitNumber && !NumberHeadingGoesOn(text, head->end, end, sep))
        hasSep = false;
      int special = -1;
      if (!hasSep && shortLine) {
        std::size_t from = start;
        special = SpecialAt(text, from, end);
        if (special < 0) {
          from = AfterPrefix(text, start, end);
          if (from != std::string_view::npos && from < end) special = SpecialAt(text, from, end);
        }
        if (special >= 0) at = from;
      }
      // A pattern's heading ends with its line end: a last line without one is never a heading.
      if ((hasSep || special >= 0) && lf != nullptr) {
        Candidate c;
        c.head = at;
        c.textAt = textBytes;
        c.indented = start > pos;
        c.lineBytes = end - start;
        if (at != start) c.prefix = text.substr(start, at - start);
        int group = 0;
        if (special >= 0) {
          c.special = special;
          c.sep = Sep::Half;
          group = groupOf(kUnitSpecial, SepClass::Space);
        } else {
          c.value = head->number.value;
          c.titleBytes = static_cast<int>(end - head->end);
          c.sep = sep;
          if (c.sep == Sep::Punct) {
            c.punct = IsLeadByte(static_cast<unsigned char>(text[head->end]))
                          ? CodeAt(text, head->end)
                          : static_cast<unsigned char>(text[head->end]);
          }
          c.styles = head->number.styles;
          c.digits = head->number.chars;
          c.exactWord = head->exactWord;
          c.spaced = head->spaced;
          c.zhi = head->zhi;
          c.gluedPrefix = gluedPrefix;
          glued = glued || gluedPrefix;
          c.twoPerLine = HoldsAnotherHead(text, head->end, end, head->unit);
          const SepClass cls = head->unit == kUnitChapter || head->unit == kUnitJuanZhi
                                   ? SepClass::Space
                                   : ClassOf(c.sep);
          group = groupOf(head->unit, cls);
        }
        c.group = group;
        scan.groups[static_cast<std::size_t>(c.group)].members.push_back(
            static_cast<int>(scan.candidates.size()));
        scan.candidates.push_back(c);
        if (c.titleBytes > kLongTitle)
          textBytes += static_cast<std::size_t>(c.titleBytes - kLongTitle);
      } else {
        textBytes += end - start;
      }
    }
    pos = lineEnd + 1;
  }
  scan.totalText = textBytes;
  if (glued) DropLoneGluedPrefixes(scan);
  return scan;
}

void DropLoneGluedPrefixes(Scan& scan) {
  std::map<std::string_view, int> repeats;
  for (const Candidate& c : scan.candidates)
    if (c.gluedPrefix) ++repeats[c.prefix];
  std::vector<Candidate> kept;
  kept.reserve(scan.candidates.size());
  std::size_t shift = 0;  // text bytes of the lines dropped so far
  for (Candidate& c : scan.candidates) {
    if (c.gluedPrefix && repeats[c.prefix] < kMinGluedPrefixRepeats) {
      const std::size_t counted =
          c.titleBytes > kLongTitle ? static_cast<std::size_t>(c.titleBytes - kLongTitle) : 0;
      shift += c.lineBytes - counted;
      continue;
    }
    c.textAt += shift;
    kept.push_back(c);
  }
  scan.totalText += shift;
  scan.candidates = std::move(kept);
  for (Group& g : scan.groups) g.members.clear();
  for (std::size_t k = 0; k < scan.candidates.size(); ++k)
    scan.groups[static_cast<std::size_t>(scan.candidates[k].group)].members.push_back(
        static_cast<int>(k));
}

// Marks the entries of contents lists. A run is a stretch of heading lines with next to no text
// between them. Read from its end, the run's last heading of each kind may be a real heading (the
// first chapter right after the list, a volume and its first chapter); everything before the
// first kind seen twice belongs to the list, and so does a last heading whose number just goes on
// counting the list's, or whose kind's numbering begins again later from the list's first number
// (the list, then a preface, then the body). A line with two headings of its kind is a list entry
// too.
void MarkListEntries(Scan& scan) {
  std::vector<Candidate>& c = scan.candidates;
  const std::size_t m = c.size();
  // The next heading of the same kind after each one (m: none).
  std::vector<std::size_t> nextSame(m, m);
  {
    std::vector<std::size_t> last(scan.groups.size(), m);
    for (std::size_t k = m; k-- > 0;) {
      const auto g = static_cast<std::size_t>(c[k].group);
      nextSame[k] = last[g];
      last[g] = k;
    }
  }
  std::size_t i = 0;
  while (i < m) {
    std::size_t j = i;
    while (j + 1 < m && c[j + 1].textAt - c[j].textAt < kListGap) ++j;
    if (j > i) {
      std::vector<int> seen;
      std::size_t k = j + 1;
      while (k > i && std::find(seen.begin(), seen.end(), c[k - 1].group) == seen.end()) {
        seen.push_back(c[k - 1].group);
        --k;
      }
      for (std::size_t e = i; e < k; ++e) c[e].listEntry = true;
      if (k > i) {
        std::vector<int> inRun;
        for (std::size_t e = i; e <= j; ++e)
          if (std::find(inRun.begin(), inRun.end(), c[e].group) == inRun.end())
            inRun.push_back(c[e].group);
        for (const int g : inRun) {
          std::vector<int>& kinds = scan.groups[static_cast<std::size_t>(g)].listKinds;
          for (const int other : inRun)
            if (std::find(kinds.begin(), kinds.end(), other) == kinds.end()) kinds.push_back(other);
        }
      }
      for (std::size_t e = k; e <= j; ++e) {
        int sameKind = 0;
        std::size_t previous = e;
        for (std::size_t p = e; p > i && sameKind < 2; --p) {
          if (c[p - 1].group != c[e].group) continue;
          if (previous == e) previous = p - 1;
          ++sameKind;
        }
        if (sameKind >= 2 && previous != e && c[previous].value >= 0 &&
            c[e].value == c[previous].value + 1)
          c[e].listEntry = true;
        // The numbering of its kind begins again after the run, from the run's first number.
        std::size_t firstOfKind = e;
        for (std::size_t p = i; p < e; ++p) {
          if (c[p].group == c[e].group) {
            firstOfKind = p;
            break;
          }
        }
        std::size_t after = nextSame[e];
        while (after < m && after <= j) after = nextSame[after];
        if (after < m && c[e].value >= 0 && c[after].value >= 0 && c[after].value <= c[e].value &&
            c[after].value == c[firstOfKind].value)
          c[e].listEntry = true;
      }
    }
    i = j + 1;
  }
  for (Candidate& candidate : c)
    if (candidate.twoPerLine) candidate.listEntry = true;
}

// Ranks each group by its real headings (see the header).
void ScoreGroups(Scan& scan) {
  const std::vector<Candidate>& c = scan.candidates;
  for (Group& g : scan.groups) {
    for (const int k : g.members)
      if (!c[static_cast<std::size_t>(k)].listEntry) g.real.push_back(k);
    const std::size_t n = g.real.size();
    if (n < 2 || g.unit == kUnitSpecial) continue;
    std::size_t tiny = 0, shortTitles = 0;
    double ordered = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const Candidate& a = c[static_cast<std::size_t>(g.real[k])];
      const std::size_t next =
          k + 1 < n ? c[static_cast<std::size_t>(g.real[k + 1])].textAt : scan.totalText;
      if (next - a.textAt < 100) ++tiny;
      if (a.titleBytes <= kLongTitle) ++shortTitles;
      if (k + 1 < n) {
        const Candidate& b = c[static_cast<std::size_t>(g.real[k + 1])];
        if (a.value < 0 || b.value < 0) {
          ordered += 0.5;
        } else if (b.value == a.value + 1 || (b.value == 1 && a.value > 1)) {
          ordered += 1;  // the next number, or numbering begun again (in a new volume)
        } else if (b.value > a.value) {
          ordered += 0.5;
        }
      }
    }
    const Candidate& first = c[static_cast<std::size_t>(g.real.front())];
    const double count = static_cast<double>(n);
    const double text = static_cast<double>(scan.totalText - first.textAt);
    const double order = 0.3 + 0.7 * ordered / (count - 1);
    const double titles = 0.5 + 0.5 * static_cast<double>(shortTitles) / count;
    const double full = 1.0 - static_cast<double>(tiny) / count;
    const double perPage = text / count < 100 ? 0.1 : 1.0;
    const double spread =
        std::min(1.0, 0.3 + text / std::max(1.0, static_cast<double>(scan.totalText)));
    g.score = count * order * titles * full * full * perPage * spread;
  }
}

// ---------------------------------------------------------------------------------------------
// Saying a group as an expression or a pattern.

// A literal of a pattern: ASCII characters that mean something to the engine escaped.
Gbk EscapeLiteral(std::string_view text) {
  Gbk out;
  for (std::size_t i = 0; i < text.size();) {
    const int size = CharSize(text, i);
    if (size == 1 && std::strchr("\\^$.|?*+()[]{}", text[i]) != nullptr && text[i] != '\0')
      out += '\\';
    out += text.substr(i, static_cast<std::size_t>(size));
    i += static_cast<std::size_t>(size);
  }
  return out;
}

Gbk UnitText(Code unit) {
  Gbk g(2, '\0');
  g[0] = static_cast<char>(unit >> 8);
  g[1] = static_cast<char>(unit & 0xFF);
  return g;
}

// What a group's real headings (and the special headings joined to them) have in common.
struct Traits {
  int count = 0;  // real headings
  std::uint8_t styles = 0;
  int maxDigits = 0;
  bool indented = false;   // some real heading is indented
  int prefixed = 0;        // real headings with a prefix
  bool samePrefix = true;  // ... all with the same prefix text (spaces after it left out)
  Gbk prefix;
  bool endOrTab = false;  // some heading ends its line, or a tab follows its number
  bool samePunct = true;
  Code punct = 0;
  bool exactWords = true;
  bool listEntries = false;  // the group holds contents-list entries
  bool twoPerLine = false;
  bool spaced = false;        // some numeral has spaces around or inside it ("第 一 回")
  int zhi = 0;                // real 卷之N headings of a kUnitJuanZhi group
  std::vector<int> specials;  // the kSpecialWords among the chapters, in that table's order
};

void NotePrefix(Traits& t, const Candidate& c) {
  t.indented = t.indented || c.indented;
  if (c.prefix.empty()) return;
  Gbk prefix = TrimEnd(c.prefix);
  if (t.prefixed > 0 && prefix != t.prefix) t.samePrefix = false;
  ++t.prefixed;
  t.prefix = std::move(prefix);
}

Traits TraitsOf(const Scan& scan, const Group& g, const std::vector<int>& specials = {}) {
  Traits t;
  t.count = static_cast<int>(g.real.size() + specials.size());
  bool firstPunct = true;
  for (const int k : g.members) {
    const Candidate& c = scan.candidates[static_cast<std::size_t>(k)];
    if (c.listEntry) {
      t.listEntries = true;
      t.twoPerLine = t.twoPerLine || c.twoPerLine;
      continue;
    }
    t.styles |= c.styles;
    t.maxDigits = std::max(t.maxDigits, c.digits);
    NotePrefix(t, c);
    if (c.sep == Sep::End || c.sep == Sep::Tab) t.endOrTab = true;
    if (c.sep == Sep::Punct) {
      if (!firstPunct && c.punct != t.punct) t.samePunct = false;
      t.punct = c.punct;
      firstPunct = false;
    }
    t.exactWords = t.exactWords && c.exactWord;
    t.spaced = t.spaced || c.spaced;
    if (c.zhi) ++t.zhi;
  }
  for (const int k : specials) {
    const Candidate& c = scan.candidates[static_cast<std::size_t>(k)];
    NotePrefix(t, c);
    if (std::find(t.specials.begin(), t.specials.end(), c.special) == t.specials.end())
      t.specials.push_back(c.special);
  }
  std::sort(t.specials.begin(), t.specials.end());
  return t;
}

// The digit class of a group: DefaultDigitClass() when it holds every numeral, else one made of
// the digit-class dialog's alternatives that the numerals need.
Gbk DigitClassFor(const Traits& t, Code unit) {
  if (unit == kUnitChapter) {
    if ((t.styles & kRoman) == 0) return "([0-9]{1,4})";
    return (t.styles & kArabic) ? "([0-9]{1,4}|[IVXLCDM]{1,9})" : "([IVXLCDM]{1,9})";
  }
  if (unit == kUnitNumber) {
    if ((t.styles & kFullWidth) == 0) return "([0-9]{1,4})";
    return (t.styles & kArabic) ? "([0-9０-９]{1,4})"_gbk : "([０-９]{1,4})"_gbk;
  }
  if ((t.styles & (kFullWidth | kFinancial | kIdeoZero | kTenThousand | kTraditional)) == 0 &&
      t.maxDigits <= kMaxNumeralChars)
    return DefaultDigitClass();
  const std::array<Gbk, 4>& captions = DigitClassCaptions();
  std::vector<Gbk> alternatives;
  if (t.styles & kArabic) alternatives.push_back("0-9");
  if (t.styles & kChinese) {
    Gbk chinese = captions[1];
    if (t.styles & kIdeoZero) chinese += "〇"_gbk;
    if (t.styles & kTenThousand) chinese += "万"_gbk;
    if (t.styles & kTraditional) chinese += "兩萬"_gbk;
    alternatives.push_back(chinese);
  }
  if (t.styles & kFinancial) {
    Gbk financial = captions[2];
    if (t.styles & kTenThousand) financial += "万"_gbk;
    if (t.styles & kTraditional) financial += "貳參陸萬"_gbk;
    alternatives.push_back(financial);
  }
  if (t.styles & kFullWidth) alternatives.push_back(captions[3]);
  Gbk cls = "([";
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    if (i > 0) cls += '|';
    cls += alternatives[i];
  }
  cls += "]{1," + DecimalText(std::max(kMaxNumeralChars, t.maxDigits)) + "})";
  return cls;
}

// A class without its capturing parentheses, for lookaheads.
Gbk BareClass(const Gbk& cls) { return "(?:" + cls.substr(1, cls.size() - 2) + ")"; }

// A digit class "([…]{1,N})" whose characters may stand apart: "([…](?:[ 　]*[…]){0,N-1})".
Gbk SpacedClass(const Gbk& cls) {
  const std::size_t close = cls.rfind("]{1,");
  if (cls.size() < 4 || cls.compare(0, 2, "([") != 0 || close == Gbk::npos) return cls;
  const Gbk chars = cls.substr(1, close);  // "[…]"
  const int most = std::max(1, ToInt(cls.substr(close + 4)));
  return "(" + chars + "(?:[ 　]*"_gbk + chars + "){0," + DecimalText(most - 1) + "})";
}

// The heading word and number: "第" + class + unit, "卷之" + class, "Chapter" + spaces + class, or
// the number alone.
Gbk HeadCore(Code unit, const Gbk& cls, const Traits& t) {
  if (unit == kUnitJuanZhi) {
    if (t.zhi == t.count) return "卷之"_gbk + cls;
    return (t.zhi == 0 ? "卷"_gbk : "卷之?"_gbk) + cls;
  }
  if (unit == kUnitChapter)
    return (t.spaced ? "Chapter(?:\\.[ \\t]*|[ \\t]+)" : "Chapter[ \\t]+") + cls + "(?![A-Z0-9])";
  if (unit == kUnitNumber) return cls;
  if (t.spaced)
    return texts::Di() + "[ 　]*"_gbk + SpacedClass(cls) + "[ 　]*"_gbk + UnitText(unit);
  return texts::Di() + cls + UnitText(unit);
}

// The expressions that might say the group, simplest first.
std::vector<Gbk> ExpressionsFor(const Group& g, const Traits& t) {
  std::vector<Gbk> out;
  if (t.listEntries || t.spaced || !t.specials.empty() || g.unit == kUnitNumber) return out;
  if (g.unit == kUnitChapter) {
    // The expression's X takes digits; the word is matched as written.
    if (t.exactWords && (t.styles & kRoman) == 0) out.push_back("Chapter X*");
    return out;
  }
  if (DigitClassFor(t, g.unit) != DefaultDigitClass()) return out;
  Gbk word;
  if (g.unit == kUnitJuanZhi) {
    if (t.zhi != 0 && t.zhi != t.count) return out;  // 卷之N and 卷N in one novel
    word = t.zhi != 0 ? "卷之X"_gbk : "卷X"_gbk;
  } else {
    word = texts::Di() + "X" + UnitText(g.unit);
  }
  if (g.sep == SepClass::Space && !t.endOrTab) out.push_back(word + " *");
  if (g.sep == SepClass::Punct && t.samePunct && t.punct >= 0x100) {
    out.push_back(word + UnitText(t.punct) + "*");
  }
  out.push_back(word + "*");
  return out;
}

// The special headings of `t` as alternatives of a pattern: word kinds alone or before a space or
// a colon and a short title, lead kinds before a short rest; neither with a sentence mark.
Gbk SpecialAlternatives(const Traits& t) {
  Gbk words, leads;
  for (const int w : t.specials) {
    Gbk& list = kSpecialWords[static_cast<std::size_t>(w)].lead ? leads : words;
    if (!list.empty()) list += '|';
    list += CharTables().specials[static_cast<std::size_t>(w)];
  }
  const Gbk rest = "[^\\n，。！？；]{0,"_gbk + DecimalText(kSpecialRestChars) + "}";
  Gbk out;
  if (!words.empty()) out += "(?:" + words + ")(?=(?:[ \\t　：:、]"_gbk + rest + ")?\\r?\\n)";
  if (!leads.empty()) {
    if (!out.empty()) out += '|';
    out += "(?:" + leads + ")(?=" + rest + "\\n)";
  }
  return out;
}

// The patterns that might say the group, simplest first: anchored at line starts, then skipping
// contents lists, then skipping lines that list two headings.
std::vector<Gbk> PatternsFor(const Group& g, const Traits& t, const Gbk& listedHeads) {
  const Gbk cls = DigitClassFor(t, g.unit);
  const Gbk bare = BareClass(cls);
  const bool english = g.unit == kUnitChapter;
  Gbk lead = english ? "(?im)^" : "(?m)^";
  // The prefix: the one text all prefixed headings share, else any short word; optional unless
  // every heading has it.
  Gbk prefix;
  if (t.prefixed > 0) {
    prefix = t.samePrefix ? "(?:" + EscapeLiteral(t.prefix) + "[ \\t　]*)"_gbk
                          : "(?:[^ \\t\\r\\n　第]{1,4}[ \\t　]+|[【〔［（《「\\[(])"_gbk;
    if (t.prefixed < t.count) prefix += "?";
  }
  const Gbk indent = t.indented ? "[ \\t　]*"_gbk : Gbk();
  const bool restart = !indent.empty() || !prefix.empty();
  Gbk base = lead + indent + prefix + (restart ? "\\K" : "");
  Gbk follows;
  switch (english ? SepClass::Space : g.sep) {
    case SepClass::Space:
      follows = english ? "" : "(?=[ \\t　\\r\\n])"_gbk;
      break;
    case SepClass::Punct:
      follows =
          g.unit == kUnitNumber ? "(?=[.．、:：](?![0-9]))"_gbk : "(?=[：、．·—～－:.\\-~])"_gbk;
      break;
    case SepClass::Glued:
      // Run straight on: neither a separator nor a sentence mark follows, and the rest of the
      // line holds no sentence marks.
      follows =
          "(?![ \\t　\\r\\n：、．·—～－:.\\-~，。！？；…”’」』）,;!?])(?=[^，。！？；\\n]*\\n)"_gbk;
      break;
  }
  const Gbk core = HeadCore(g.unit, cls, t);
  const Gbk specials = SpecialAlternatives(t);
  const Gbk head =
      specials.empty() ? core + follows : "(?:" + core + follows + "|" + specials + ")";
  const Gbk tail = "(.*?)\\n";
  const Gbk bareCore = HeadCore(g.unit, bare, t);
  const Gbk anotherHead = "(?![^\\n]*?[ \\t　]"_gbk + bareCore + ")";
  // A list entry is followed by another heading of its kind, or by a heading of a kind listed
  // with it that is itself followed by a heading (a volume entry and its first chapter entry).
  const Gbk optionalPrefix = prefix.empty() || prefix.back() == '?' ? prefix : prefix + "?";
  Gbk listNext = "(?![\\s　]*(?:"_gbk + optionalPrefix + bareCore;
  if (!listedHeads.empty()) {
    listNext += "|(?:" + listedHeads + ")[^\\n]*\\n[\\s　]*(?:"_gbk + listedHeads + ")";
  }
  listNext += "))";
  std::vector<Gbk> out;
  out.push_back(base + head + tail);
  if (t.listEntries) out.push_back(base + head + tail + listNext);
  if (t.twoPerLine) {
    const Gbk twoHead = specials.empty()
                            ? core + anotherHead + follows
                            : "(?:" + core + anotherHead + follows + "|" + specials + ")";
    out.push_back(base + twoHead + tail + listNext);
  }
  return out;
}

struct Found {
  HeadingForm form;
  std::vector<int> positions;  // where the matches start (1-based)
  std::vector<int> lengths;    // and their lengths
  std::vector<Gbk> firstHeadings;
  std::size_t misses = 0;  // lines found that are no real heading, and real headings not found
  std::size_t body = 0;    // where the search began (the start of the body line), 0-based
};

// What `pattern` finds from `body` on, compared with the real headings `expected` (0-based
// offsets, in order).
Found Try(const SearchText& text, const std::vector<std::size_t>& expected,
          const Gbk& expressionOrPattern, bool isPattern, std::size_t body) {
  Found found;
  found.form = {expressionOrPattern, isPattern, 0};
  found.body = body;
  const Regex regex(found.form.Pattern());
  const RegexSearch search = regex.FindAll(text, body);
  if (search.status != RegexStatus::Ok) {
    found.misses = expected.size() + 1;
    return found;
  }
  found.form.count = static_cast<int>(search.matches.size());
  std::size_t k = 0, hits = 0;
  for (const RegexMatch& match : search.matches) {
    if (found.firstHeadings.size() < kFirstHeadingCount)
      found.firstHeadings.push_back(RemoveAll(TrimEnd(match.Text(text.gbk())), "\r\n"));
    found.positions.push_back(match.Position());
    found.lengths.push_back(match.Length());
    const auto at = static_cast<std::size_t>(match.Position() - 1);
    while (k < expected.size() && expected[k] < at) ++k;
    if (k < expected.size() && expected[k] == at) ++hits;
  }
  const auto before = static_cast<std::size_t>(
      std::lower_bound(expected.begin(), expected.end(), body) - expected.begin());
  found.misses = (search.matches.size() - hits) + (expected.size() - before - hits);
  return found;
}

// The heading word and number of a group with its own digit class, without capturing groups.
Gbk BareHead(const Scan& scan, const Group& g) {
  const Traits t = TraitsOf(scan, g);
  return HeadCore(g.unit, BareClass(DigitClassFor(t, g.unit)), t);
}

// The start of the line that holds 0-based offset `at`.
std::size_t LineStartOf(std::string_view text, std::size_t at) {
  const std::size_t lf = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  return lf == std::string_view::npos ? 0 : lf + 1;
}

// The simplest form that finds exactly the group's real headings and `specials` (candidates of
// special headings taken in as chapters), else the closest one. The whole text is searched first;
// when no form is exact and headings of the group stand before its first real one (a contents
// list before a preface), the body is taken to begin at the line of that first real heading.
// With `body`, only from there.
Found Say(const SearchText& text, const Scan& scan, const Group& g,
          const std::vector<int>& specials = {}, std::optional<std::size_t> body = {}) {
  const Traits t = TraitsOf(scan, g, specials);
  Gbk listedHeads;
  if (g.listKinds.size() > 1) {
    for (const int k : g.listKinds) {
      if (!listedHeads.empty()) listedHeads += '|';
      listedHeads += BareHead(scan, scan.groups[static_cast<std::size_t>(k)]);
    }
  }
  std::vector<std::size_t> expected;
  for (const int k : g.real) expected.push_back(scan.candidates[static_cast<std::size_t>(k)].head);
  for (const int k : specials)
    expected.push_back(scan.candidates[static_cast<std::size_t>(k)].head);
  std::sort(expected.begin(), expected.end());
  std::vector<std::size_t> bodies;
  if (body) {
    bodies.push_back(*body);
  } else {
    bodies.push_back(0);
    if (!expected.empty() && !g.members.empty() &&
        scan.candidates[static_cast<std::size_t>(g.members.front())].head < expected.front())
      bodies.push_back(LineStartOf(text.gbk(), expected.front()));
  }
  std::optional<Found> best;
  const auto consider = [&](const Gbk& form, bool isPattern, std::size_t from) {
    Found f = Try(text, expected, form, isPattern, from);
    if (!best || f.misses < best->misses) best = std::move(f);
    return best->misses == 0;
  };
  for (const std::size_t from : bodies) {
    // Searched from a body line after every list entry, the forms need not skip lists.
    Traits own = t;
    if (from > 0) {
      own.listEntries = own.twoPerLine = false;
      for (const int k : g.members) {
        const Candidate& c = scan.candidates[static_cast<std::size_t>(k)];
        if (c.listEntry && c.head >= from) {
          own.listEntries = true;
          own.twoPerLine = own.twoPerLine || c.twoPerLine;
        }
      }
    }
    for (const Gbk& e : ExpressionsFor(g, own))
      if (consider(e, false, from)) return *best;
    for (const Gbk& p : PatternsFor(g, own, listedHeads))
      if (consider(p, true, from)) return *best;
  }
  return *best;
}

int Rank(Code unit) {
  const auto& ranks = CharTables().unitRanks;
  const auto it = ranks.find(unit);
  return it == ranks.end() ? 0 : it->second;
}

// Whether `v`'s real headings could be the volumes of `c`'s: each followed by some of c's before
// the next.
bool CouldHoldChapters(const Scan& scan, const Group& v, const Group& c) {
  if (Rank(v.unit) <= Rank(c.unit) || v.real.size() < 2 || v.real.size() >= c.real.size())
    return false;
  std::size_t k = 0;
  for (std::size_t i = 0; i < v.real.size(); ++i) {
    const int from = v.real[i];
    const int to = i + 1 < v.real.size() ? v.real[i + 1] : static_cast<int>(scan.candidates.size());
    while (k < c.real.size() && c.real[k] < from) ++k;
    if (k >= c.real.size() || c.real[k] > to) return false;
  }
  return true;
}

// The chapters (their heading positions, in order) that paginating in mode "支持分卷" with the
// volume and page forms gives, or nullopt when that pagination fails. Volumes are placed as
// pagination places them: at the first occurrence of their titles, each running to the first
// occurrence of the next heading's text. Pagination finds a volume's chapters by searching its
// part of the text as a whole; for an expression's pattern, whose matches never hold a line end
// but their last byte, that finds exactly the whole text's matches inside the part when the part
// begins and ends at line starts, so the chapters follow from the page matches at hand. Otherwise
// the novel is paginated (a volume title that first occurs inside a line, parts that overlap).
std::optional<std::vector<int>> ChaptersInVolumes(const SearchText& text, const Found& volume,
                                                  const Found& page) {
  const std::string_view gbk = text.gbk();
  const auto lineStart = [&](int position) {
    return position == 1 || (position >= 2 && gbk[static_cast<std::size_t>(position - 2)] == '\n');
  };
  std::vector<int> chapters;
  if (page.body != volume.body) return std::nullopt;  // both are searched from one body line
  if (!volume.form.isPattern && !page.form.isPattern) {
    const std::size_t n = volume.positions.size();
    std::vector<RegexMatch> headings(n);
    for (std::size_t i = 0; i < n; ++i)
      headings[i].groups.push_back({volume.positions[i], volume.lengths[i]});
    const VolumePlacement placed = PlaceVolumes(gbk, headings);
    const int end = static_cast<int>(gbk.size()) + 1;
    bool simple = true;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n && simple; ++i) {
      const int from = placed.starts[i];
      const int to = placed.ends[i];
      if (from < 1 || to <= from) return std::nullopt;  // an empty volume ends pagination
      // Parts that begin and end at line starts and follow each other without a gap.
      simple = lineStart(from) && (to == end || (lineStart(to) && to == placed.starts[i + 1]));
      while (k < page.positions.size() && page.positions[k] < from) ++k;
      std::size_t inPart = 0;
      for (; k < page.positions.size() && page.positions[k] + page.lengths[k] <= to; ++k) {
        chapters.push_back(page.positions[k]);
        ++inPart;
      }
      if (simple && inPart == 0) return std::nullopt;
    }
    if (simple) return chapters;
    chapters.clear();
  }
  PaginationSettings settings;
  settings.mode = ModeVolumes();
  settings.volumePattern = volume.form.Pattern();
  settings.pagePattern = page.form.Pattern();
  settings.bodyLine = page.body == 0 ? 0 : LineAt(gbk, page.body);
  const PaginationResult r = PaginateNovel(text, settings);
  if (r.outcome != PaginationOutcome::Ok) return std::nullopt;
  for (const ContentsItem& item : r.table.Items())
    if (item.parent >= 0 && item.headingPosition > 0) chapters.push_back(item.headingPosition);
  return chapters;
}

constexpr std::size_t kMaxSuggestions = 5;
constexpr double kMinScore = 1.0;
constexpr std::size_t kMaxVolumeTries = 3;

}  // namespace

namespace {

// `value` in Chinese numerals as headings write them: 十二, 一百零五, 一千二百, 三万零一.
Gbk ChineseNumeral(long long value) {
  static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char* const kUnits[] = {"", "十", "百", "千"};
  if (value <= 0) return Utf8ToGbk(kDigits[0]);
  const auto below = [](long long n, bool leading) {  // 1 … 9999
    std::string out;
    bool zero = false;
    for (int p = 3; p >= 0; --p) {
      long long scale = 1;
      for (int k = 0; k < p; ++k) scale *= 10;
      const auto d = static_cast<int>((n / scale) % 10);
      if (d == 0) {
        zero = !out.empty();
        continue;
      }
      if (zero) out += kDigits[0];
      zero = false;
      if (!(d == 1 && p == 1 && out.empty() && leading)) out += kDigits[d];
      out += kUnits[p];
    }
    return out;
  };
  std::string utf8;
  if (value >= 10000) {
    utf8 = below(value / 10000 % 10000, true) + "万";
    if (value % 10000 != 0)
      utf8 += (value % 10000 < 1000 ? "零" : "") + below(value % 10000, false);
  } else {
    utf8 = below(value, true);
  }
  return Utf8ToGbk(utf8);
}

}  // namespace

Gbk HeadingNumber::Label(long long number) const {
  return before + (chinese ? ChineseNumeral(number) : DecimalText(number)) + after;
}

std::optional<HeadingNumber> ParseHeadingNumber(std::string_view heading) {
  const std::size_t end = heading.size();
  const std::size_t start = SkipSpaces(heading, 0, end);
  std::size_t at = start;
  std::optional<Head> head = at < end ? ParseHead(heading, at, end) : std::nullopt;
  if (!head && at < end) {
    at = AfterPrefix(heading, start, end);
    if (at != std::string_view::npos && at < end) head = ParseHead(heading, at, end);
  }
  if (!head && at < end) {
    at = AfterGluedTitle(heading, start, end);
    if (at != std::string_view::npos) head = ParseHead(heading, at, end);
  }
  if (!head || head->number.value < 0) return std::nullopt;
  HeadingNumber n;
  n.value = head->number.value;
  n.chinese = (head->number.styles & (kChinese | kFinancial)) != 0;
  switch (head->unit) {
    case kUnitJuanZhi:
      n.before = head->zhi ? "卷之"_gbk : "卷"_gbk;
      break;
    case kUnitChapter:
      n.before = "Chapter ";
      break;
    case kUnitNumber:
      break;
    default:
      n.before = texts::Di();
      n.after = UnitText(head->unit);
  }
  return n;
}

Gbk HeadingForm::Pattern() const {
  return isPattern ? text : ExpressionToPattern(text, DefaultDigitClass());
}

Gbk HeadingSuggestion::Mode() const { return volume ? ModeVolumes() : ModeDirect(); }

PaginationSettings HeadingSuggestion::Settings() const {
  PaginationSettings settings;
  settings.mode = Mode();
  settings.pagePattern = page.Pattern();
  settings.volumePattern = volume ? volume->Pattern() : DefaultVolumeExpr();
  settings.bodyLine = bodyLine;
  return settings;
}

namespace {

std::vector<HeadingSuggestion> Suggest(const SearchText& text, Scan scan);

}  // namespace

std::vector<HeadingSuggestion> DetectHeadings(std::string_view text) {
  // The lines are scanned while the text's UTF-8 form is made.
  std::future<Scan> scan = std::async(std::launch::async, [text] { return ScanLines(text); });
  const SearchText searchText(text);
  return Suggest(searchText, scan.get());
}

std::vector<HeadingSuggestion> DetectHeadings(const SearchText& text) {
  return Suggest(text, ScanLines(text.gbk()));
}

namespace {

// The special headings (楔子, 番外 …) that join group `g`'s chapters: those outside contents
// lists, an opening one before the first chapter, a closing one after it.
std::vector<int> SpecialsFor(const Scan& scan, const Group& g) {
  std::vector<int> out;
  if (g.real.empty() || Rank(g.unit) > 3) return out;
  const std::size_t first = scan.candidates[static_cast<std::size_t>(g.real.front())].head;
  for (const Group& s : scan.groups) {
    if (s.unit != kUnitSpecial) continue;
    for (const int k : s.members) {
      const Candidate& c = scan.candidates[static_cast<std::size_t>(k)];
      if (c.listEntry) continue;
      if (kSpecialWords[static_cast<std::size_t>(c.special)].prologue == (c.head < first))
        out.push_back(k);
    }
  }
  return out;
}

std::vector<HeadingSuggestion> Suggest(const SearchText& text, Scan scan) {
  MarkListEntries(scan);
  ScoreGroups(scan);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < scan.groups.size(); ++i)
    if (scan.groups[i].score >= kMinScore) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return scan.groups[a].score > scan.groups[b].score;
  });
  if (order.size() > kMaxSuggestions) order.resize(kMaxSuggestions);

  std::map<std::size_t, Found> said;
  const auto sayGroup = [&](std::size_t i) -> const Found& {
    auto it = said.find(i);
    if (it == said.end()) {
      const Group& g = scan.groups[i];
      it = said.emplace(i, Say(text, scan, g, SpecialsFor(scan, g))).first;
    }
    return it->second;
  };
  const auto lineOf = [&](std::size_t body) { return body == 0 ? 0 : LineAt(text.gbk(), body); };

  std::vector<HeadingSuggestion> suggestions;
  for (const std::size_t i : order) {
    const Found& found = sayGroup(i);
    if (found.form.count < 2) continue;
    const bool repeated =
        std::any_of(suggestions.begin(), suggestions.end(), [&](const HeadingSuggestion& s) {
          return s.page.Pattern() == found.form.Pattern() && s.bodyLine == lineOf(found.body);
        });
    if (repeated) continue;
    HeadingSuggestion s;
    s.page = found.form;
    s.chapters = found.form.count;
    s.firstHeadings = found.firstHeadings;
    s.bodyLine = lineOf(found.body);
    if (suggestions.empty()) {
      // The volumes: the groups of a higher unit that could hold these chapters, most headings
      // first, as long as paginating with both works.
      std::vector<std::size_t> volumes;
      for (std::size_t v = 0; v < scan.groups.size(); ++v)
        if (v != i && CouldHoldChapters(scan, scan.groups[v], scan.groups[i])) volumes.push_back(v);
      std::stable_sort(volumes.begin(), volumes.end(), [&](std::size_t a, std::size_t b) {
        return scan.groups[a].real.size() > scan.groups[b].real.size();
      });
      if (volumes.size() > kMaxVolumeTries) volumes.resize(kMaxVolumeTries);
      for (const std::size_t v : volumes) {
        std::optional<Found> ownVolume, ownPage;
        const Found* volume = &sayGroup(v);
        const Found* page = &found;
        if (volume->body != 0 || page->body != 0) {
          // One body line for both: the line of the first real volume or chapter heading.
          const Group& vg = scan.groups[v];
          const Group& pg = scan.groups[i];
          const std::size_t first =
              std::min(scan.candidates[static_cast<std::size_t>(vg.real.front())].head,
                       scan.candidates[static_cast<std::size_t>(pg.real.front())].head);
          const std::size_t body = LineStartOf(text.gbk(), first);
          if (volume->body != body) volume = &ownVolume.emplace(Say(text, scan, vg, {}, body));
          if (page->body != body)
            page = &ownPage.emplace(Say(text, scan, pg, SpecialsFor(scan, pg), body));
        }
        if (volume->form.count < 2) continue;
        const std::optional<std::vector<int>> chapters = ChaptersInVolumes(text, *volume, *page);
        if (!chapters) continue;
        // Chapters before the first volume heading would go into the preface: the chapters must
        // be the page pattern's own headings after the first volume heading, all of them.
        const auto after = std::lower_bound(page->positions.begin(), page->positions.end(),
                                            volume->positions.front());
        if (!std::equal(chapters->begin(), chapters->end(), after, page->positions.end())) continue;
        std::vector<Gbk> firstHeadings;
        for (auto it = after;
             it != page->positions.end() && firstHeadings.size() < kFirstHeadingCount; ++it) {
          const auto index = static_cast<std::size_t>(it - page->positions.begin());
          firstHeadings.push_back(RemoveAll(
              TrimEnd(text.gbk().substr(static_cast<std::size_t>(page->positions[index] - 1),
                                        static_cast<std::size_t>(page->lengths[index]))),
              "\r\n"));
        }
        s.page = page->form;
        s.volume = volume->form;
        s.chapters = static_cast<int>(chapters->size());
        s.firstHeadings = std::move(firstHeadings);
        s.bodyLine = lineOf(page->body);
        break;
      }
    }
    suggestions.push_back(std::move(s));
  }
  return suggestions;
}

}  // namespace

FileResult StoreHeadingSuggestion(const NovelConfig& novel, const HeadingSuggestion& suggestion) {
  std::vector<IniChange> changes = {{"分页方式"_gbk, suggestion.Mode()},
                                    {"页表达式"_gbk, suggestion.page.Pattern()}};
  if (suggestion.volume) changes.push_back({"卷表达式"_gbk, suggestion.volume->Pattern()});
  changes.push_back({novel_keys::BodyLine(), suggestion.bodyLine > 1
                                                 ? std::optional<Gbk>(DecimalText(suggestion.bodyLine))
                                                 : std::nullopt});
  return novel.WriteKeys("设定"_gbk, changes);
}

HeadingCount CountHeadings(const SearchText& text, const PaginationSettings& settings) {
  HeadingCount count;
  if (settings.mode != ModeDirect() && settings.mode != ModeVolumes()) return count;
  count.volumes = settings.mode == ModeVolumes();
  count.refusal = EmptyHeadingRefusal(settings);
  if (!count.refusal.empty()) return count;
  const std::size_t limit = SaneItemLimit(text.gbk().size());
  const PaginationResult r = PaginateNovel(text, settings, {limit});
  if (r.outcome == PaginationOutcome::TooManyHeadings) {
    count.tooMany = r.headingCount;
    return count;
  }
  if (r.outcome == PaginationOutcome::NoVolumeHeading) return count;
  for (const ContentsItem& item : r.table.Items()) {
    if (item.headingPosition <= 0) continue;
    if (item.parent < 0) {
      ++count.volumeCount;
      continue;
    }
    ++count.chapterCount;
    if (count.firstHeadings.size() < kFirstHeadingCount) count.firstHeadings.push_back(item.text);
  }
  return count;
}

namespace {

// `pattern` with "%1", "%2", ... replaced by the values, in one pass (a value holding "%2" stays).
Gbk Fill(std::string_view pattern, const std::vector<Gbk>& values) {
  Gbk out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += values[n];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

// `text` cut to the width of `maxChars` Chinese characters (a half-width character is half as
// wide), with "…" when something was cut.
Gbk Shorten(std::string_view text, int maxChars) {
  std::size_t i = 0;
  int width = 0;
  while (i < text.size()) {
    const int size = CharSize(text, i);
    const int w = size == 1 ? 1 : 2;
    if (width + w > 2 * maxChars) break;
    width += w;
    i += static_cast<std::size_t>(size);
  }
  if (i >= text.size()) return Gbk(text);
  return Gbk(text.substr(0, i)) + texts::Ellipsis();
}

}  // namespace

constexpr std::string_view kFullWidthColon = "\xA3\xBA";  // "：", the end of both preview texts

Gbk HeadingPreviewText(const HeadingCount& count, int maxHeadingChars) {
  if (!count.refusal.empty()) return count.refusal;
  if (count.tooMany > 0)
    return Fill(texts::PreviewTooMany(), {DecimalText(static_cast<long long>(count.tooMany))});
  Gbk line = count.volumes ? Fill(texts::PreviewVolumes(),
                                  {DecimalText(count.volumeCount), DecimalText(count.chapterCount)})
                           : Fill(texts::Preview(), {DecimalText(count.chapterCount)});
  // Nothing found: no colon before a list that is not there.
  if (count.firstHeadings.empty()) return line.substr(0, line.size() - kFullWidthColon.size());
  for (std::size_t i = 0; i < count.firstHeadings.size(); ++i) {
    if (i > 0) line += texts::PreviewJoin();
    line += Shorten(Trim(count.firstHeadings[i]), maxHeadingChars);
  }
  return line;
}

Gbk SuggestionQuestion(std::string_view outcomePrompt, const HeadingSuggestion& suggestion) {
  const std::size_t lineEnd = outcomePrompt.find("\r\n");
  Gbk question(outcomePrompt.substr(0, lineEnd));
  question += "\r\n";
  if (suggestion.volume) {
    question += Fill(texts::SuggestionWithVolumes(),
                     {suggestion.volume->text, suggestion.page.text,
                      DecimalText(suggestion.volume->count), DecimalText(suggestion.chapters)});
  } else {
    question += Fill(texts::Suggestion(), {suggestion.page.text, DecimalText(suggestion.chapters)});
  }
  return question;
}

}  // namespace mz
