#pragma once
// The system texts of the find that the core gives out, as GBK, in one place. Each is converted
// once.

#include "core/text/gbk.h"

namespace mz::find_texts {

[[nodiscard]] const Gbk& FindEnded();  // 查找结束！ (flags 64, title HintTitle)
[[nodiscard]] const Gbk& HintTitle();  // 提示

}  // namespace mz::find_texts
