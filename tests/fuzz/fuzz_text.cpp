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
  // Back from UTF-8 a text is the same, but that a euro sign written A2 E3 comes back as 0x80.
  const std::string utf8 = mz::GbkToUtf8(text);
  const bool same = text.find("\xA2\xE3") == std::string_view::npos;
  if (same ? mz::Utf8ToGbk(utf8) != text : mz::GbkToUtf8(mz::Utf8ToGbk(utf8)) != utf8) std::abort();
  return 0;
}
