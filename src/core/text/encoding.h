#pragma once
// Conversions between the reader's GBK texts and UTF-8, and reading a novel file whole.
//
// GBK here is one table of Unicode scalar values to byte sequences, generated from glibc iconv
// (tools/gen_gbk_tables.py):
//   - one byte: 0x00..0x7F ASCII; 0x80 is U+20AC, as glibc "GBK" reads it;
//   - two bytes: the codes of glibc "GBK", and the two-byte codes of glibc "GB18030" that GBK lacks
//     (the user-defined areas read as Private Use characters, e.g. AA A1 = U+E000); A2 E3 is the
//     euro sign of GB18030, read as U+20AC too;
//   - four bytes (GB18030 forms) for every other character: 81 30 81 30 .. 84 31 A4 39 for the
//     rest of the BMP, and from 90 30 81 30 = U+10000 on, linearly, for the other planes.
// Conversion keeps every text:
//   - GbkToUtf8: a byte sequence that decodes to nothing (0xFF, a lead byte without its trail,
//     a four-byte form beyond the tables) gives one escape per byte, U+10FF00 + byte
//     (Supplementary Private Use Area-B); Utf8ToGbk turns each escape back into that one byte.
//     So Utf8ToGbk(GbkToUtf8(g)) == g for every byte string g, but that the euro sign written
//     A2 E3 comes back as 0x80, its code in GBK: the euro sign has two codes and one character.
//     (The novel's own bytes never go this way: only texts taken from the window, a selection or
//     an edited setting, do; in a novel that writes A2 E3 a search for a typed "€" finds the 0x80
//     ones only.)
//   - Utf8ToGbk: a byte that does not start a valid UTF-8 sequence (stray continuation byte,
//     overlong form, encoded surrogate, cut-off sequence) is read as U+10FF00 + byte, i.e. it is
//     copied into the GBK text as it is. GbkToUtf8(Utf8ToGbk(u)) == u for every valid UTF-8 u that
//     holds no code point U+10FF00..U+10FFFF (those are the escapes: real texts never hold them).
//     This is the direction file-system paths and every text of the window take, exact always.
//
// Walking both texts in step: GbkToUtf8 turns every character of the GBK text (as CharSize of
// core/text/gbk.h walks it: 1, 2 or 4 bytes) into exactly one code point; only a character that
// cannot be decoded becomes one escape per byte instead. So a caller walking the UTF-8 result and
// the GBK text together advances the GBK text by ONE byte for an escape code point
// U+10FF00..U+10FFFF and by CharSize bytes for any other code point.

#include <optional>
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

// The encoding a file was found to be in, or read in. Gb18030: GBK-family bytes holding four-byte
// forms (or the GB18030 BOM); Gbk also stands for pure ASCII and for GBK bytes with damaged codes.
// Utf8Bom: UTF-8 that starts with its BOM.
enum class TextEncoding { Gbk, Gb18030, Utf8, Utf8Bom, Utf16Le, Utf16Be, Big5 };

// The name of an encoding for the user: "GBK", "GB18030", "UTF-8" (with or without BOM),
// "UTF-16LE", "UTF-16BE", "Big5".
[[nodiscard]] std::string_view TextEncodingName(TextEncoding encoding) noexcept;

// The encoding a user chooses for a novel: Auto detects it (ReadNovelFile), every other one reads
// the file in that encoding whatever it looks like. Gbk and Gb18030 read the same (the reader's GBK
// holds GB18030's four-byte forms); Big5 is CP950 with the Big5-HKSCS codes.
enum class EncodingChoice { Auto, Gbk, Gb18030, Utf8, Big5, Utf16Le, Utf16Be };

// Every choice, in the order of the menu.
inline constexpr EncodingChoice kEncodingChoices[] = {
    EncodingChoice::Auto, EncodingChoice::Gbk,     EncodingChoice::Gb18030, EncodingChoice::Utf8,
    EncodingChoice::Big5, EncodingChoice::Utf16Le, EncodingChoice::Utf16Be,
};

// The name of a choice, GBK: "自动", "GBK", "GB18030", "UTF-8", "Big5", "UTF-16LE", "UTF-16BE". It
// is what the novel's settings file keeps and what the command line takes.
[[nodiscard]] Gbk EncodingChoiceName(EncodingChoice choice);
// The choice a name stands for (GBK): the names above and the usual spellings of them, letter case,
// spaces, "-" and "_" ignored ("utf8", "UTF-16 LE", "big5-hkscs", "cp950", "cp936", "gb2312",
// "auto"); nullopt for any other text.
[[nodiscard]] std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name);

struct NovelFile {
  Gbk text;  // the novel as GBK, lines ending CR LF; empty when unreadable
  TextEncoding encoding = TextEncoding::Gbk;
  bool readable = false;  // false: the file could not be read; `error` says why
  std::string error;      // UTF-8, for the caller to show or print
  // When not readable: the path and why (FailureReason gives the reason in Chinese).
  FileResult failure;
  // The bytes of the file that could not be read in `encoding`: undecodable codes (in GBK also
  // every byte of 0x80 or more of the lines that read as UTF-8, which a file of mixed encodings
  // holds), invalid UTF-8 bytes, undecodable Big5 codes, lone UTF-16 surrogates and an odd last
  // byte. 0 for a clean file.
  std::size_t unreadableBytes = 0;
};

// Reads the file at `path` (a file-system path, UTF-8) whole and returns its text as GBK. The file
// is never changed. Detection, in this order:
//   - a BOM: UTF-8 (EF BB BF), UTF-16 LE (FF FE), UTF-16 BE (FE FF), GB18030 (84 31 95 33); the
//     BOM is dropped. In UTF-16 a lone surrogate becomes U+FFFD;
//   - UTF-16 without a BOM: the file's first megabyte holds zero bytes (every ASCII character and
//     line end has one in UTF-16) and reads as UTF-16 in one byte order: 95 % of its code units
//     are characters of text (letters, punctuation, CJK, full-width forms, line ends), two or more
//     of them ASCII, hardly a lone surrogate;
//   - UTF-8 when its valid multibyte sequences outnumber the bytes that start none at least
//     8 to 1, so a few damaged bytes keep a UTF-8 text UTF-8 (they are copied as they are,
//     see Utf8ToGbk); GBK text fails this at once. UTF-8 too when the lines that read as UTF-8
//     (valid, with a character of three or four bytes) are longer together than the lines with a
//     byte that is not UTF-8: a UTF-8 text with some lines of another encoding;
//   - Big5 when the text reads as Big5 (CP950 with the Big5-HKSCS codes) with at most 16
//     unreadable bytes and one more per 64 characters, most of its two-byte characters are
//     frequent Big5 characters (A440..C67E), and more than twice as many as are, read as GBK,
//     level-1 GB2312 characters (B0A1..D7FE) or pinyin letters (A8A1..A8C0): Big5 pairs are nearly
//     all well-formed GBK, so only a text that reads clearly better as Big5 is taken for Big5;
//   - otherwise the GBK family (GBK, GB18030, pure ASCII): the bytes are the text, damaged or
//     user-defined codes, and lines in another encoding, included.
// A file of mixed encodings is read in the encoding of most of it; `unreadableBytes` says how
// much of it is not. An undecodable Big5 code (a pair, or a byte that starts none) becomes the
// Private Use character U+F0000 + code (a pair lead << 8 | trail, or the byte), one character
// that keeps the code; characters outside GBK become GB18030 four-byte forms.
// Every zero byte of the result (a zero byte of the file; in UTF-16 a zero code unit) becomes a
// space (0x20), so the text holds no NUL and, in a GBK-family file, every position and length
// stays as in the file. Every lone LF and lone CR becomes CR LF; CR LF stays, so a GBK-family
// file with CR LF and no zero byte comes back byte for byte.
// Failure (missing, unreadable, a folder, a FIFO or device, 2 GiB or larger): readable=false, empty
// text, `error` such as "cannot open /x/y.txt: No such file or directory" and `failure` with the
// path and the code. The file is read by ReadRegularFile: a FIFO or a device never blocks.
[[nodiscard]] NovelFile ReadNovelFile(const std::string& path);
// The same, read in the chosen encoding (Auto: as above). A chosen encoding drops its own BOM when
// the file starts with it (GBK and GB18030 the GB18030 one).
[[nodiscard]] NovelFile ReadNovelFile(const std::string& path, EncodingChoice choice);
// ReadNovelFile on bytes already read (`error` is "the text is 2 GiB or larger" when not readable).
[[nodiscard]] NovelFile DecodeNovelBytes(std::string bytes, EncodingChoice choice);

// The start of a file read in an encoding, for the user to see before choosing it.
struct EncodingPreview {
  bool readable = false;  // false: the file could not be read; `error` says why (as ReadNovelFile)
  std::string error;
  TextEncoding encoding = TextEncoding::Gbk;  // the encoding it was read in (detected for Auto)
  // The first lines as ReadNovelFile gives them (CR LF, zero bytes as spaces), each with its line
  // end but the last one when the text ends first. Only the first 64 KiB of the file are decoded
  // for them (ending after a whole line where they hold a line end), so a longer first line is
  // cut there.
  Gbk text;
};
// The first `lineCount` lines of the file at `path` read in `choice` (Auto detects the encoding
// from the whole file, as ReadNovelFile does). The file is read whole, through the same checks as
// ReadNovelFile, so call it off the window's thread as the novel's reading is.
[[nodiscard]] EncodingPreview PreviewNovelFile(const std::string& path, EncodingChoice choice,
                                               int lineCount);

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
