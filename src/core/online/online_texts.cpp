/*
 * Supplies the GBK texts that LookupBase reads settings by, ParseServerReply matches line starts
 * with and VersionStatusText returns.
 */
#include "core/online/online_texts.h"

#include "core/text/encoding.h"

namespace mz::online_texts {
MZ_GBK_TEXT(VersionKey, "版本=")
MZ_GBK_TEXT(NoticeKey, "公告=")
MZ_GBK_TEXT(StatusUpToDate, "已是最新版本！")
MZ_GBK_TEXT(StatusNewVersion, "有新版本，请更新")
MZ_GBK_TEXT(StatusVersionFailed, "取服务器版本失败")
MZ_GBK_TEXT(SearchBaseKey, "百度搜索地址")
MZ_GBK_TEXT(TranslateBaseKey, "百度翻译地址")
MZ_GBK_TEXT(BaikeBaseKey, "百度百科地址")

}  // namespace mz::online_texts
