#pragma once
// The system texts of page display, as GBK, in one place. Each is converted once.

#include "core/text/gbk.h"

namespace mz::display_texts {

[[nodiscard]] const Gbk& DefaultTemplate();  // 默认
[[nodiscard]] const Gbk& NoContent();        // 无内容！
[[nodiscard]] const Gbk& SpaceMark();        // @空格@ (a space that survives "&nbsp;")
// The characters that end a sentence, and with it a reflowed paragraph: 。！？」』”…
[[nodiscard]] const Gbk& SentenceEnds();
// The sub-page bar: its start on the first display of a page (sub-page 1 current), its start
// under another sub-page, the start of a link (then N, "'>", N, "</a>]") and of the current
// sub-page (then N, "</b></u>]"):
//   @空格@<div@空格@align='Center'@空格@width='90%'>[<u><b>1</b></u>]
//   @空格@<div@空格@align='Center'@空格@width='90%'>
//   @空格@[<a@空格@href='?Page=
//   @空格@[<u><b>
[[nodiscard]] const Gbk& BarStartFirst();
[[nodiscard]] const Gbk& BarStart();
[[nodiscard]] const Gbk& BarLinkStart();
[[nodiscard]] const Gbk& BarCurrentStart();
[[nodiscard]] const Gbk& NovelNameStatus();        // 小说名：
[[nodiscard]] const Gbk& NovelSizeStatus();        // 字数：
[[nodiscard]] const Gbk& ProgressStatus();         // 进度：
[[nodiscard]] const Gbk& LineStatus();             // 行:
[[nodiscard]] const Gbk& CharacterStatus();        // 字:
[[nodiscard]] const Gbk& CaptionProgram();         //  - 墨舟TXT小说阅读器 v
[[nodiscard]] const Gbk& FilterEntryCount();       // 条目：
[[nodiscard]] const Gbk& ConversionSimplified();   // 始终简体
[[nodiscard]] const Gbk& ConversionTraditional();  // 始终繁体
[[nodiscard]] const Gbk& FilterOn();               // 启用
[[nodiscard]] const Gbk& FilterOff();              // 关闭
[[nodiscard]] const Gbk& ConversionNone();  // 不变化 (the stored word; the menu says 不改变)

}  // namespace mz::display_texts
