/*
 * Maps the settings, reading place and bookmarks of one novel to keys of its INI file, and works
 * out pagination settings from that file, the program configuration and built-in values. Getters
 * read the file at each call and setters rewrite it; the reading place and the bulk bookmark
 * writes store text and offset in one update. Pagination runs in steps: resolve the settings,
 * check the mode, and delete the key an invalid mode came from. Saving and restoring keys lets a
 * caller undo a change.
 */
#include "core/config/novel_config.h"

#include <algorithm>

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace novel_keys {
Gbk BodyLine() { return "正文起始行"_gbk; }
}  // namespace novel_keys

namespace {
// Keys count from 1: n = 3 gives "书签3" and the companion "书签3页内位置".
Gbk BookmarkKey(int n) { return "书签"_gbk + DecimalText(n); }
Gbk BookmarkOffsetKey(int n) { return BookmarkKey(n) + "页内位置"_gbk; }
// The companion key's value of a write: its place, nullopt (deleted) for the top of the page or a
// deleted bookmark.
std::optional<Gbk> BookmarkOffsetValue(const BookmarkWrite& write) {
  // BookmarkOffsetsIn takes a missing companion key as 0, so leaving it out loses nothing;
  // deleting it also clears the offset of a bookmark that held this key before.
  if (!write.value || write.offset <= 0) return std::nullopt;
  return DecimalText(write.offset);
}
}  // namespace

bool NovelConfig::Exists() const { return IniFile::Exists(); }

EncodingChoice NovelConfig::ChosenEncoding() const {
  return ParseEncodingChoice(Read("设定"_gbk, "文字编码"_gbk)).value_or(EncodingChoice::Auto);
}
FileResult NovelConfig::SetChosenEncoding(EncodingChoice choice) const {
  // Auto is stored as the absence of the key; ChosenEncoding falls back to Auto when the text it
  // reads gives no choice.
  if (choice == EncodingChoice::Auto) return Delete("设定"_gbk, "文字编码"_gbk);
  return Write("设定"_gbk, "文字编码"_gbk, EncodingChoiceName(choice));
}

// `def` stands in only for a missing key or unreadable file; a key stored with an empty value
// gives empty text. The getters below with a `def` work the same way.
Gbk NovelConfig::NovelName(std::string_view def) const {
  return Read("设定"_gbk, "小说名称"_gbk, def);
}
Gbk NovelConfig::PaginationMode(std::string_view def) const {
  return Read("设定"_gbk, "分页方式"_gbk, def);
}
Gbk NovelConfig::VolumePattern(std::string_view def) const {
  return Read("设定"_gbk, "卷表达式"_gbk, def);
}
Gbk NovelConfig::PagePattern(std::string_view def) const {
  return Read("设定"_gbk, "页表达式"_gbk, def);
}
Gbk NovelConfig::PageSize(std::string_view def) const {
  return Read("设定"_gbk, "分页字数"_gbk, def);
}
Gbk NovelConfig::ReadingPosition() const { return Read("设定"_gbk, "阅读位置"_gbk); }
Gbk NovelConfig::BodyLine() const { return Read("设定"_gbk, novel_keys::BodyLine()); }
FileResult NovelConfig::SetBodyLine(int line) const {
  if (line < 2) return Delete("设定"_gbk, novel_keys::BodyLine());
  return Write("设定"_gbk, novel_keys::BodyLine(), DecimalText(line));
}
FileResult NovelConfig::SetNovelName(std::string_view v) const {
  return Write("设定"_gbk, "小说名称"_gbk, v);
}
FileResult NovelConfig::SetPaginationMode(std::string_view v) const {
  return Write("设定"_gbk, "分页方式"_gbk, v);
}
FileResult NovelConfig::SetVolumePattern(std::string_view v) const {
  return Write("设定"_gbk, "卷表达式"_gbk, v);
}
FileResult NovelConfig::SetPagePattern(std::string_view v) const {
  return Write("设定"_gbk, "页表达式"_gbk, v);
}
FileResult NovelConfig::SetPageSize(std::string_view v) const {
  return Write("设定"_gbk, "分页字数"_gbk, v);
}
// Offset 0 also deletes the stored page offset, which belonged to the item read before.
FileResult NovelConfig::SetReadingPosition(int index) const { return SetReadingPlace(index, 0); }

int NovelConfig::ReadingOffset() const {
  const int offset = ToInt(Read("设定"_gbk, "页内位置"_gbk));
  return offset > 0 ? offset : 0;
}

FileResult NovelConfig::SetReadingPlace(int item, int offset) const {
  // Both keys go into one replacement of the file; written apart, a failure between them could
  // pair the new item with the old item's offset.
  std::vector<IniChange> changes;
  changes.push_back({"阅读位置"_gbk, DecimalText(item)});
  changes.push_back(
      {"页内位置"_gbk, offset > 0 ? std::optional<Gbk>(DecimalText(offset)) : std::nullopt});
  return IniWriteKeys(path(), "设定"_gbk, changes);
}

NovelConfig::ReflowChoice NovelConfig::Reflow() const {
  ReflowChoice choice;
  const std::optional<std::string> content = ReadFileBytes(path());
  if (!content) return choice;
  auto on = [&](const Gbk& key) {
    const std::optional<Gbk> value = IniLookup(*content, "设定"_gbk, key);
    return value && RemoveSpaces(*value) == "启用"_gbk;
  };
  choice.reflow = on("段落重排"_gbk);
  choice.foldBlankLines = on("合并空行"_gbk);
  return choice;
}

FileResult NovelConfig::SetReflow(bool on) const {
  return Write("设定"_gbk, "段落重排"_gbk, on ? "启用"_gbk : "关闭"_gbk);
}

FileResult NovelConfig::SetFoldBlankLines(bool on) const {
  return Write("设定"_gbk, "合并空行"_gbk, on ? "启用"_gbk : "关闭"_gbk);
}

Gbk NovelConfig::Bookmark(int n) const { return Read("书签"_gbk, BookmarkKey(n)); }
FileResult NovelConfig::SetBookmark(int n, std::string_view text) const {
  return Write("书签"_gbk, BookmarkKey(n), text);
}
FileResult NovelConfig::DeleteBookmark(int n) const { return Delete("书签"_gbk, BookmarkKey(n)); }

// Works on text already read, so UpdateBookmarks can call it under the lock. Key n lands at index
// n-1 and a missing key leaves its place empty.
std::array<Gbk, NovelConfig::kBookmarkKeys> NovelConfig::BookmarksIn(std::string_view content) {
  std::array<Gbk, kBookmarkKeys> values;
  const Gbk section = "书签"_gbk;
  for (int n = 1; n <= kBookmarkKeys; ++n) {
    if (auto value = IniLookup(content, section, BookmarkKey(n)))
      values[static_cast<std::size_t>(n - 1)] = std::move(*value);
  }
  return values;
}

std::array<Gbk, NovelConfig::kBookmarkKeys> NovelConfig::Bookmarks() const {
  const std::optional<std::string> content = Content();
  return content ? BookmarksIn(*content) : std::array<Gbk, kBookmarkKeys>{};
}

std::array<int, NovelConfig::kBookmarkKeys> NovelConfig::BookmarkOffsetsIn(
    std::string_view content) {
  std::array<int, kBookmarkKeys> offsets{};
  const Gbk section = "书签"_gbk;
  for (int n = 1; n <= kBookmarkKeys; ++n) {
    if (auto value = IniLookup(content, section, BookmarkOffsetKey(n)))
      offsets[static_cast<std::size_t>(n - 1)] = std::max(0, ToInt(*value));
  }
  return offsets;
}

std::array<int, NovelConfig::kBookmarkKeys> NovelConfig::BookmarkOffsets() const {
  const std::optional<std::string> content = Content();
  return content ? BookmarkOffsetsIn(*content) : std::array<int, kBookmarkKeys>{};
}

FileResult NovelConfig::WriteBookmarks(const std::vector<BookmarkWrite>& writes) const {
  std::vector<IniChange> changes;
  changes.reserve(writes.size() * 2);
  for (const BookmarkWrite& write : writes) {
    changes.push_back({BookmarkKey(write.n), write.value});
    changes.push_back({BookmarkOffsetKey(write.n), BookmarkOffsetValue(write)});
  }
  return WriteKeys("书签"_gbk, changes);
}

FileResult NovelConfig::UpdateBookmarks(const BookmarkOperation& operation) const {
  // The two-parameter lambda selects the overload below. The stored offsets are ignored here, but
  // each write's own offset is still stored, or its companion key deleted.
  return UpdateBookmarks([&operation](const std::array<Gbk, kBookmarkKeys>& stored,
                                      const std::array<int, kBookmarkKeys>& /*offsets*/) {
    return operation(stored);
  });
}

FileResult NovelConfig::UpdateBookmarks(const BookmarkPlacesOperation& operation) const {
  const Gbk section = "书签"_gbk;
  bool refused = false;
  // The operation runs inside the update, on the bookmarks as the file holds them under the lock;
  // computed earlier, its writes could overwrite what another writer stored in between.
  FileResult result = Update([&](Gbk& content) {
    const std::vector<BookmarkWrite> writes =
        operation(BookmarksIn(content), BookmarkOffsetsIn(content));
    // All writes are tested before the first is applied. IniUpdate would skip just the unfit one,
    // and in a shift of the list that would leave some keys moved and others not.
    for (const BookmarkWrite& write : writes)
      refused = refused || !IniTextFits(write.value.value_or(""));
    if (refused) return;
    for (const BookmarkWrite& write : writes) {
      content =
          IniUpdate(content, section, BookmarkKey(write.n),
                    write.value ? std::optional<std::string_view>(*write.value) : std::nullopt);
      // The named variable keeps the text alive while IniUpdate reads it through a view.
      const std::optional<Gbk> offset = BookmarkOffsetValue(write);
      content = IniUpdate(content, section, BookmarkOffsetKey(write.n),
                          offset ? std::optional<std::string_view>(*offset) : std::nullopt);
    }
  });
  // The early return leaves the text as it was and Update can still succeed, so the refusal is
  // turned into a failure here; a failed write keeps its own result.
  if (result && refused) {
    return {false, "cannot write " + path() + ": a line break in a bookmark", kLineBreakRefused,
            path()};
  }
  return result;
}

PaginationSettings ResolvePaginationSettings(const NovelConfig& novel,
                                             const ProgramConfig& program) {
  PaginationSettings settings;
  // One read of each file: the value from NovelConfig wins, ProgramConfig's is the default.
  const std::optional<std::string> novelText = novel.Content();
  const std::optional<std::string> programText = program.Content();
  auto lookup = [](const std::optional<std::string>& text, const Gbk& section,
                   const Gbk& key) -> std::optional<Gbk> {
    return text ? IniLookup(*text, section, key) : std::nullopt;
  };
  const Gbk novelSection = "设定"_gbk;
  const Gbk programSection = config_keys::Program();
  // Looks in the novel's file, then the program's, then takes the built-in value. A key present
  // with an empty value counts as found. `source` is passed for the mode alone, because
  // RepairInvalidMode must know which file to change.
  auto resolve = [&](const Gbk& key, const Gbk& builtIn, ModeSource* source) {
    if (auto v = lookup(novelText, novelSection, key)) {
      if (source != nullptr) *source = ModeSource::NovelConfig;
      return *v;
    }
    if (auto v = lookup(programText, programSection, key)) {
      if (source != nullptr) *source = ModeSource::ProgramConfig;
      return *v;
    }
    if (source != nullptr) *source = ModeSource::BuiltIn;
    return builtIn;
  };
  settings.mode = resolve(config_keys::Mode(), ModeDirect(), &settings.modeSource);
  settings.volumePattern = resolve(config_keys::VolumeExpr(), DefaultVolumeExpr(), nullptr);
  settings.pagePattern = resolve(config_keys::PageExpr(), DefaultPageExpr(), nullptr);
  settings.pageSize = ToInt(resolve(config_keys::PageSize(), "10000", nullptr));
  if (auto v = lookup(novelText, novelSection, novel_keys::BodyLine()))
    settings.bodyLine = std::max(0, ToInt(*v));
  return settings;
}

PaginationSettings DialogPaginationSettings(std::string_view mode, std::string_view volumePattern,
                                            std::string_view pagePattern, std::string_view pageSize,
                                            int bodyLine) {
  PaginationSettings settings;
  settings.mode = Gbk(mode);
  settings.volumePattern = Gbk(volumePattern);
  settings.pagePattern = Gbk(pagePattern);
  settings.pageSize = ToInt(pageSize);
  // The same limit as in SetBodyLine: 1 gives 0, 2 stays 2.
  settings.bodyLine = bodyLine < 2 ? 0 : bodyLine;
  return settings;
}

namespace {

// A missing key is recorded as nullopt rather than empty text, so that restoring deletes a key
// that did not exist at the time. An unreadable file records each key that way.
PaginationKeys SavedKeys(const IniFile& file, const Gbk& section, std::vector<Gbk> names) {
  const std::optional<std::string> content = file.Content();
  PaginationKeys saved{section, {}};
  for (Gbk& name : names) {
    // The lookup has to come first, since the next line moves `name` away.
    std::optional<Gbk> value = content ? IniLookup(*content, section, name) : std::nullopt;
    saved.keys.push_back({std::move(name), std::move(value)});
  }
  return saved;
}

std::vector<Gbk> SharedPaginationKeys() {
  return {config_keys::Mode(), config_keys::VolumeExpr(), config_keys::PageExpr(),
          config_keys::PageSize()};
}

}  // namespace

PaginationKeys SavedPaginationKeys(const NovelConfig& novel) {
  std::vector<Gbk> names = SharedPaginationKeys();
  names.push_back(novel_keys::BodyLine());
  return SavedKeys(novel, "设定"_gbk, std::move(names));
}

PaginationKeys SavedPaginationKeys(const ProgramConfig& program) {
  return SavedKeys(program, config_keys::Program(), SharedPaginationKeys());
}

// `saved` carries its section but not its file, so the caller must pass the file it came from.
// Keys saved as nullopt are deleted, and the changes are stored together or not at all.
FileResult RestorePaginationKeys(const IniFile& file, const PaginationKeys& saved) {
  return file.WriteKeys(saved.section, saved.keys);
}

bool IsValidPaginationMode(std::string_view mode) {
  return mode == ModeVolumes() || mode == ModeDirect() || mode == ModeBySize();
}

Gbk InvalidModeMessage() { return "程序配置文件被非法修改，程序将自动关闭并调用默认选项！"_gbk; }

// Deleting the key lets the next resolve fall through to the next source. An invalid mode in both
// files therefore takes two rounds: first the novel's key goes, then the program's.
FileResult RepairInvalidMode(const PaginationSettings& settings, const NovelConfig& novel,
                             const ProgramConfig& program) {
  switch (settings.modeSource) {
    case ModeSource::NovelConfig:
      return novel.Delete("设定"_gbk, config_keys::Mode());
    case ModeSource::ProgramConfig:
      return program.Delete(config_keys::Program(), config_keys::Mode());
    case ModeSource::BuiltIn:
      break;
  }
  return {true, {}, 0, novel.path()};
}

// `settings` keeps the invalid mode; the replacement shows only after resolving again. The result
// of the repair is passed on, since a failed delete leaves the invalid key stored.
ModeCheck CheckPaginationMode(const PaginationSettings& settings, const NovelConfig& novel,
                              const ProgramConfig& program) {
  ModeCheck check;
  check.repair = {true, {}};
  if (IsValidPaginationMode(settings.mode)) return check;
  check.valid = false;
  check.message = InvalidModeMessage();
  check.repair = RepairInvalidMode(settings, novel, program);
  return check;
}

}  // namespace mz
