#pragma once
// Novel text inside the reader's HTML: text, never markup.

#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// `text` with every "&" written "&amp;", "<" written "&lt;" and ">" written "&gt;"; every other
// byte (double-byte characters included) kept. "a<b>&c" -> "a&lt;b&gt;&amp;c".
[[nodiscard]] Gbk EscapeHtmlText(std::string_view text);

}  // namespace mz
