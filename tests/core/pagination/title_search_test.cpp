// Tests of finding where many titles first occur in a long text.
#include "core/pagination/title_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/encoding.h"
#include "core/text/gbk.h"

namespace mz {
namespace {

using namespace mz::literals;

// A text of several megabytes (searched in pieces on several threads where there are several):
// each needle's first occurrence is the one Find of the text kit finds, wherever it stands.
TEST(FindFirstOccurrences, AgreesWithFindAcrossALongText) {
  const Gbk line = "甲乙丙丁戊\r\n"_gbk;
  Gbk text;
  std::vector<std::string> needles;
  for (int i = 0; i < 40; ++i) {
    while (text.size() < static_cast<std::size_t>(i) * 90001) text += line;
    const Gbk title = "第"_gbk + DecimalText(i) + "卷　题"_gbk;
    text += title;
    if (i % 3 == 0) text += title;  // twice in a row: the first one counts
    needles.push_back(title);
  }
  text += line;
  needles.push_back("第99卷"_gbk);        // nowhere
  needles.push_back("");                  // never found
  needles.push_back("\xD7\xD2\xD2\xB1");  // only across characters (甲乙丙: BCD7 D2D2 B1FB)
  needles.push_back("乙丙"_gbk);          // on every line
  const std::vector<std::size_t> found = FindFirstOccurrences(text, needles);
  ASSERT_EQ(found.size(), needles.size());
  for (std::size_t i = 0; i < needles.size(); ++i) {
    SCOPED_TRACE(i);
    const int position = needles[i].empty() ? kNone : Find(text, needles[i]);
    EXPECT_EQ(found[i],
              position == kNone ? std::string_view::npos : static_cast<std::size_t>(position - 1));
  }
}

}  // namespace
}  // namespace mz
