#include "core/text/html_text.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

TEST(EscapeHtmlText, EscapesMarkupAndKeepsEveryOtherByte) {
  EXPECT_EQ(EscapeHtmlText("a<b>&c"), "a&lt;b&gt;&amp;c");
  // The trail byte of 丂 (81 40) and other bytes stay as they are.
  EXPECT_EQ(EscapeHtmlText("丂\"'"_gbk), "丂\"'"_gbk);
}

}  // namespace
}  // namespace mz
