// Interim conversions through iconv; replaced by the table-driven lossless converter.
#include "core/text/encoding.h"

#include <iconv.h>

namespace mz {
namespace {
std::string Convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      *dst++ = '?';
      --dstLeft;
      ++src;
      --srcLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}
}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GB18030", gbk); }
Gbk Utf8ToGbk(std::string_view utf8) { return Convert("GB18030", "UTF-8", utf8); }
NovelFile ReadNovelFile(const std::string&) { return {}; }

namespace literals {
Gbk operator""_gbk(const char* utf8, std::size_t size) { return Utf8ToGbk({utf8, size}); }
}  // namespace literals
}  // namespace mz
