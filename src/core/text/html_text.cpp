#include "core/text/html_text.h"

namespace mz {

// "&", "<" and ">" are below 0x40, so they are never the trail byte of a double-byte character nor
// part of a four-byte form: a plain byte walk is character-aligned here.
Gbk EscapeHtmlText(std::string_view text) {
  Gbk out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace mz
