// Tests of the places of a find's hits in the page as the reading view shows it.
#include "core/find/hit_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display/page_composer.h"
#include "core/text/encoding.h"

namespace mz {

void PrintTo(const HitMark& m, std::ostream* os) {
  *os << "{pos " << m.position << ", " << m.anchor << ":" << m.from << " - " << m.endAnchor << ":"
      << m.to << ", \"" << GbkToUtf8(m.shown) << "\"}";
}

namespace {

// Byte offsets of the page below (GBK: two bytes a Chinese character):
//   0 第一章 山 (9 bytes, the title) CR LF
//  11 　　 15 甲 17 文 19 abc 22 "x" 25 CR LF
//  27 乙 29 abc 32 CR LF
//  34 丙 36 　 38 国 40 CR LF
constexpr std::size_t kPageOffset = 1000;  // where the page starts in the novel

struct Case {
  const char* name;
  std::vector<std::pair<std::size_t, int>> hits;  // page offset, length
  ConversionMode conversion;
  std::size_t begin, end;  // the part of the page on display
  std::vector<HitMark> expected;
};

TEST(HitMarksOfPage, MarksEachHitWhereThePageShowsIt) {
  const Gbk title = Utf8ToGbk("第一章 山");
  const Gbk page = Utf8ToGbk("第一章 山\r\n　　甲文abc\"x\"\r\n乙abc\r\n丙　国\r\n");
  ASSERT_EQ(page.size(), 42u);
  PageRequest request;
  request.title = title;
  request.pageText = page;
  const ComposedPage composed = ComposePage(request);
  ASSERT_EQ(composed.pieces.size(), 3u);
  ASSERT_EQ(composed.pieces[0].at, 15u);
  ASSERT_EQ(composed.pieces[1].at, 27u);
  ASSERT_EQ(composed.pieces[2].at, 34u);
  auto pos = [](std::size_t offset) { return static_cast<int>(kPageOffset + offset + 1); };
  const auto none = ConversionMode::None;

  const Case cases[] = {
      {"a text in two lines",
       {{19, 3}, {29, 3}},
       none,
       0,
       42,
       {{pos(19), 15, 2, 15, 5, "abc"}, {pos(29), 27, 1, 27, 4, "abc"}}},
      {"inside the heading: in the title",
       {{7, 2}},
       none,
       0,
       42,
       {{pos(7), -1, 4, -1, 5, Utf8ToGbk("山")}}},
      {"after a full-width space, converted",
       {{38, 2}},
       ConversionMode::Traditional,
       0,
       42,
       {{pos(38), 34, 3, 34, 4, Utf8ToGbk("國")}}},
      {"double quotes show as single ones",
       {{22, 3}},
       none,
       0,
       42,
       {{pos(22), 15, 5, 15, 8, "'x'"}}},
      {"over a line end", {{29, 7}}, none, 0, 42, {{pos(29), 27, 1, 34, 1, ""}}},
      {"a blank run and a line end are not shown", {{11, 4}, {25, 2}}, none, 0, 42, {}},
      {"outside the part on display",
       {{19, 3}, {29, 3}},
       none,
       0,
       27,
       {{pos(19), 15, 2, 15, 5, "abc"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FindHit> hits;
    for (const auto& [offset, length] : c.hits) hits.push_back({pos(offset), length});
    const ShownPageText shown{page, title, &composed.pieces, c.begin, c.end, c.conversion};
    EXPECT_EQ(HitMarksOfPage(shown, kPageOffset, hits), c.expected);
  }
}

}  // namespace
}  // namespace mz
