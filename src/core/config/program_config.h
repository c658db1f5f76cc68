#pragma once
// The program configuration "Config.ini" in the home folder: sections "程序", "显示区", "历史".

#include <optional>
#include <string>
#include <string_view>

#include "core/config/ini.h"
#include "core/text/gbk.h"

namespace mz {

// The built-in pagination patterns, exactly as stored ("\n" is backslash and n).
[[nodiscard]] Gbk
DefaultVolumeExpr();  // 第([0-9|零○一二三四五六七八九十百千两]{1,10})卷[ |　](.*?)\n
[[nodiscard]] Gbk
DefaultPageExpr();  // 第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\n

// The built-in voice of "语音库名称": the Mandarin voice of the eSpeak NG speech engine that reads
// Latin letters as pinyin (its other Mandarin voice reads them, and so Chinese, as English).
inline constexpr char kDefaultVoiceName[] = "Chinese (Mandarin, latin as Pinyin)";

// The night palette's built-in colours (0x00BBGGRR): #BDB7AB text on #1E1E1E.
inline constexpr int kNightFontColor = 0xABB7BD;
inline constexpr int kNightBackColor = 0x1E1E1E;

// The colours of night mode ("显示区"/"夜间字体颜色", "夜间背景颜色").
struct NightColors {
  int fontColor = kNightFontColor;  // 0x00BBGGRR
  int backColor = kNightBackColor;
  bool operator==(const NightColors&) const = default;
};

// Where and how large the main window was ("窗口"), to be shown so again.
struct WindowPlacement {
  int x = 0;  // the window's normal (not maximised) geometry in screen pixels
  int y = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
  int treeWidth = 0;  // the contents tree's width in pixels when it is shown; 0: not stored
  bool operator==(const WindowPlacement&) const = default;
};

// The three pagination modes.
[[nodiscard]] Gbk ModeDirect();   // "直接分页"
[[nodiscard]] Gbk ModeVolumes();  // "支持分卷"
[[nodiscard]] Gbk ModeBySize();   // "按字数分"

// Typed access to Config.ini. Each getter reads the file (nothing is cached) and gives the
// built-in default for a missing file, section or key. Texts are GBK.
//
// Config.ini is the one settings file whose symbolic links are followed (Links::Follow): the user
// may keep it in a folder of their own and link it into the home folder.
class ProgramConfig : public IniFile {
 public:
  // The file-system path of the file.
  explicit ProgramConfig(std::string path) : IniFile(std::move(path), Links::Follow) {}

  // Section "程序".
  [[nodiscard]] Gbk InstanceHandle() const;  // "句柄", no default
  FileResult SetInstanceHandle(std::string_view handle) const;
  [[nodiscard]] Gbk TemplateName() const;  // "显示模板", no default, as stored
  FileResult SetTemplateName(std::string_view name) const;
  [[nodiscard]] Gbk PaginationMode() const;  // "分页方式", default "直接分页"
  [[nodiscard]] Gbk VolumePattern() const;   // "卷表达式", default DefaultVolumeExpr()
  [[nodiscard]] Gbk PagePattern() const;     // "页表达式", default DefaultPageExpr()
  [[nodiscard]] Gbk PageSize() const;        // "分页字数", default "10000"
  [[nodiscard]] Gbk Conversion() const;      // "简繁", default "不变化"
  [[nodiscard]] Gbk TextFilter() const;      // "文本过滤", default "启用"
  [[nodiscard]] Gbk VoiceName() const;       // "语音库名称", default kDefaultVoiceName
  FileResult SetPaginationMode(std::string_view v) const;
  FileResult SetVolumePattern(std::string_view v) const;
  FileResult SetPagePattern(std::string_view v) const;
  FileResult SetPageSize(std::string_view v) const;
  FileResult SetConversion(std::string_view v) const;
  FileResult SetTextFilter(std::string_view v) const;
  FileResult SetVoiceName(std::string_view v) const;
  // The speed of reading aloud, "朗读语速": -10 (a third of the normal speed) .. 0 (normal, the
  // default) .. 10 (three times as fast), the speech engine's scale; a stored value outside is
  // clamped, one that is no number reads 0. Written in decimal.
  [[nodiscard]] int ReadingRate() const;
  FileResult SetReadingRate(int rate) const;

  // The folder of the novel opened last, for the open dialog to start in ("程序"/"打开目录",
  // a GBK path; empty when none was stored).
  [[nodiscard]] Gbk LastOpenFolder() const;
  FileResult SetLastOpenFolder(std::string_view folder) const;

  // Night mode, in section "显示区": "夜间模式" is "启用" (spaces ignored) when the page shows
  // the night palette instead of the day colours; absent or any other value is day. Written as
  // "启用" or "关闭".
  [[nodiscard]] bool NightMode() const;
  FileResult SetNightMode(bool on) const;
  // "夜间字体颜色" and "夜间背景颜色", decimal colour numbers; an absent or empty key gives the
  // built-in night colour. Both read in one read and written in one atomic replacement.
  [[nodiscard]] NightColors NightPalette() const;
  FileResult SetNightPalette(const NightColors& colors) const;

  // Section "窗口": "左", "上", "宽", "高" (decimal pixels), "最大化" ("是" or "否") and
  // "目录框宽度". nullopt unless "宽" and "高" are both above 0 (nothing stored yet: the window
  // takes its built-in size). Read in one read, written in one atomic replacement.
  [[nodiscard]] std::optional<WindowPlacement> LoadWindowPlacement() const;
  FileResult SaveWindowPlacement(const WindowPlacement& placement) const;

  // Section "历史": slot n = 1..5 ("历史1" the most recent); empty for a free slot.
  [[nodiscard]] Gbk RecentFile(int n) const;
  FileResult SetRecentFile(int n, std::string_view path) const;
  FileResult DeleteRecentFile(int n) const;
};

// Section and key names of Config.ini, as GBK.
namespace config_keys {
[[nodiscard]] Gbk Program();     // "程序"
[[nodiscard]] Gbk Display();     // "显示区"
[[nodiscard]] Gbk History();     // "历史"
[[nodiscard]] Gbk Mode();        // "分页方式"
[[nodiscard]] Gbk VolumeExpr();  // "卷表达式"
[[nodiscard]] Gbk PageExpr();    // "页表达式"
[[nodiscard]] Gbk PageSize();    // "分页字数"
}  // namespace config_keys

}  // namespace mz
