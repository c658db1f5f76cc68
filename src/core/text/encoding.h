#pragma once
// Conversions between the reader's GBK texts and UTF-8, and reading a novel file whole.
//
// GBK here is the code page 936 table of glibc iconv "GBK" for one- and two-byte codes, extended
// by the four-byte GB18030 forms for every other Unicode character. Conversion is lossless in both
// directions for any byte sequence:
//   - a GBK byte that does not start a decodable code becomes U+10FF00 + byte (private use), and
//     such a code point turns back into that one byte;
//   - a UTF-8 byte that does not start a valid UTF-8 sequence becomes U+10FF00 + byte too, so
//     GbkToUtf8(Utf8ToGbk(x)) == x for valid UTF-8 and Utf8ToGbk(GbkToUtf8(g)) == g for any g.

#include <string>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// GBK (with GB18030 four-byte forms) -> UTF-8.
[[nodiscard]] std::string GbkToUtf8(std::string_view gbk);

// UTF-8 -> GBK; characters outside GBK become GB18030 four-byte forms.
[[nodiscard]] Gbk Utf8ToGbk(std::string_view utf8);

// The encoding a file was found to be in.
enum class TextEncoding { Gbk, Gb18030, Utf8, Utf8Bom, Utf16Le, Utf16Be, Big5 };

struct NovelFile {
  Gbk text;                     // the novel as GBK, lines ending CR LF; empty when unreadable
  TextEncoding encoding = TextEncoding::Gbk;
  bool readable = false;        // false: the file could not be read; `error` says why
  std::string error;            // UTF-8, for the caller to show or print
};

// Reads the file at `path` (a file-system path, UTF-8) whole. A zero byte ends the text. The
// encoding is detected (BOM, then UTF-8, then GBK, then Big5, then GB18030) and the text is
// transcoded to GBK; LF-only and CR-only line ends become CR LF. A GBK-family file with CR LF
// comes back byte for byte, damaged or user-defined codes included. The file is never changed.
[[nodiscard]] NovelFile ReadNovelFile(const std::string& path);

}  // namespace mz

namespace mz::literals {
// "程序"_gbk: a UTF-8 source literal as a GBK text (converted on each use; keep out of hot loops).
[[nodiscard]] Gbk operator""_gbk(const char* utf8, std::size_t size);
}  // namespace mz::literals
