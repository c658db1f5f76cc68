// The INI reader and editor on arbitrary bytes: no crash, and an update reads back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/config/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first bytes name the section and key; the rest is the file.
  const std::size_t cut = input.empty() ? 0 : static_cast<std::size_t>(data[0] % 8);
  if (input.size() < 1 + 2 * cut) return 0;
  const std::string_view section = input.substr(1, cut);
  const std::string_view key = input.substr(1 + cut, cut);
  const std::string_view file = input.substr(1 + 2 * cut);
  (void)mz::IniLookup(file, section, key);
  const mz::Gbk written = mz::IniUpdate(file, section, key, "value");
  const auto back = mz::IniLookup(written, section, key);
  // A name that the format cannot hold ("=", "]", line ends, blanks, or a last lead byte that
  // would swallow the "]" or "=" after it) need not read back.
  const auto holdable = [](std::string_view name, const char* after) {
    return !name.empty() && name.find_first_of("[]=;\r\n \t\"") == std::string_view::npos &&
           mz::IsCharBoundary(std::string(name) + after, name.size());
  };
  const bool plain = holdable(section, "]") && holdable(key, "=");
  if (plain && back != "value") std::abort();
  (void)mz::IniUpdate(written, section, key, std::nullopt);
  return 0;
}
