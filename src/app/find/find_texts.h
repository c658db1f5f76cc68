#pragma once
// The texts of the find windows (captions, messages), in UTF-8 as the windows show them. The
// message "查找结束！" and its title come from core/find/find_texts.h.

namespace mz::find_texts_ui {

inline constexpr char kCaption[] = "内容查找";
inline constexpr char kCurrentPage[] = "当前页";
inline constexpr char kWholeNovel[] = "全文查找";
inline constexpr char kMatchCase[] = "区分大小写";
inline constexpr char kUp[] = "向上";
inline constexpr char kDown[] = "向下";
inline constexpr char kFind[] = "查找";
inline constexpr char kNoText[] = "请输入待查找内容！";  // flags 64, title kHintTitle
inline constexpr char kHintTitle[] = "提示";
inline constexpr char kEmptyText[] = "待找内容不能为空！";  // flags 64, title kInfoTitle
inline constexpr char kInfoTitle[] = "信息";

}  // namespace mz::find_texts_ui
