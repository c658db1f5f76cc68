/*
 * Gives typed access to a display template's tree and panel settings. Numeric defaults are passed
 * as text, so they take the same path through ToInt as stored values.
 */
#include "core/config/view_config.h"

#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

int ViewConfig::TreeWidth() const { return ToInt(Read("设定"_gbk, "目录框宽度"_gbk, "200")); }
int ViewConfig::TreeFontSize() const { return ToInt(Read("设定"_gbk, "目录框文字大小"_gbk, "9")); }
Gbk ViewConfig::TreeTextColor() const { return Read("设定"_gbk, "目录框文本颜色"_gbk, "#000000"); }
Gbk ViewConfig::TreeBackColor() const { return Read("设定"_gbk, "目录框背景颜色"_gbk, "#FFFFFF"); }
// Any value other than "隐藏" counts as shown, not just the "可视" that SaveLayout writes.
bool ViewConfig::ControlPanelShown() const {
  return Read("设定"_gbk, "控制键面板"_gbk, "隐藏"_gbk) != "隐藏"_gbk;
}

// The tree's font size is not among the keys written.
FileResult ViewConfig::SaveLayout(int treeWidth, std::string_view textColor,
                                  std::string_view backColor, bool panelShown) const {
  // All four keys in one replacement of the file.
  return WriteKeys("设定"_gbk, {{"目录框宽度"_gbk, DecimalText(treeWidth)},
                                {"目录框文本颜色"_gbk, Gbk(textColor)},
                                {"目录框背景颜色"_gbk, Gbk(backColor)},
                                {"控制键面板"_gbk, panelShown ? "可视"_gbk : "隐藏"_gbk}});
}

}  // namespace mz
