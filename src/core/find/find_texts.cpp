#include "core/find/find_texts.h"

#include "core/text/encoding.h"

namespace mz::find_texts {
MZ_GBK_TEXT(FindEnded, "查找结束！")
MZ_GBK_TEXT(HintTitle, "提示")

}  // namespace mz::find_texts
