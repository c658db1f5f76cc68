#include "core/config/view_config.h"

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

int ViewConfig::TreeWidth() const { return ToInt(Read("设定"_gbk, "目录框宽度"_gbk, "200")); }
int ViewConfig::TreeFontSize() const { return ToInt(Read("设定"_gbk, "目录框文字大小"_gbk, "9")); }
Gbk ViewConfig::TreeTextColor() const { return Read("设定"_gbk, "目录框文本颜色"_gbk, "#000000"); }
Gbk ViewConfig::TreeBackColor() const { return Read("设定"_gbk, "目录框背景颜色"_gbk, "#FFFFFF"); }
bool ViewConfig::ControlPanelShown() const {
  return Read("设定"_gbk, "控制键面板"_gbk, "隐藏"_gbk) != "隐藏"_gbk;
}

FileResult ViewConfig::SaveLayout(int treeWidth, std::string_view textColor,
                                  std::string_view backColor, bool panelShown) const {
  // All four keys in one replacement of the file.
  std::string error;
  std::optional<std::string> content = ReadFileBytes(path(), &error);
  if (!content) {
    if (FileExists(path())) return {false, error};
    content.emplace();
  }
  const Gbk section = "设定"_gbk;
  Gbk text = IniUpdate(*content, section, "目录框宽度"_gbk, DecimalText(treeWidth));
  text = IniUpdate(text, section, "目录框文本颜色"_gbk, textColor);
  text = IniUpdate(text, section, "目录框背景颜色"_gbk, backColor);
  text = IniUpdate(text, section, "控制键面板"_gbk, panelShown ? "可视"_gbk : "隐藏"_gbk);
  if (text == *content && FileExists(path())) return {true, {}};
  return WriteFileAtomic(path(), text);
}

}  // namespace mz
