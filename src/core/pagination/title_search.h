#pragma once
// Finding where many titles first occur in a long text, in one scan.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

// The 0-based offset of the first character-aligned occurrence (as Find of core/text/gbk.h finds
// it) of each needle in `text`, npos for a needle that does not occur (an empty needle never
// does). Text and needles are GBK. The text is scanned once per distinct pair of first bytes among
// the needles, up to where the last of them is found.
[[nodiscard]] std::vector<std::size_t> FindFirstOccurrences(
    std::string_view text, const std::vector<std::string>& needles);

}  // namespace mz
