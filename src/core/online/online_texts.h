#pragma once
// The system texts of the online services and the desktop integration, in one place. GBK texts
// are converted once; the desktop-entry texts are UTF-8, as desktop entry files are.

#include "core/text/gbk.h"

namespace mz::online_texts {

// The reply of the product site's "/data.asp": the two line keys, 5 bytes each.
[[nodiscard]] const Gbk& VersionKey();  // 版本=
[[nodiscard]] const Gbk& NoticeKey();   // 公告=

// Part 3 of the status bar after the version check.
[[nodiscard]] const Gbk& StatusUpToDate();       // 已是最新版本！
[[nodiscard]] const Gbk& StatusNewVersion();     // 有新版本，请更新
[[nodiscard]] const Gbk& StatusVersionFailed();  // 取服务器版本失败

// The product site's paths (after ProductSiteBase).
inline constexpr char kHomePath[] = "/";
inline constexpr char kReplyPath[] = "/data.asp";
inline constexpr char kFeedbackPath[] = "/gbook.asp";

// The look-up services: the Config.ini keys of their base addresses (section "程序"), the
// built-in bases and the query paths the selection is appended to.
[[nodiscard]] const Gbk& SearchBaseKey();     // 百度搜索地址
[[nodiscard]] const Gbk& TranslateBaseKey();  // 百度翻译地址
[[nodiscard]] const Gbk& BaikeBaseKey();      // 百度百科地址
inline constexpr char kSearchBase[] = "https://www.baidu.com";
inline constexpr char kTranslateBase[] = "https://dict.baidu.com";
inline constexpr char kBaikeBase[] = "https://baike.baidu.com";
inline constexpr char kSearchPath[] = "/baidu?word=";
inline constexpr char kTranslatePath[] = "/s?f=3&wd=";
inline constexpr char kBaikePath[] = "/searchword/?word=";

// The desktop entries (UTF-8): the launcher on the desktop, the open-with entry for text files
// and the installed icon's name.
inline constexpr char kLauncherName[] = "墨舟TXT小说阅读器";
inline constexpr char kOpenWithName[] = "用墨舟TXT阅读器打开";
inline constexpr char kOpenWithFile[] = "mzreader-open.desktop";
inline constexpr char kIconName[] = "mzreader";

}  // namespace mz::online_texts
