#include "core/find/find_texts.h"

#include "core/text/encoding.h"

namespace mz::find_texts {
#define MZ_FIND_TEXT(name, utf8)              \
  const Gbk& name() {                         \
    static const Gbk kText = Utf8ToGbk(utf8); \
    return kText;                             \
  }

MZ_FIND_TEXT(FindEnded, "查找结束！")
MZ_FIND_TEXT(HintTitle, "提示")

}  // namespace mz::find_texts
