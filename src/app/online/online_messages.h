#pragma once
// The messages of the online services and the desktop integration, in UTF-8 as the window shows
// them. The texts the core produces (status texts, desktop entry names) come from there.

namespace mz::online_messages {

inline constexpr char kShortcutDone[] = "创建快捷方式完成！";
inline constexpr char kOpenWithAdded[] = "添加右键菜单项完成";
inline constexpr char kOpenWithRemoved[] = "取消右键菜单项目完成";
// A desktop entry that could not be written or removed: the start, the file's path, this middle
// and the reason.
inline constexpr char kDesktopFileFailedStart[] = "无法写入 ";
inline constexpr char kDesktopRemoveFailedStart[] = "无法删除 ";
inline constexpr char kDesktopFileFailedMiddle[] = "\r\n原因：";

}  // namespace mz::online_messages
