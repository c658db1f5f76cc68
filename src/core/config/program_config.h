#pragma once
// The program configuration "Config.ini" in the home folder: sections "程序", "显示区", "历史".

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

// The built-in voice of "语音库名称": the Mandarin voice of the eSpeak NG speech engine.
inline constexpr char kDefaultVoiceName[] = "Chinese (Mandarin, latin as English)";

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
