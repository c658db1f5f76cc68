#pragma once
// The texts of the main window (captions, messages, tips), in UTF-8 as the window shows them.
// Texts that the core also produces (status parts of a page, captions of a page) come from there.

namespace mz::shell_texts {

inline constexpr char kDesignCaption[] = "墨舟TXT小说下载阅读器";
inline constexpr char kTitleError[] = "错误";
inline constexpr char kTitleQuestion[] = "询问";
inline constexpr char kTitleHint[] = "提示";
inline constexpr char kSecondInstance[] =
    "禁止重复运行本程序！\r\n如果你找不到程序窗口，看右下角是否存在一个蝴蝶图标，"
    "如存在请双击显示主窗口！";
inline constexpr char kRestoreQuestion[] = "是否恢复上次阅读小说内容？";
inline constexpr char kRecentMissingStart[] = "找不到 ";
inline constexpr char kRecentMissingEnd[] = " 请确定文件是否存在！";
inline constexpr char kNoNovelOpen[] = "还没有打开小说！";
inline constexpr char kFirstPage[] = "已经到第一页了";
inline constexpr char kLastPage[] = "已经是最后一页了";
inline constexpr char kNothingSelected[] = "未选中任何文本内容！";
inline constexpr char kCopyNothingSelected[] = "复制前请先选中待复制内容！";
inline constexpr char kSelectFirst[] = "该功能使用前请先选中待操作内容！";
inline constexpr char kAddToFilterPrompt[] = "将下面的内容加入到“过滤器”中";
inline constexpr char kAddToFilterTitle[] = "加入到过滤器";
inline constexpr char kTrayTip[] = "双击显示主窗口";
inline constexpr char kOpenFilter[] = "TXT小说(*.txt);;所有文件(*)";
inline constexpr char kOpenDialogName[] = "通用对话框_打开";
inline constexpr char kOpenDialogTitle[] = "打开";
inline constexpr char kNovelInfo[] = "小说信息";
inline constexpr char kBackToNovel[] = "返回小说";
inline constexpr char kNovelConfigWriteFailed[] = "小说配置文件写入失败：";
inline constexpr char kSettingsWriteFailed[] = "设置写入失败：";
inline constexpr char kSettingsNotSaved[] = "设置无法保存：";
inline constexpr char kSettingsNotSavedEnd[] = "\r\n本次对设置的改动不会保留。";
// After "找不到 … 请确定文件是否存在！" of a recent file that is gone (flags 20, Yes removes it).
inline constexpr char kRecentRemoveQuestion[] = "\r\n是否把它从最近打开的列表中删除？";

// Status bar at start-up and after opening a novel (ASCII colons).
inline constexpr char kStatusName[] = "小说名:";
inline constexpr char kStatusSize[] = "字数:";
inline constexpr char kStatusProgress[] = "进度:0.00%";
inline constexpr char kStatusBuild[] = "内部版本:";
inline constexpr char kStatusLines[] = "行:0";
inline constexpr char kStatusCharacters[] = "字:0";

}  // namespace mz::shell_texts
