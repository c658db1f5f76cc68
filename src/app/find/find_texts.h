#pragma once
// The texts of the find windows (captions, messages), in UTF-8 as the windows show them. The
// message "查找结束！", its title and the reasons a pattern cannot be searched with come from
// core/find/find_texts.h.

namespace mz::find_texts_ui {

inline constexpr char kCaption[] = "内容查找";
inline constexpr char kCurrentPage[] = "当前页";
inline constexpr char kWholeNovel[] = "全文查找";
inline constexpr char kMatchCase[] = "区分大小写";
inline constexpr char kRegex[] = "正则表达式";
inline constexpr char kUp[] = "向上";
inline constexpr char kDown[] = "向下";
inline constexpr char kFind[] = "查找";
inline constexpr char kFindAll[] = "查找全部";
inline constexpr char kNoText[] = "请输入待查找内容！";  // flags 64, title kHintTitle
inline constexpr char kHintTitle[] = "提示";
inline constexpr char kEmptyText[] = "待找内容不能为空！";  // flags 64, title kInfoTitle
inline constexpr char kInfoTitle[] = "信息";

// The list of every hit ("查找全部").
inline constexpr char kListTitle[] = "查找结果";
inline constexpr char kListStop[] = "停止";
inline constexpr char kListSearching[] = "正在查找“%1”… 已找到 %2 处";  // %1 text, %2 count
inline constexpr char kListDone[] = "“%1”共 %2 处";
inline constexpr char kListCancelled[] = "已停止：“%1”找到 %2 处（未查完）";
inline constexpr char kListFailed[] = "%1（找到 %2 处）";  // %1 the reason the search stopped
inline constexpr char kListCount[] = "（%1 处）";          // a chapter's hits
inline constexpr char kListNoPage[] = "（正文之前）";      // hits no page holds
inline constexpr char kListPath[] = " / ";                 // volume / chapter

}  // namespace mz::find_texts_ui
