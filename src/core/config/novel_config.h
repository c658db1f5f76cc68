#pragma once
// The per-novel settings file (".mzcfg" beside the novel): sections "设定" and "书签", and the
// resolution of a novel's pagination settings against the program configuration.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/text/encoding.h"
#include "core/text/gbk.h"

namespace mz {

// Keys of section "设定" that only a NovelConfig holds.
namespace novel_keys {
[[nodiscard]] Gbk BodyLine();  // "正文起始行"
}  // namespace novel_keys

// One change of section "书签": key n (1..10) set to `value`, or deleted when it is nullopt.
// Beside it the companion key "书签N页内位置" keeps the bookmark's place inside its item's page
// (a page offset, see core/display/reading_position.h): written with a value whose `offset` is
// above 0, deleted otherwise. A file without companion keys holds bookmarks at the top of their
// pages.
struct BookmarkWrite {
  int n = 0;
  std::optional<Gbk> value;
  int offset = 0;
  bool operator==(const BookmarkWrite&) const = default;
};

class NovelConfig : public IniFile {
 public:
  using IniFile::IniFile;  // the file-system path of the file
  // The file exists: the novel has been opened before.
  [[nodiscard]] bool Exists() const;

  // Section "设定", key "文字编码": the encoding the user chose to read the novel in, by its name
  // (EncodingChoiceName: "GBK", "UTF-8", …); absent for "自动". A value that names no encoding
  // reads as Auto. Setting Auto deletes the key.
  [[nodiscard]] EncodingChoice ChosenEncoding() const;
  FileResult SetChosenEncoding(EncodingChoice choice) const;

  // Section "设定"; each getter takes the default to use when the key is absent.
  [[nodiscard]] Gbk NovelName(std::string_view def = {}) const;       // "小说名称"
  [[nodiscard]] Gbk PaginationMode(std::string_view def = {}) const;  // "分页方式"
  [[nodiscard]] Gbk VolumePattern(std::string_view def = {}) const;   // "卷表达式"
  [[nodiscard]] Gbk PagePattern(std::string_view def = {}) const;     // "页表达式"
  [[nodiscard]] Gbk PageSize(std::string_view def = {}) const;        // "分页字数"
  [[nodiscard]] Gbk ReadingPosition() const;                          // "阅读位置", no default
  // "正文起始行": the line (1-based) where the body begins; headings before it are not headings
  // (a contents list, a preface). "" when absent (the whole novel is searched).
  [[nodiscard]] Gbk BodyLine() const;
  FileResult SetNovelName(std::string_view v) const;
  FileResult SetPaginationMode(std::string_view v) const;
  FileResult SetVolumePattern(std::string_view v) const;
  FileResult SetPagePattern(std::string_view v) const;
  FileResult SetPageSize(std::string_view v) const;
  // Shows item `index` from the top: "阅读位置" = index, and "页内位置" deleted (a place inside
  // a page belongs to its item), in one atomic replacement.
  FileResult SetReadingPosition(int index) const;
  // "页内位置": the place inside the page of "阅读位置", as a page offset (the 0-based byte offset
  // of the first line on the screen in the item's page text, see core/display/reading_position.h).
  // 0 when absent, negative or no number.
  [[nodiscard]] int ReadingOffset() const;
  // "阅读位置" = item and "页内位置" = offset (deleted for an offset of 0 or less), in one atomic
  // replacement of the file.
  FileResult SetReadingPlace(int item, int offset) const;

  // Reflow of the page (View menu, per novel): "段落重排" joins hard-wrapped lines into
  // paragraphs, "合并空行" shows a run of blank lines as one. Each is on when it reads "启用"
  // (spaces ignored); absent or any other value is off. Written as "启用" or "关闭".
  struct ReflowChoice {
    bool reflow = false;
    bool foldBlankLines = false;
    bool operator==(const ReflowChoice&) const = default;
  };
  [[nodiscard]] ReflowChoice Reflow() const;  // both keys in one read of the file
  FileResult SetReflow(bool on) const;
  FileResult SetFoldBlankLines(bool on) const;
  // Stores "正文起始行"; a line below 2 deletes the key (the body begins at the top).
  FileResult SetBodyLine(int line) const;

  // Section "书签": key n = 1..10 ("书签1" the newest), each a bookmark text; missing or empty
  // for a free place.
  static constexpr int kBookmarkKeys = 10;
  [[nodiscard]] Gbk Bookmark(int n) const;  // "" when absent
  // The ten values in one read of the file ([0] is key 1); "" for an absent key.
  [[nodiscard]] std::array<Gbk, kBookmarkKeys> Bookmarks() const;
  // The ten companion keys "书签N页内位置" in one read ([0] is key 1); 0 for an absent key or one
  // that holds no number above 0.
  [[nodiscard]] std::array<int, kBookmarkKeys> BookmarkOffsets() const;
  FileResult SetBookmark(int n, std::string_view text) const;
  FileResult DeleteBookmark(int n) const;
  // The changes of one bookmark operation, in order, in one atomic replacement of the file.
  FileResult WriteBookmarks(const std::vector<BookmarkWrite>& writes) const;
  // One bookmark operation on what the file holds now, for readers that share the file: under the
  // file's lock (UpdateFile) `operation` gets the ten values as stored at that moment ([0] is key
  // 1; "" for an absent key, all "" for a missing file) and returns its changes, which are stored
  // in the same replacement. A change holding CR or LF refuses them all (kLineBreakRefused).
  using BookmarkOperation =
      std::function<std::vector<BookmarkWrite>(const std::array<Gbk, kBookmarkKeys>& stored)>;
  FileResult UpdateBookmarks(const BookmarkOperation& operation) const;
  // The same with the places of the companion keys as stored at that moment (BookmarkOffsets).
  using BookmarkPlacesOperation = std::function<std::vector<BookmarkWrite>(
      const std::array<Gbk, kBookmarkKeys>& stored, const std::array<int, kBookmarkKeys>& places)>;
  FileResult UpdateBookmarks(const BookmarkPlacesOperation& operation) const;

  // The ten values of section "书签" in the text of a settings file.
  [[nodiscard]] static std::array<Gbk, kBookmarkKeys> BookmarksIn(std::string_view content);
  // The ten companion keys of section "书签" in the text of a settings file (BookmarkOffsets).
  [[nodiscard]] static std::array<int, kBookmarkKeys> BookmarkOffsetsIn(std::string_view content);
};

// Where the pagination mode in force came from.
enum class ModeSource { NovelConfig, ProgramConfig, BuiltIn };

// A novel's pagination settings: each from NovelConfig "设定", else ProgramConfig "程序", else the
// built-in default ("直接分页", DefaultVolumeExpr, DefaultPageExpr, 10000).
struct PaginationSettings {
  Gbk mode;
  ModeSource modeSource = ModeSource::BuiltIn;
  Gbk volumePattern;
  Gbk pagePattern;
  int pageSize = 10000;  // ToInt of the stored text (may be 0 or negative when stored so)
  // NovelConfig "正文起始行" only (a property of one novel, never a program default): the 1-based
  // line where the body begins; 0 or 1 for the top. Headings on earlier lines are not searched.
  int bodyLine = 0;
};
[[nodiscard]] PaginationSettings ResolvePaginationSettings(const NovelConfig& novel,
                                                           const ProgramConfig& program);
// The settings of the values a pagination dialog writes: `pageSize` as stored (its integer
// value), `bodyLine` below 2 for none. Their mode is given as it is (no source).
[[nodiscard]] PaginationSettings DialogPaginationSettings(std::string_view mode,
                                                          std::string_view volumePattern,
                                                          std::string_view pagePattern,
                                                          std::string_view pageSize, int bodyLine);

// The pagination keys of a settings file as they stand now, to put back later: "分页方式",
// "卷表达式", "页表达式", "分页字数" of section "设定" of a NovelConfig (and its "正文起始行") or
// of section "程序" of the program configuration, each with its value, or as a deletion when
// absent. RestorePaginationKeys writes them back in one atomic replacement: the file's pagination
// settings are again what they were, and every other line stays as it is now.
struct PaginationKeys {
  Gbk section;
  std::vector<IniChange> keys;
};
[[nodiscard]] PaginationKeys SavedPaginationKeys(const NovelConfig& novel);
[[nodiscard]] PaginationKeys SavedPaginationKeys(const ProgramConfig& program);
FileResult RestorePaginationKeys(const IniFile& file, const PaginationKeys& saved);

// The validity check of a resolved mode: exactly "支持分卷", "直接分页" or "按字数分".
[[nodiscard]] bool IsValidPaginationMode(std::string_view mode);

// The message shown (flags 16, title "错误") before the program ends on an invalid mode.
[[nodiscard]] Gbk InvalidModeMessage();  // 程序配置文件被非法修改，程序将自动关闭并调用默认选项！

// The repair after an invalid mode: deletes the offending "分页方式" key only, from the NovelConfig
// when the mode came from it, else from ProgramConfig. Every other setting is kept.
FileResult RepairInvalidMode(const PaginationSettings& settings, const NovelConfig& novel,
                             const ProgramConfig& program);

// The validity check run on every pagination. For a valid mode: `valid` and nothing else. For an
// invalid one the offending key is already deleted (RepairInvalidMode) and the caller shows
// `message` (flags 16, title "错误") and ends the program at once.
struct ModeCheck {
  bool valid = true;
  Gbk message;        // InvalidModeMessage() when not valid
  FileResult repair;  // the outcome of the key deletion
};
[[nodiscard]] ModeCheck CheckPaginationMode(const PaginationSettings& settings,
                                            const NovelConfig& novel, const ProgramConfig& program);

}  // namespace mz
