#include "core/online/online_texts.h"

#include "core/text/encoding.h"

namespace mz::online_texts {
#define MZ_ONLINE_TEXT(name, utf8)            \
  const Gbk& name() {                         \
    static const Gbk kText = Utf8ToGbk(utf8); \
    return kText;                             \
  }

MZ_ONLINE_TEXT(VersionKey, "版本=")
MZ_ONLINE_TEXT(NoticeKey, "公告=")
MZ_ONLINE_TEXT(StatusUpToDate, "已是最新版本！")
MZ_ONLINE_TEXT(StatusNewVersion, "有新版本，请更新")
MZ_ONLINE_TEXT(StatusVersionFailed, "取服务器版本失败")
MZ_ONLINE_TEXT(SearchBaseKey, "百度搜索地址")
MZ_ONLINE_TEXT(TranslateBaseKey, "百度翻译地址")
MZ_ONLINE_TEXT(BaikeBaseKey, "百度百科地址")

#undef MZ_ONLINE_TEXT
}  // namespace mz::online_texts
