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
  kArabic = 1,        // 0-9
  kFullWidth = 2,     // ０-９
  kChinese = 4,       // 零○一二三四五六七八九十百千两
  kFinancial = 8,     // 壹贰叁肆伍陆柒捌玖拾佰仟
  kRoman = 16,        // I V X L C D M
  kIdeoZero = 32,     // 〇, which DefaultDigitClass() does not hold
  kTenThousand = 64,  // 万, neither
};

struct NumeralChar {
  int digit = -1;      // 0..9, or -1 for a multiplier
  int multiplier = 0;  // 10, 100, 1000, 10000
  std::uint8_t style = 0;
};

// Pseudo units for the headings without 第.
constexpr Code kUnitJuanZhi = 1;  // 卷之N
constexpr Code kUnitChapter = 2;  // Chapter N

struct Tables {
  std::unordered_map<Code, NumeralChar> numerals;
  std::unordered_map<Code, int> unitRanks;  // unit -> rank: a higher rank holds lower ones
  Code di = 0, juan = 0, zhi = 0, fullSpace = 0xA1A1;
  std::vector<Code> sentenceMarks;  // after a number they make the line a sentence
  std::vector<Code> clauseMarks;    // in a title run straight on, they make it a sentence
  std::vector<Code> joinMarks;      // a colon-like mark between number and title
  std::vector<Code> openBrackets;   // a prefix without a space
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
                                                 {"章", 2}, {"回", 2}, {"话", 2}, {"节", 1}};
    for (const auto& [unit, rank] : units) t.unitRanks[CodeOf(unit)] = rank;
    t.unitRanks[kUnitJuanZhi] = 4;
    t.unitRanks[kUnitChapter] = 2;
    t.di = CodeOf("第");
    t.juan = CodeOf("卷");
    t.zhi = CodeOf("之");
    for (const char* c : {"，", "。", "！", "？", "；", "…", "”", "’", "」", "』", "）"})
      t.sentenceMarks.push_back(CodeOf(c));
    for (const char* c : {"，", "。", "！", "？", "；"}) t.clauseMarks.push_back(CodeOf(c));
    for (const char* c : {"：", "、", "．", "·", "—", "～", "－"}) t.joinMarks.push_back(CodeOf(c));
    for (const char* c : {"【", "〔", "［", "（", "《", "「"}) t.openBrackets.push_back(CodeOf(c));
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
};

// The numeral at `i` (a character boundary) before `end`: digits, Chinese or financial numerals.
Numeral ParseNumeral(std::string_view text, std::size_t i, std::size_t end) {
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
  int pending = -1;
  bool positional = false;
  while (n.end + 1 < end && n.chars <= kMaxNumeralChars) {
    const auto it = t.numerals.find(CodeAt(text, n.end));
    if (it == t.numerals.end()) break;
    const NumeralChar& c = it->second;
    n.styles |= c.style;
    if (c.digit >= 0) {
      concat = concat * 10 + c.digit;
      pending = c.digit;
    } else if (c.multiplier == 10000) {
      positional = true;
      section += pending < 0 ? 0 : pending;
      total += (section == 0 ? 1 : section) * 10000;
      section = 0;
      pending = -1;
    } else {
      positional = true;
      section += (pending < 0 ? 1 : pending) * c.multiplier;
      pending = -1;
    }
    n.end += 2;
    ++n.chars;
  }
  if (n.chars > 0) n.value = positional ? total + section + (pending < 0 ? 0 : pending) : concat;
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
};

// The heading that starts at `i` (a character boundary), if any.
std::optional<Head> ParseHead(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  if (i + 1 >= end) return std::nullopt;
  const auto c0 = static_cast<unsigned char>(text[i]);
  if (IsLeadByte(c0)) {
    const Code code = CodeAt(text, i);
    if (code == t.di) {
      const Numeral n = ParseNumeral(text, i + 2, end);
      if (n.chars == 0 || n.chars > kMaxNumeralChars || n.end + 1 >= end ||
          !IsLeadByte(static_cast<unsigned char>(text[n.end])))
        return std::nullopt;
      const Code unit = CodeAt(text, n.end);
      if (!t.unitRanks.contains(unit)) return std::nullopt;
      return Head{unit, n.end + 2, n, true};
    }
    if (code == t.juan && i + 3 < end && CodeAt(text, i + 2) == t.zhi) {
      const Numeral n = ParseNumeral(text, i + 4, end);
      if (n.chars == 0 || n.chars > kMaxNumeralChars) return std::nullopt;
      return Head{kUnitJuanZhi, n.end, n, true};
    }
    return std::nullopt;
  }
  if ((c0 | 0x20) != 'c' || end - i < 9 || AsciiLower(text.substr(i, 7)) != "chapter")
    return std::nullopt;
  Head head;
  head.unit = kUnitChapter;
  head.exactWord = text.substr(i, 7) == "Chapter";
  std::size_t j = i + 7;
  int spaces = 0;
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

// A prefix before the heading at `i`: an opening bracket, or one to four characters (no space, no
// sentence mark, no 第) followed by spaces. Returns where the heading would start, or npos.
std::size_t AfterPrefix(std::string_view text, std::size_t i, std::size_t end) {
  const Tables& t = CharTables();
  if (i + 1 < end && IsLeadByte(static_cast<unsigned char>(text[i])) &&
      Contains(t.openBrackets, CodeAt(text, i)))
    return i + 2;
  if (text[i] == '[' || text[i] == '(') return i + 1;
  std::size_t k = i;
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

Scan ScanLines(std::string_view text) {
  Scan scan;
  std::map<std::pair<Code, SepClass>, int> groupIndex;
  std::size_t textBytes = 0;
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (pos < size) {
    const void* lf = std::memchr(text.data() + pos, '\n', size - pos);
    const std::size_t lineEnd =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : size;
    std::size_t end = lineEnd;
    if (end > pos && text[end - 1] == '\r') --end;
    const std::size_t start = SkipSpaces(text, pos, end);
    if (start < end) {
      std::size_t at = start;
      std::optional<Head> head = ParseHead(text, at, end);
      if (!head) {
        at = AfterPrefix(text, start, end);
        if (at != std::string_view::npos && at < end) head = ParseHead(text, at, end);
      }
      std::optional<Sep> sep;
      if (head) sep = SeparatorAt(text, head->end, end);
      // Run straight on, a title with sentence marks is a sentence ("第一节课是数学，然后…").
      if (sep == Sep::Glued && HoldsSentenceMark(text, head->end, end)) sep.reset();
      // A pattern's heading ends with its line end: a last line without one is never a heading.
      if (head && sep && lf != nullptr) {
        Candidate c;
        c.head = at;
        c.textAt = textBytes;
        c.value = head->number.value;
        c.titleBytes = static_cast<int>(end - head->end);
        c.indented = start > pos;
        if (at != start) c.prefix = text.substr(start, at - start);
        c.sep = *sep;
        if (c.sep == Sep::Punct) {
          c.punct = IsLeadByte(static_cast<unsigned char>(text[head->end]))
                        ? CodeAt(text, head->end)
                        : static_cast<unsigned char>(text[head->end]);
        }
        c.styles = head->number.styles;
        c.digits = head->number.chars;
        c.exactWord = head->exactWord;
        c.twoPerLine = HoldsAnotherHead(text, head->end, end, head->unit);
        const SepClass cls = head->unit == kUnitChapter ? SepClass::Space : ClassOf(c.sep);
        const auto [it, added] = groupIndex.try_emplace({head->unit, cls}, scan.groups.size());
        if (added) scan.groups.push_back({head->unit, cls, {}, {}, {}, 0});
        c.group = it->second;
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
  return scan;
}

// Marks the entries of contents lists. A run is a stretch of heading lines with next to no text
// between them. Read from its end, the run's last heading of each kind may be a real heading (the
// first chapter right after the list, a volume and its first chapter); everything before the
// first kind seen twice belongs to the list, and so does a last heading whose number just goes on
// counting the list's. A line with two headings of its kind is a list entry too.
void MarkListEntries(Scan& scan) {
  std::vector<Candidate>& c = scan.candidates;
  const std::size_t m = c.size();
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
    if (n < 2) continue;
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

// What a group's real headings have in common.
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
};

Traits TraitsOf(const Scan& scan, const Group& g) {
  Traits t;
  t.count = static_cast<int>(g.real.size());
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
    t.indented = t.indented || c.indented;
    if (!c.prefix.empty()) {
      Gbk prefix = TrimEnd(c.prefix);
      if (t.prefixed > 0 && prefix != t.prefix) t.samePrefix = false;
      ++t.prefixed;
      t.prefix = std::move(prefix);
    }
    if (c.sep == Sep::End || c.sep == Sep::Tab) t.endOrTab = true;
    if (c.sep == Sep::Punct) {
      if (!firstPunct && c.punct != t.punct) t.samePunct = false;
      t.punct = c.punct;
      firstPunct = false;
    }
    t.exactWords = t.exactWords && c.exactWord;
  }
  return t;
}

// The digit class of a group: DefaultDigitClass() when it holds every numeral, else one made of
// the digit-class dialog's alternatives that the numerals need.
Gbk DigitClassFor(const Traits& t, bool english) {
  if (english) {
    if ((t.styles & kRoman) == 0) return "([0-9]{1,4})";
    return (t.styles & kArabic) ? "([0-9]{1,4}|[IVXLCDM]{1,9})" : "([IVXLCDM]{1,9})";
  }
  if ((t.styles & (kFullWidth | kFinancial | kIdeoZero | kTenThousand)) == 0 &&
      t.maxDigits <= kMaxNumeralChars)
    return DefaultDigitClass();
  const std::array<Gbk, 4>& captions = DigitClassCaptions();
  std::vector<Gbk> alternatives;
  if (t.styles & kArabic) alternatives.push_back("0-9");
  if (t.styles & kChinese) {
    Gbk chinese = captions[1];
    if (t.styles & kIdeoZero) chinese += "〇"_gbk;
    if (t.styles & kTenThousand) chinese += "万"_gbk;
    alternatives.push_back(chinese);
  }
  if (t.styles & kFinancial) {
    Gbk financial = captions[2];
    if (t.styles & kTenThousand) financial += "万"_gbk;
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

// The heading word and number: "第" + class + unit, "卷之" + class, "Chapter" + spaces + class.
Gbk HeadCore(Code unit, const Gbk& cls) {
  if (unit == kUnitJuanZhi) return "卷之"_gbk + cls;
  if (unit == kUnitChapter) return "Chapter[ \\t]+" + cls + "(?![A-Z0-9])";
  return texts::Di() + cls + UnitText(unit);
}

// The expressions that might say the group, simplest first.
std::vector<Gbk> ExpressionsFor(const Group& g, const Traits& t) {
  std::vector<Gbk> out;
  if (t.listEntries) return out;
  if (g.unit == kUnitChapter) {
    // The expression's X takes digits; the word is matched as written.
    if (t.exactWords && (t.styles & kRoman) == 0) out.push_back("Chapter X*");
    return out;
  }
  if (DigitClassFor(t, false) != DefaultDigitClass()) return out;
  const Gbk word = g.unit == kUnitJuanZhi ? "卷之X"_gbk : texts::Di() + "X" + UnitText(g.unit);
  if (g.sep == SepClass::Space && !t.endOrTab) out.push_back(word + " *");
  if (g.sep == SepClass::Punct && t.samePunct && t.punct >= 0x100) {
    out.push_back(word + UnitText(t.punct) + "*");
  }
  out.push_back(word + "*");
  return out;
}

// The patterns that might say the group, simplest first: anchored at line starts, then skipping
// contents lists, then skipping lines that list two headings.
std::vector<Gbk> PatternsFor(const Group& g, const Traits& t, const Gbk& listedHeads) {
  const Gbk cls = DigitClassFor(t, g.unit == kUnitChapter);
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
  Gbk tail;
  switch (english ? SepClass::Space : g.sep) {
    case SepClass::Space:
      tail = english ? "" : "(?=[ \\t　\\r\\n])"_gbk;
      break;
    case SepClass::Punct:
      tail = "(?=[：、．·—～－:.\\-~])"_gbk;
      break;
    case SepClass::Glued:
      // Run straight on: neither a separator nor a sentence mark follows, and the rest of the
      // line holds no sentence marks.
      tail =
          "(?![ \\t　\\r\\n：、．·—～－:.\\-~，。！？；…”’」』）,;!?])(?=[^，。！？；\\n]*\\n)"_gbk;
      break;
  }
  tail += "(.*?)\\n";
  const Gbk core = HeadCore(g.unit, cls);
  const Gbk bareCore = HeadCore(g.unit, bare);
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
  out.push_back(base + core + tail);
  if (t.listEntries) out.push_back(base + core + tail + listNext);
  if (t.twoPerLine) out.push_back(base + core + anotherHead + tail + listNext);
  return out;
}

struct Found {
  HeadingForm form;
  std::vector<int> positions;  // where the matches start (1-based)
  std::vector<int> lengths;    // and their lengths
  std::vector<Gbk> firstHeadings;
  std::size_t misses = 0;  // lines found that are no real heading, and real headings not found
};

// What `pattern` finds, compared with the group's real headings.
Found Try(const SearchText& text, const Scan& scan, const Group& g, const Gbk& expressionOrPattern,
          bool isPattern) {
  Found found;
  found.form = {expressionOrPattern, isPattern, 0};
  const Regex regex(found.form.Pattern());
  const RegexSearch search = regex.FindAll(text);
  if (search.status != RegexStatus::Ok) {
    found.misses = g.real.size() + 1;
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
    while (k < g.real.size() && scan.candidates[static_cast<std::size_t>(g.real[k])].head < at) ++k;
    if (k < g.real.size() && scan.candidates[static_cast<std::size_t>(g.real[k])].head == at)
      ++hits;
  }
  found.misses = (search.matches.size() - hits) + (g.real.size() - hits);
  return found;
}

// The heading word and number of a group with its own digit class, without capturing groups.
Gbk BareHead(const Scan& scan, const Group& g) {
  return HeadCore(g.unit, BareClass(DigitClassFor(TraitsOf(scan, g), g.unit == kUnitChapter)));
}

// The simplest form that finds exactly the group's real headings, else the closest one.
Found Say(const SearchText& text, const Scan& scan, const Group& g) {
  const Traits t = TraitsOf(scan, g);
  Gbk listedHeads;
  if (g.listKinds.size() > 1) {
    for (const int k : g.listKinds) {
      if (!listedHeads.empty()) listedHeads += '|';
      listedHeads += BareHead(scan, scan.groups[static_cast<std::size_t>(k)]);
    }
  }
  std::optional<Found> best;
  const auto consider = [&](const Gbk& form, bool isPattern) {
    Found f = Try(text, scan, g, form, isPattern);
    if (!best || f.misses < best->misses) best = std::move(f);
    return best->misses == 0;
  };
  for (const Gbk& e : ExpressionsFor(g, t))
    if (consider(e, false)) return *best;
  for (const Gbk& p : PatternsFor(g, t, listedHeads))
    if (consider(p, true)) return *best;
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
  if (!volume.form.isPattern && !page.form.isPattern) {
    const std::size_t n = volume.positions.size();
    std::vector<std::string_view> headings;
    for (std::size_t i = 0; i < n; ++i) {
      headings.push_back(gbk.substr(static_cast<std::size_t>(volume.positions[i] - 1),
                                    static_cast<std::size_t>(volume.lengths[i])));
    }
    const VolumePlacement placed = PlaceVolumes(text, headings);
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

Gbk HeadingForm::Pattern() const {
  return isPattern ? text : ExpressionToPattern(text, DefaultDigitClass());
}

Gbk HeadingSuggestion::Mode() const { return volume ? ModeVolumes() : ModeDirect(); }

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
    if (it == said.end()) it = said.emplace(i, Say(text, scan, scan.groups[i])).first;
    return it->second;
  };

  std::vector<HeadingSuggestion> suggestions;
  for (const std::size_t i : order) {
    const Found& found = sayGroup(i);
    if (found.form.count < 2) continue;
    const bool repeated = std::any_of(
        suggestions.begin(), suggestions.end(),
        [&](const HeadingSuggestion& s) { return s.page.Pattern() == found.form.Pattern(); });
    if (repeated) continue;
    HeadingSuggestion s;
    s.page = found.form;
    s.chapters = found.form.count;
    s.firstHeadings = found.firstHeadings;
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
        const Found& volume = sayGroup(v);
        if (volume.form.count < 2) continue;
        const std::optional<std::vector<int>> chapters = ChaptersInVolumes(text, volume, found);
        if (!chapters) continue;
        // Volumes are placed at the first occurrence of their titles: the chapters must be the
        // page pattern's own headings after the first volume heading, all of them.
        const auto after = std::lower_bound(found.positions.begin(), found.positions.end(),
                                            volume.positions.front());
        if (!std::equal(chapters->begin(), chapters->end(), after, found.positions.end())) continue;
        std::vector<Gbk> firstHeadings;
        for (auto it = after;
             it != found.positions.end() && firstHeadings.size() < kFirstHeadingCount; ++it) {
          const auto index = static_cast<std::size_t>(it - found.positions.begin());
          firstHeadings.push_back(RemoveAll(
              TrimEnd(text.gbk().substr(static_cast<std::size_t>(found.positions[index] - 1),
                                        static_cast<std::size_t>(found.lengths[index]))),
              "\r\n"));
        }
        s.volume = volume.form;
        s.chapters = static_cast<int>(chapters->size());
        s.firstHeadings = std::move(firstHeadings);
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
  return novel.WriteKeys("设定"_gbk, changes);
}

HeadingCount CountHeadings(const SearchText& text, const PaginationSettings& settings) {
  HeadingCount count;
  if (settings.mode != ModeDirect() && settings.mode != ModeVolumes()) return count;
  count.volumes = settings.mode == ModeVolumes();
  const PaginationResult r = PaginateNovel(text, settings);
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
