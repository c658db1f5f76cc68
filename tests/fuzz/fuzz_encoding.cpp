// Encoding detection and reading of a novel file on arbitrary bytes: no crash, the text holds no
// zero byte and no lone CR or LF, and a GBK-family file comes back as its own bytes (a UTF-8 file
// as its conversion) with only zero bytes and line ends repaired.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/text/encoding.h"

namespace {

// The file lives in memory; ReadNovelFile opens it again through /proc like any other path.
int MemoryFile() {
  static const int fd = ::memfd_create("novel.txt", 0);
  if (fd < 0) std::abort();
  return fd;
}

constexpr std::string_view kGb18030Bom = "\x84\x31\x95\x33";

// The plain reference of the repair: zero byte -> space, lone CR or LF -> CR LF.
std::string Repaired(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += c == '\0' ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = MemoryFile();
  if (::ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  const mz::NovelFile file = mz::ReadNovelFile("/proc/self/fd/" + std::to_string(fd));
  if (!file.readable || !file.error.empty()) std::abort();

  const std::string_view text = file.text;
  if (text.find('\0') != std::string_view::npos) std::abort();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) std::abort();
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) std::abort();
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  switch (file.encoding) {
    case mz::TextEncoding::Gbk:
    case mz::TextEncoding::Gb18030:
      // (The GB18030 BOM is dropped.)
      if (text != Repaired(input.starts_with(kGb18030Bom) ? input.substr(4) : input)) std::abort();
      break;
    case mz::TextEncoding::Utf8Bom:
      if (text != Repaired(mz::Utf8ToGbk(input.substr(3)))) std::abort();
      break;
    case mz::TextEncoding::Utf8:
      if (text != Repaired(mz::Utf8ToGbk(input))) std::abort();
      break;
    default:
      break;
  }
  // Read in every encoding the user can choose: readable, no zero byte, only CR LF line ends; in
  // the GBK family the bytes themselves, with the converter's escapes counted as unreadable.
  for (const mz::EncodingChoice choice : mz::kEncodingChoices) {
    const mz::NovelFile chosen = mz::DecodeNovelBytes(std::string(input), choice);
    if (!chosen.readable || chosen.text.find('\0') != std::string::npos) std::abort();
    for (std::size_t i = 0; i < chosen.text.size(); ++i) {
      if (chosen.text[i] == '\r' && (i + 1 == chosen.text.size() || chosen.text[i + 1] != '\n'))
        std::abort();
      if (chosen.text[i] == '\n' && (i == 0 || chosen.text[i - 1] != '\r')) std::abort();
    }
    if (choice == mz::EncodingChoice::Gbk && !input.starts_with(kGb18030Bom)) {
      if (chosen.text != Repaired(input)) std::abort();
      std::size_t escapes = 0;
      const std::string utf8 = mz::GbkToUtf8(input);
      for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto a = static_cast<unsigned char>(utf8[i]);
        const auto b = static_cast<unsigned char>(utf8[i + 1]);
        const auto c = static_cast<unsigned char>(utf8[i + 2]);
        escapes += a == 0xF4 && b == 0x8F && c >= 0xBC ? 1 : 0;
      }
      // (A line that reads as UTF-8 counts its bytes too.)
      if (chosen.unreadableBytes < escapes) std::abort();
    }
  }
  // Back from UTF-8 a text is the same, but that a euro sign written A2 E3 comes back as 0x80.
  const std::string utf8 = mz::GbkToUtf8(text);
  const bool same = text.find("\xA2\xE3") == std::string_view::npos;
  if (same ? mz::Utf8ToGbk(utf8) != text : mz::GbkToUtf8(mz::Utf8ToGbk(utf8)) != utf8) std::abort();
  return 0;
}
