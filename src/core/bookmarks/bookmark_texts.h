#pragma once
// The system texts of the bookmarks, as GBK, in one place. Each is converted once.

#include "core/text/gbk.h"

namespace mz::bookmark_texts {

[[nodiscard]] const Gbk& Separator();   // " ※ " (space, A1 F9, space)
[[nodiscard]] const Gbk& NoBookmark();  // 还没有书签 (the placeholder caption of slot 0)
[[nodiscard]] const Gbk& StaleStart();  // 书签“ (then the whole caption, then StaleEnd)
[[nodiscard]] const Gbk& StaleEnd();    // ”错误！
[[nodiscard]] const Gbk& BadEntry();    // 错误的书签内容！
[[nodiscard]] const Gbk& ErrorTitle();  // 错误 (the title of both messages, flags 16)

}  // namespace mz::bookmark_texts
