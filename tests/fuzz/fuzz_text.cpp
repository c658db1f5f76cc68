// The text kit on arbitrary bytes: every hit is character-aligned and conversion round-trips.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/text/encoding.h"
#include "core/text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.empty() ? 0 : static_cast<std::size_t>(data[0] % 6);
  if (input.size() < 1 + cut) return 0;
  const std::string_view needle = input.substr(1, cut);
  const std::string_view text = input.substr(1 + cut);
  for (int at = mz::Find(text, needle); at != mz::kNone; at = mz::Find(text, needle, at + 1)) {
    if (!mz::IsCharBoundary(text, static_cast<std::size_t>(at - 1))) std::abort();
  }
  const int last = mz::FindLast(text, needle);
  if (last != mz::kNone && !mz::IsCharBoundary(text, static_cast<std::size_t>(last - 1)))
    std::abort();
  (void)mz::Split(text, needle);
  (void)mz::Trim(text);
  if (mz::Utf8ToGbk(mz::GbkToUtf8(text)) != text) std::abort();
  return 0;
}
