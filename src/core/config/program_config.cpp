/*
 * Maps the settings of Config.ini to typed getters and setters on top of the IniFile base. Plain
 * texts go straight through Read and Write, with the built-in default handed to Read where one
 * exists. Night mode, the night palette and the window placement instead load the file's bytes
 * once and look their keys up in that one text. Settings exposed as int are stored as decimal
 * text, made by DecimalText and parsed by ToInt.
 */
#include "core/config/program_config.h"

#include <algorithm>

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

Gbk DefaultVolumeExpr() {
  return "第([0-9|零○一二三四五六七八九十百千两]{1,10})卷[ |　](.*?)\\n"_gbk;
}
Gbk DefaultPageExpr() {
  return "第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n"_gbk;
}
Gbk ModeDirect() { return "直接分页"_gbk; }
Gbk ModeVolumes() { return "支持分卷"_gbk; }
Gbk ModeBySize() { return "按字数分"_gbk; }

namespace config_keys {
Gbk Program() { return "程序"_gbk; }
Gbk Display() { return "显示区"_gbk; }
Gbk History() { return "历史"_gbk; }
Gbk Mode() { return "分页方式"_gbk; }
Gbk VolumeExpr() { return "卷表达式"_gbk; }
Gbk PageExpr() { return "页表达式"_gbk; }
Gbk PageSize() { return "分页字数"_gbk; }
}  // namespace config_keys

namespace {
// The number follows the section's own name without a separator: n = 3 gives "历史3".
Gbk HistoryKey(int n) { return "历史"_gbk + DecimalText(n); }
}  // namespace

Gbk ProgramConfig::InstanceHandle() const { return Read("程序"_gbk, "句柄"_gbk); }
FileResult ProgramConfig::SetInstanceHandle(std::string_view handle) const {
  return Write("程序"_gbk, "句柄"_gbk, handle);
}
Gbk ProgramConfig::TemplateName() const { return Read("程序"_gbk, "显示模板"_gbk); }
FileResult ProgramConfig::SetTemplateName(std::string_view name) const {
  return Write("程序"_gbk, "显示模板"_gbk, name);
}
Gbk ProgramConfig::PaginationMode() const { return Read("程序"_gbk, "分页方式"_gbk, ModeDirect()); }
Gbk ProgramConfig::VolumePattern() const {
  return Read("程序"_gbk, "卷表达式"_gbk, DefaultVolumeExpr());
}
Gbk ProgramConfig::PagePattern() const {
  return Read("程序"_gbk, "页表达式"_gbk, DefaultPageExpr());
}
// Stays text, default included; ResolvePaginationSettings turns it into a number.
Gbk ProgramConfig::PageSize() const { return Read("程序"_gbk, "分页字数"_gbk, "10000"); }
Gbk ProgramConfig::Conversion() const { return Read("程序"_gbk, "简繁"_gbk, "不变化"_gbk); }
Gbk ProgramConfig::TextFilter() const { return Read("程序"_gbk, "文本过滤"_gbk, "启用"_gbk); }
Gbk ProgramConfig::VoiceName() const {
  return Read("程序"_gbk, "语音库名称"_gbk, kDefaultVoiceName);
}
FileResult ProgramConfig::SetPaginationMode(std::string_view v) const {
  return Write("程序"_gbk, "分页方式"_gbk, v);
}
FileResult ProgramConfig::SetVolumePattern(std::string_view v) const {
  return Write("程序"_gbk, "卷表达式"_gbk, v);
}
FileResult ProgramConfig::SetPagePattern(std::string_view v) const {
  return Write("程序"_gbk, "页表达式"_gbk, v);
}
FileResult ProgramConfig::SetPageSize(std::string_view v) const {
  return Write("程序"_gbk, "分页字数"_gbk, v);
}
FileResult ProgramConfig::SetConversion(std::string_view v) const {
  return Write("程序"_gbk, "简繁"_gbk, v);
}
FileResult ProgramConfig::SetTextFilter(std::string_view v) const {
  return Write("程序"_gbk, "文本过滤"_gbk, v);
}
FileResult ProgramConfig::SetVoiceName(std::string_view v) const {
  return Write("程序"_gbk, "语音库名称"_gbk, v);
}

namespace {
constexpr int kSlowestRate = -10;
constexpr int kFastestRate = 10;
}  // namespace

int ProgramConfig::ReadingRate() const {
  // A stored "25" gives 10 and "-40" gives -10, so callers get a rate within the scale even from a
  // file edited by hand.
  return std::clamp(ToInt(Read("程序"_gbk, "朗读语速"_gbk)), kSlowestRate, kFastestRate);
}
FileResult ProgramConfig::SetReadingRate(int rate) const {
  // Clamped here as well, so this setter stores no rate that ReadingRate would have to change.
  return Write("程序"_gbk, "朗读语速"_gbk,
               DecimalText(std::clamp(rate, kSlowestRate, kFastestRate)));
}

Gbk ProgramConfig::LastOpenFolder() const { return Read("程序"_gbk, "打开目录"_gbk); }
FileResult ProgramConfig::SetLastOpenFolder(std::string_view folder) const {
  return Write("程序"_gbk, "打开目录"_gbk, folder);
}

namespace {
// The presence test must come first: an absent key is an empty optional and must not be
// dereferenced.
bool IsOn(const std::optional<Gbk>& value) { return value && RemoveSpaces(*value) == "启用"_gbk; }
// A decimal colour number, or `def` for an absent or empty value.
int ColorOr(const std::optional<Gbk>& value, int def) {
  // Testing for emptiness, not for 0, keeps black usable: a stored "0" is returned as 0, while an
  // empty value gives `def`.
  return value && !value->empty() ? ToInt(*value) : def;
}
}  // namespace

bool ProgramConfig::NightMode() const {
  const std::optional<std::string> content = ReadFileBytes(path());
  return content && IsOn(IniLookup(*content, config_keys::Display(), "夜间模式"_gbk));
}
FileResult ProgramConfig::SetNightMode(bool on) const {
  return Write(config_keys::Display(), "夜间模式"_gbk, on ? "启用"_gbk : "关闭"_gbk);
}

NightColors ProgramConfig::NightPalette() const {
  // Starts out holding the built-in colours, so a file that can't be read still yields a complete
  // palette.
  NightColors colors;
  const std::optional<std::string> content = ReadFileBytes(path());
  if (!content) return colors;
  const Gbk section = config_keys::Display();
  // Both colours come from the same bytes, so a write between two reads can't mix an old colour
  // with a new one.
  colors.fontColor = ColorOr(IniLookup(*content, section, "夜间字体颜色"_gbk), kNightFontColor);
  colors.backColor = ColorOr(IniLookup(*content, section, "夜间背景颜色"_gbk), kNightBackColor);
  return colors;
}
FileResult ProgramConfig::SetNightPalette(const NightColors& colors) const {
  return IniWriteKeys(path(), config_keys::Display(),
                      {{"夜间字体颜色"_gbk, DecimalText(colors.fontColor)},
                       {"夜间背景颜色"_gbk, DecimalText(colors.backColor)}});
}

std::optional<WindowPlacement> ProgramConfig::LoadWindowPlacement() const {
  const std::optional<std::string> content = ReadFileBytes(path());
  if (!content) return std::nullopt;
  const Gbk section = "窗口"_gbk;
  auto number = [&](const char* key) {
    // The key arrives as a UTF-8 literal and is converted to match the GBK text of the file. An
    // absent key becomes an empty text, which reads as 0.
    return ToInt(IniLookup(*content, section, Utf8ToGbk(key)).value_or(Gbk()));
  };
  WindowPlacement placement;
  placement.x = number("左");
  placement.y = number("上");
  placement.width = number("宽");
  placement.height = number("高");
  // An absent key is an empty optional, which equals no text, so it means not maximised.
  placement.maximized = IniLookup(*content, section, "最大化"_gbk) == "是"_gbk;
  // A negative width falls to 0, the value that stands for not stored.
  placement.treeWidth = std::max(0, number("目录框宽度"));
  // Only the size decides. A position of -1200 with 800 by 600 is accepted, since x and y may be
  // negative, but a missing "高" reads 0 and rejects the whole placement.
  if (placement.width <= 0 || placement.height <= 0) return std::nullopt;
  return placement;
}

FileResult ProgramConfig::SaveWindowPlacement(const WindowPlacement& placement) const {
  return IniWriteKeys(path(), "窗口"_gbk,
                      {{"左"_gbk, DecimalText(placement.x)},
                       {"上"_gbk, DecimalText(placement.y)},
                       {"宽"_gbk, DecimalText(placement.width)},
                       {"高"_gbk, DecimalText(placement.height)},
                       {"最大化"_gbk, placement.maximized ? "是"_gbk : "否"_gbk},
                       {"目录框宽度"_gbk, DecimalText(placement.treeWidth)}});
}

Gbk ProgramConfig::RecentFile(int n) const { return Read("历史"_gbk, HistoryKey(n)); }
FileResult ProgramConfig::SetRecentFile(int n, std::string_view path) const {
  return Write("历史"_gbk, HistoryKey(n), path);
}
// Removes just this slot's key; the other slots keep their numbers, so closing the gap is up to
// the caller.
FileResult ProgramConfig::DeleteRecentFile(int n) const {
  return Delete("历史"_gbk, HistoryKey(n));
}

}  // namespace mz
