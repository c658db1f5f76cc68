/*
 * Supplies the fixed GBK texts of page display through one function each, so that callers compare
 * with or append the same bytes.
 */
#include "core/display/display_texts.h"

#include "core/text/encoding.h"

namespace mz::display_texts {
// The bar texts further down leave their markup open: page_composer.cpp appends numbers and
// closing tags, and turns each space mark into a plain space in the HTML.
MZ_GBK_TEXT(DefaultTemplate, "默认")
MZ_GBK_TEXT(NoContent, "无内容！")
MZ_GBK_TEXT(SpaceMark, "@空格@")
MZ_GBK_TEXT(SentenceEnds, "。！？」』”…")
MZ_GBK_TEXT(BarStartFirst, "@空格@<div@空格@align='Center'@空格@width='90%'>[<u><b>1</b></u>]")
MZ_GBK_TEXT(BarStart, "@空格@<div@空格@align='Center'@空格@width='90%'>")
MZ_GBK_TEXT(BarLinkStart, "@空格@[<a@空格@href='?Page=")
MZ_GBK_TEXT(BarCurrentStart, "@空格@[<u><b>")
MZ_GBK_TEXT(NovelNameStatus, "小说名：")
MZ_GBK_TEXT(NovelSizeStatus, "字数：")
MZ_GBK_TEXT(ProgressStatus, "进度：")
MZ_GBK_TEXT(LineStatus, "行:")
MZ_GBK_TEXT(CharacterStatus, "字:")
MZ_GBK_TEXT(CaptionProgram, " - 墨舟TXT小说阅读器 v")
MZ_GBK_TEXT(FilterEntryCount, "条目：")
MZ_GBK_TEXT(ConversionSimplified, "始终简体")
MZ_GBK_TEXT(ConversionTraditional, "始终繁体")
MZ_GBK_TEXT(FilterOn, "启用")
MZ_GBK_TEXT(FilterOff, "关闭")
MZ_GBK_TEXT(ConversionNone, "不变化")

}  // namespace mz::display_texts
