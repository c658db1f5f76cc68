#pragma once
// Conversions between the reader's GBK texts and UTF-8, and reading a novel file whole.
//
// GBK here is one table of Unicode scalar values to byte sequences, generated from glibc iconv
// (tools/gen_gbk_tables.py):
//   - one byte: 0x00..0x7F ASCII; 0x80 is U+20AC, as glibc "GBK" reads it;
//   - two bytes: the codes of glibc "GBK", and the two-byte codes of glibc "GB18030" that GBK lacks
//     (the user-defined areas read as Private Use characters, e.g. AA A1 = U+E000); A2 E3 is not
//     decodable (U+20AC is the byte 0x80);
//   - four bytes (GB18030 forms) for every other character: 81 30 81 30 .. 84 31 A4 39 for the
//     rest of the BMP, and from 90 30 81 30 = U+10000 on, linearly, for the other planes.
// Conversion is lossless in both directions:
//   - GbkToUtf8: a byte sequence that decodes to nothing (0xFF, a lead byte without its trail, A2
//   E3,
//     a four-byte form beyond the tables) gives one escape per byte, U+10FF00 + byte
//     (Supplementary Private Use Area-B); Utf8ToGbk turns each escape back into that one byte.
//     So Utf8ToGbk(GbkToUtf8(g)) == g for ANY byte string g.
//   - Utf8ToGbk: a byte that does not start a valid UTF-8 sequence (stray continuation byte,
//     overlong form, encoded surrogate, cut-off sequence) is read as U+10FF00 + byte, i.e. it is
//     copied into the GBK text as it is. GbkToUtf8(Utf8ToGbk(u)) == u for every valid UTF-8 u that
//     holds no code point U+10FF00..U+10FFFF (those are the escapes: real texts never hold them).
//
// Walking both texts in step: GbkToUtf8 turns every character of the GBK text (as CharSize of
// core/text/gbk.h walks it: 1, 2 or 4 bytes) into exactly one code point; only a character that
// cannot be decoded becomes one escape per byte instead. So a caller walking the UTF-8 result and
// the GBK text together advances the GBK text by ONE byte for an escape code point
// U+10FF00..U+10FFFF and by CharSize bytes for any other code point.

#include <string>
#include <string_view>

#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz {

// GBK (with GB18030 four-byte forms) -> UTF-8, always valid UTF-8. Linear, one allocation.
[[nodiscard]] std::string GbkToUtf8(std::string_view gbk);
// GbkToUtf8(gbk) appended to `out` (whose capacity is reused). Converting a text piece by piece
// gives the same bytes as converting it whole when every piece ends on a character boundary (for
// example after a byte below 0x30, which is never part of a longer character).
void AppendGbkAsUtf8(std::string& out, std::string_view gbk);

// UTF-8 -> GBK; characters outside GBK become GB18030 four-byte forms ("é" -> A8 A6, but
// "æ" U+00E6 -> 81 30 8A 33 and U+20000 -> 95 32 82 36). Linear, one allocation.
[[nodiscard]] Gbk Utf8ToGbk(std::string_view utf8);

// Every half-width character (ASCII 0x20..0x7E) as its full-width GBK form, so that each of them
// becomes one double-byte character: "A1 b" -> "Ａ１　ｂ" (A3 C1 A3 B1 A1 A1 A3 E2); "$" -> "＄"
// (A1 E7), "~" -> "～" (A1 AB). Control characters and every other character stay as they are.
[[nodiscard]] Gbk ToFullWidth(std::string_view gbk);
// `text` with every lone LF and every lone CR turned into CR LF; CR LF stays. "a\nb" -> "a\r\nb".
[[nodiscard]] Gbk CrLfLineEnds(std::string_view text);

// The encoding a file was found to be in. Gb18030: GBK-family bytes holding four-byte forms; Gbk
// also stands for pure ASCII and for GBK bytes with damaged codes.
enum class TextEncoding { Gbk, Gb18030, Utf8, Utf8Bom, Utf16Le, Utf16Be, Big5 };

struct NovelFile {
  Gbk text;  // the novel as GBK, lines ending CR LF; empty when unreadable
  TextEncoding encoding = TextEncoding::Gbk;
  bool readable = false;  // false: the file could not be read; `error` says why
  std::string error;      // UTF-8, for the caller to show or print
  // When not readable: the path and why (FailureReason gives the reason in Chinese).
  FileResult failure;
};

// Reads the file at `path` (a file-system path, UTF-8) whole and returns its text as GBK. The file
// is never changed. Detection, in this order:
//   - a BOM: UTF-8 (EF BB BF), UTF-16 LE (FF FE), UTF-16 BE (FE FF); the BOM is dropped. In UTF-16
//     a lone surrogate becomes U+FFFD;
//   - UTF-8 when its valid multibyte sequences outnumber the bytes that start none at least
//     8 to 1, so a few damaged bytes keep a UTF-8 text UTF-8 (they are copied as they are,
//     see Utf8ToGbk); GBK text fails this at once;
//   - Big5 when the text is strict glibc "BIG5", most of its two-byte characters are frequent Big5
//     characters (A440..C67E), and more than twice as many as are, read as GBK, level-1 GB2312
//     characters (B0A1..D7FE) or pinyin letters (A8A1..A8C0): Big5 pairs are nearly all
//     well-formed GBK, so only a text that reads clearly better as Big5 is taken for Big5;
//   - otherwise the GBK family (GBK, GB18030, pure ASCII): the bytes are the text, damaged or
//     user-defined codes included.
// Every zero byte of the result (a zero byte of the file; in UTF-16 a zero code unit) becomes a
// space (0x20), so the text holds no NUL and, in a GBK-family file, every position and length
// stays as in the file. Every lone LF and lone CR becomes CR LF; CR LF stays, so a GBK-family
// file with CR LF and no zero byte comes back byte for byte.
// Failure (missing, unreadable, a folder, a FIFO or device, 2 GiB or larger): readable=false, empty
// text, `error` such as "cannot open /x/y.txt: No such file or directory" and `failure` with the
// path and the code. The file is read by ReadRegularFile: a FIFO or a device never blocks.
[[nodiscard]] NovelFile ReadNovelFile(const std::string& path);

// The message for a novel that could not be read (UTF-8): "无法打开小说 " + path + "：" + the
// reason in Chinese, "无法打开小说 /书/a.txt：文件不存在".
[[nodiscard]] std::string UnreadableNovelMessage(const NovelFile& file);

}  // namespace mz

namespace mz::literals {
// Defines `const Gbk& name()`: the GBK form of a UTF-8 literal of the system, converted once. For
// the texts files of the subsystems: MZ_GBK_TEXT(NoBookmark, "还没有书签")
#define MZ_GBK_TEXT(name, utf8)               \
  const Gbk& name() {                         \
    static const Gbk kText = Utf8ToGbk(utf8); \
    return kText;                             \
  }

// "程序"_gbk: a UTF-8 source literal as a GBK text (converted on each use; keep out of hot loops).
[[nodiscard]] Gbk operator""_gbk(const char* utf8, std::size_t size);
}  // namespace mz::literals
