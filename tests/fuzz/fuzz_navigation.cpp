// The navigation queries and the progress bar on arbitrary input: no crash, and every command is
// one the address spells out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/display/navigation_query.h"
#include "core/text/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address(reinterpret_cast<const char*>(data), size);
  const std::vector<mz::NavigationCommand> commands = mz::ParseNavigationQuery(address);
  const mz::Gbk lowered = mz::AsciiLower(address);
  // An address splits into one piece more than it has "&", and no piece may give more than one
  // command: "a&b&c" allows at most three, an empty address one.
  std::size_t pieces = 1;
  for (const char c : address) pieces += c == '&' ? 1 : 0;
  if (commands.size() > pieces) std::abort();
  using Kind = mz::NavigationCommand::Kind;
  for (const mz::NavigationCommand& command : commands) {
    switch (command.kind) {
      case Kind::GotoItem:
        // The number is looked for as DecimalText writes it, in the lowered address, so the case
        // of "GOTO=" does not matter.
        if (lowered.find("goto=" + mz::DecimalText(command.number)) == std::string::npos)
          std::abort();
        break;
      case Kind::SubPage:
        if (command.number < 1 ||
            lowered.find("page=" + mz::DecimalText(command.number)) == std::string::npos)
          std::abort();
        break;
      default:
        // Kinds without a number must leave the field at 0.
        if (command.number != 0) std::abort();
    }
  }

  // The address bytes serve again as two 8-byte numbers, copied because `data` may not be aligned
  // for them.
  if (size >= 16) {
    long long current = 0;
    long long maximum = 0;
    std::memcpy(&current, data, 8);
    std::memcpy(&maximum, data + 8, 8);
    // No value is a valid answer; one that is given must be a percentage.
    if (const std::optional<int> value = mz::ProgressBarValue(current, maximum)) {
      if (*value < 0 || *value > 100) std::abort();
    }
  }
  return 0;
}
