#include "core/bookmarks/bookmark_texts.h"

#include "core/text/encoding.h"

namespace mz::bookmark_texts {
#define MZ_BOOKMARK_TEXT(name, utf8)          \
  const Gbk& name() {                         \
    static const Gbk kText = Utf8ToGbk(utf8); \
    return kText;                             \
  }

MZ_BOOKMARK_TEXT(Separator, " ※ ")
MZ_BOOKMARK_TEXT(NoBookmark, "还没有书签")
MZ_BOOKMARK_TEXT(StaleStart, "书签“")
MZ_BOOKMARK_TEXT(StaleEnd, "”错误！")
MZ_BOOKMARK_TEXT(BadEntry, "错误的书签内容！")
MZ_BOOKMARK_TEXT(ErrorTitle, "错误")

}  // namespace mz::bookmark_texts
