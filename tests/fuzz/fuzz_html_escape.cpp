// HTML escaping of arbitrary text: the output holds no "<" or ">", every "&" starts one of the
// three references, and undoing them gives the input back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/html_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string escaped = mz::EscapeHtmlText(input);
  std::string back;
  for (std::size_t i = 0; i < escaped.size();) {
    const std::string_view rest = std::string_view(escaped).substr(i);
    if (rest[0] == '<' || rest[0] == '>') std::abort();
    if (rest[0] != '&') {
      back += rest[0];
      ++i;
    } else if (rest.starts_with("&amp;")) {
      back += '&';
      i += 5;
    } else if (rest.starts_with("&lt;")) {
      back += '<';
      i += 4;
    } else if (rest.starts_with("&gt;")) {
      back += '>';
      i += 4;
    } else {
      std::abort();
    }
  }
  if (back != input) std::abort();
  return 0;
}
