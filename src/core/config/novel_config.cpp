#include "core/config/novel_config.h"

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace {
Gbk BookmarkKey(int n) { return "书签"_gbk + DecimalText(n); }
}  // namespace

bool NovelConfig::Exists() const { return FileExists(path()); }

EncodingChoice NovelConfig::ChosenEncoding() const {
  return ParseEncodingChoice(Read("设定"_gbk, "文字编码"_gbk)).value_or(EncodingChoice::Auto);
}
FileResult NovelConfig::SetChosenEncoding(EncodingChoice choice) const {
  if (choice == EncodingChoice::Auto) return Delete("设定"_gbk, "文字编码"_gbk);
  return Write("设定"_gbk, "文字编码"_gbk, EncodingChoiceName(choice));
}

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
FileResult NovelConfig::SetReadingPosition(int index) const {
  return Write("设定"_gbk, "阅读位置"_gbk, DecimalText(index));
}

Gbk NovelConfig::Bookmark(int n) const { return Read("书签"_gbk, BookmarkKey(n)); }
FileResult NovelConfig::SetBookmark(int n, std::string_view text) const {
  return Write("书签"_gbk, BookmarkKey(n), text);
}
FileResult NovelConfig::DeleteBookmark(int n) const { return Delete("书签"_gbk, BookmarkKey(n)); }

std::array<Gbk, NovelConfig::kBookmarkKeys> NovelConfig::Bookmarks() const {
  std::array<Gbk, kBookmarkKeys> values;
  const std::optional<std::string> content = ReadFileBytes(path());
  if (!content) return values;
  const Gbk section = "书签"_gbk;
  for (int n = 1; n <= kBookmarkKeys; ++n) {
    if (auto value = IniLookup(*content, section, BookmarkKey(n)))
      values[static_cast<std::size_t>(n - 1)] = std::move(*value);
  }
  return values;
}

FileResult NovelConfig::WriteBookmarks(const std::vector<BookmarkWrite>& writes) const {
  std::vector<IniChange> changes;
  changes.reserve(writes.size());
  for (const BookmarkWrite& write : writes) changes.push_back({BookmarkKey(write.n), write.value});
  return IniWriteKeys(path(), "书签"_gbk, changes);
}

PaginationSettings ResolvePaginationSettings(const NovelConfig& novel,
                                             const ProgramConfig& program) {
  PaginationSettings settings;
  // One read of each file: the value from NovelConfig wins, ProgramConfig's is the default.
  const std::optional<std::string> novelText = ReadFileBytes(novel.path());
  const std::optional<std::string> programText = ReadFileBytes(program.path());
  auto lookup = [](const std::optional<std::string>& text, const Gbk& section,
                   const Gbk& key) -> std::optional<Gbk> {
    return text ? IniLookup(*text, section, key) : std::nullopt;
  };
  const Gbk novelSection = "设定"_gbk;
  const Gbk programSection = config_keys::Program();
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
  return settings;
}

bool IsValidPaginationMode(std::string_view mode) {
  return mode == ModeVolumes() || mode == ModeDirect() || mode == ModeBySize();
}

Gbk InvalidModeMessage() { return "程序配置文件被非法修改，程序将自动关闭并调用默认选项！"_gbk; }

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
  return {true, {}};
}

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
