/*
 * Defines the GBK accessors from UTF-8 literals; those with "%1" to "%4" are templates, and
 * whoever shows them must fill in the values first.
 */
#include "core/pagination/texts.h"

#include "core/text/encoding.h"

namespace mz::pagination_texts {

// Several entries are fragments that only form valid markup when joined. CellOpen stops inside the
// href value, so the link cell builders append the item number and then `">`. OddCellClose
// supplies the blank second cell and also ends the row.
MZ_GBK_TEXT(Di, "第")
MZ_GBK_TEXT(Jie, "节")
MZ_GBK_TEXT(MainSection, "正文")
MZ_GBK_TEXT(Preface, "序")
MZ_GBK_TEXT(CellOpen, "<td>　<a href=\"?Goto=")
MZ_GBK_TEXT(OddCellClose, "<td>　</td></tr>")
MZ_GBK_TEXT(SpaceClass, "[ |　]")
MZ_GBK_TEXT(LineBreakWord, "&换行符")
MZ_GBK_TEXT(MainRowBySize, "'>正文</a ></td></tr>")
MZ_GBK_TEXT(MainRowDirect, "'>正文</a></td></tr>")
MZ_GBK_TEXT(NoPagePrompt,
            "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？")
MZ_GBK_TEXT(NoVolumePrompt,
            "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n是否重新设定分卷类型？")
MZ_GBK_TEXT(TooManyPrompt, "找到的标题过多，可能是表达式有误。\r\n是否仍然建立目录？")
MZ_GBK_TEXT(TooManyCounted,
            "找到 %1 个标题，超过了合理的数目（每 200 字一个，本书最多 %2 个），可能是表达式有误。"
            "\r\n是否仍然建立目录？")
MZ_GBK_TEXT(PatternStopped, "表达式的计算量超出了上限，查找已中止。\r\n")
MZ_GBK_TEXT(EmptyPageHeading, "分页表达式能匹配空行，会把空行当作章节标题，请修改分页表达式！")
MZ_GBK_TEXT(EmptyVolumeHeading, "分卷表达式能匹配空行，会把空行当作分卷标题，请修改分卷表达式！")
MZ_GBK_TEXT(Preview, "找到 %1 章：")
MZ_GBK_TEXT(PreviewVolumes, "找到 %1 卷 %2 章：")
MZ_GBK_TEXT(PreviewTooMany, "找到 %1 个标题，太多了，可能是表达式有误")
MZ_GBK_TEXT(PreviewJoin, " / ")
MZ_GBK_TEXT(Ellipsis, "…")
MZ_GBK_TEXT(Suggestion, "是否改用“%1”（找到 %2 章）？")
MZ_GBK_TEXT(SuggestionWithVolumes, "是否改用“%1”和“%2”（找到 %3 卷 %4 章）？")

}  // namespace mz::pagination_texts
