// Any pattern on any text ends within the search's work limit: a search either finds its matches or
// stops with MatchLimit, never runs on (libFuzzer's -timeout catches one that does), and a search
// that is within the limit however the text is cut finds the same matches every way. A search whose
// cancel flag is set ends with Cancelled and nothing.
//
// Input: the pattern's length (byte % 64), a byte for the work limit and the plan, the pattern,
// then the text.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/regex/regex.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool SameMatches(const mz::RegexSearch& a, const mz::RegexSearch& b) {
  if (a.matches.size() != b.matches.size()) return false;
  for (std::size_t i = 0; i < a.matches.size(); ++i) {
    const auto& x = a.matches[i].groups;
    const auto& y = b.matches[i].groups;
    if (x.size() != y.size()) return false;
    for (std::size_t g = 0; g < x.size(); ++g) {
      if (x[g].position != y[g].position || x[g].length != y[g].length) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = data[0] % 64;
  if (size < 2 + cut) return 0;
  const std::string_view pattern = input.substr(2, cut);
  const std::string_view text = input.substr(2 + cut);
  const mz::Regex regex(pattern);
  if (!regex.ok()) return 0;
  const mz::SearchText searchText(text);

  // A limit from very small to the default for a text of a few megabytes.
  const std::uint64_t limit = std::uint64_t{1} << (10 + data[1] % 20);
  const mz::SearchPlan plans[] = {
      {.threads = 1, .whole = true, .workLimit = limit},
      {.threads = 1, .pieceBytes = 7, .windowBytes = 5, .workLimit = limit},
      {.threads = 3, .pieceBytes = 64, .windowBytes = 16, .workLimit = limit},
  };
  std::vector<mz::RegexSearch> searches;
  for (const mz::SearchPlan& plan : plans) {
    searches.push_back(regex.FindAll(searchText, 0, std::string_view::npos, plan));
    const mz::RegexSearch& search = searches.back();
    Check(search.status == mz::RegexStatus::Ok || search.status == mz::RegexStatus::MatchLimit);
    Check(search.status == mz::RegexStatus::Ok || search.matches.empty());
  }
  for (const mz::RegexSearch& search : searches) {
    if (search.status == mz::RegexStatus::Ok && searches[0].status == mz::RegexStatus::Ok) {
      Check(SameMatches(search, searches[0]));
    }
  }

  std::atomic<bool> cancel{true};
  const mz::RegexSearch cancelled =
      regex.FindAll(searchText, 0, std::string_view::npos, {.cancel = &cancel});
  Check(cancelled.status == mz::RegexStatus::Cancelled && cancelled.matches.empty());
  return 0;
}
