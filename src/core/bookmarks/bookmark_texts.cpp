/*
 * Defines the texts bookmarks are built, split and reported with; entries stored with another
 * Separator no longer parse.
 */
#include "core/bookmarks/bookmark_texts.h"

#include "core/text/encoding.h"

namespace mz::bookmark_texts {
MZ_GBK_TEXT(Separator, " ※ ")
MZ_GBK_TEXT(NoBookmark, "还没有书签")
MZ_GBK_TEXT(StaleStart, "书签“")
MZ_GBK_TEXT(StaleEnd, "”错误！")
MZ_GBK_TEXT(BadEntry, "错误的书签内容！")
MZ_GBK_TEXT(ErrorTitle, "错误")

}  // namespace mz::bookmark_texts
