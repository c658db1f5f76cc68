#pragma once
// The texts of the pagination windows (captions, labels, lines), in UTF-8 as the windows show
// them.

namespace mz::pagination_texts {

// The heading preview and its check line.
inline constexpr char kSearching[] = "正在查找章节标题…";  // while the headings are being found
inline constexpr char kCheckLine[] = "目录体检：";         // before the findings' summary

// The body line row of the pagination dialogs.
inline constexpr char kBodyLine[] = "正文起始行";
inline constexpr char kNoSuchLine[] = "（没有这一行）";
inline constexpr char kFromTheTop[] = "从头开始";  // the box's placeholder: no body line

// The reader's list of findings (menu entry and window).
inline constexpr char kCheckCaption[] = "目录体检";
inline constexpr char kNoFindings[] = "目录没有发现问题。";
inline constexpr char kNoNovel[] = "还没有打开小说！";
inline constexpr char kFindingsCount[] = "目录里有 %1 处可能的问题，点击章节可转到该处：";
inline constexpr char kClose[] = "关闭";

}  // namespace mz::pagination_texts
