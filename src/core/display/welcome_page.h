#pragma once
// The built-in pages of the reading view, in the colours of the page in force: the welcome page,
// shown when the product site's welcome page cannot be loaded, and the short page that stands for
// any other page of the product site that cannot be loaded.

#include <string_view>

#include "core/display/page_colors.h"
#include "core/text/gbk.h"

namespace mz {

// The page's HTML (GBK text, no charset of its own: it is handed to the view as text, not
// bytes): the heading (id "welcome") in the link colour and the two lines of help in the text
// colour, on the background, the scroll bars matching a dark page.
[[nodiscard]] Gbk WelcomePageHtml(const PageColors& colors);

// The page for a page of the product site that could not be loaded: a heading (id "unreachable")
// naming `pageName` ("问题建议提交"), the address `address` and what the reader can do, in Chinese.
// Both texts are GBK text, escaped: "无法打开“问题建议提交”".
[[nodiscard]] Gbk UnreachablePageHtml(const PageColors& colors, std::string_view pageName,
                                      std::string_view address);

}  // namespace mz
