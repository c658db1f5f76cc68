#pragma once
// Finding where many titles first occur in a long text, in one scan.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mz {

// The 0-based offset of the first occurrence of each needle in `utf8Text`, npos for a needle that
// does not occur (an empty needle never does). Text and needles are UTF-8, so every hit starts a
// character: a UTF-8 lead byte never stands inside a character. The text is scanned once per
// distinct pair of first bytes among the needles, up to where the last of them is found.
[[nodiscard]] std::vector<std::size_t> FindFirstOccurrences(
    std::string_view utf8Text, const std::vector<std::string>& needles);

}  // namespace mz
