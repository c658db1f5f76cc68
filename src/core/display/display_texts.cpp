#include "core/display/display_texts.h"

#include "core/text/encoding.h"

namespace mz::display_texts {
#define MZ_DISPLAY_TEXT(name, utf8)           \
  const Gbk& name() {                         \
    static const Gbk kText = Utf8ToGbk(utf8); \
    return kText;                             \
  }

MZ_DISPLAY_TEXT(DefaultTemplate, "默认")
MZ_DISPLAY_TEXT(NoContent, "无内容！")
MZ_DISPLAY_TEXT(SpaceMark, "@空格@")
MZ_DISPLAY_TEXT(BarStartFirst, "@空格@<div@空格@align='Center'@空格@width='90%'>[<u><b>1</b></u>]")
MZ_DISPLAY_TEXT(BarStart, "@空格@<div@空格@align='Center'@空格@width='90%'>")
MZ_DISPLAY_TEXT(BarLinkStart, "@空格@[<a@空格@href='?Page=")
MZ_DISPLAY_TEXT(BarCurrentStart, "@空格@[<u><b>")
MZ_DISPLAY_TEXT(NovelNameStatus, "小说名：")
MZ_DISPLAY_TEXT(NovelSizeStatus, "字数：")
MZ_DISPLAY_TEXT(ProgressStatus, "进度：")
MZ_DISPLAY_TEXT(LineStatus, "行:")
MZ_DISPLAY_TEXT(CharacterStatus, "字:")
MZ_DISPLAY_TEXT(CaptionProgram, " - 墨舟TXT小说阅读器 v")
MZ_DISPLAY_TEXT(FilterEntryCount, "条目：")
MZ_DISPLAY_TEXT(ConversionSimplified, "始终简体")
MZ_DISPLAY_TEXT(ConversionTraditional, "始终繁体")
MZ_DISPLAY_TEXT(FilterOn, "启用")
MZ_DISPLAY_TEXT(FilterOff, "关闭")
MZ_DISPLAY_TEXT(ConversionNone, "不变化")

#undef MZ_DISPLAY_TEXT
}  // namespace mz::display_texts
