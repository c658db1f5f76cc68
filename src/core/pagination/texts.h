#pragma once
// The fixed texts of pagination and the contents page, GBK, in one place. Each is converted once.

#include "core/text/gbk.h"

namespace mz::pagination_texts {

[[nodiscard]] const Gbk& Di();             // "第"
[[nodiscard]] const Gbk& Jie();            // "节"
[[nodiscard]] const Gbk& MainSection();    // "正文"
[[nodiscard]] const Gbk& Preface();        // "序"
[[nodiscard]] const Gbk& CellOpen();       // <td>　<a href="?Goto=
[[nodiscard]] const Gbk& OddCellClose();   // <td>　</td></tr>
[[nodiscard]] const Gbk& SpaceClass();     // "[ |　]"
[[nodiscard]] const Gbk& LineBreakWord();  // "&换行符"
[[nodiscard]] const Gbk& MainRowBySize();  // '>正文</a ></td></tr>
[[nodiscard]] const Gbk& MainRowDirect();  // '>正文</a></td></tr>
[[nodiscard]] const Gbk& NoPagePrompt();
[[nodiscard]] const Gbk& NoVolumePrompt();
[[nodiscard]] const Gbk& TooManyPrompt();   // 找到的标题过多…是否仍然建立目录？
[[nodiscard]] const Gbk& TooManyCounted();  // 找到 %1 个标题…最多 %2 个…
[[nodiscard]] const Gbk& PatternStopped();  // 表达式的计算量超出了上限，查找已中止。\r\n
[[nodiscard]] const Gbk& EmptyPageHeading();    // 分页表达式能匹配空行…
[[nodiscard]] const Gbk& EmptyVolumeHeading();  // 分卷表达式能匹配空行…
// Found headings: "%1" … stand for the values filled in.
[[nodiscard]] const Gbk& Preview();         // 找到 %1 章：
[[nodiscard]] const Gbk& PreviewVolumes();  // 找到 %1 卷 %2 章：
[[nodiscard]] const Gbk& PreviewTooMany();  // 找到 %1 个标题，太多了，可能是表达式有误
[[nodiscard]] const Gbk& PreviewJoin();  // " / " between the headings shown
[[nodiscard]] const Gbk& Ellipsis();     // …
[[nodiscard]] const Gbk& Suggestion();   // 是否改用“%1”（找到 %2 章）？
[[nodiscard]] const Gbk& SuggestionWithVolumes();  // 是否改用“%1”和“%2”（找到 %3 卷 %4 章）？

}  // namespace mz::pagination_texts
