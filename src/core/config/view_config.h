#pragma once
// A display template's "View.ini": section "设定" with the contents-tree and control-panel settings
// and the template's two page colours.

#include <string>
#include <string_view>

#include "core/config/ini.h"
#include "core/text/gbk.h"

namespace mz {

class ViewConfig : public IniFile {
 public:
  using IniFile::IniFile;  // the file-system path of the file

  [[nodiscard]] int TreeWidth() const;           // "目录框宽度", default "200"
  [[nodiscard]] int TreeFontSize() const;        // "目录框文字大小", default "9"
  [[nodiscard]] Gbk TreeTextColor() const;       // "目录框文本颜色", default "#000000"
  [[nodiscard]] Gbk TreeBackColor() const;       // "目录框背景颜色", default "#FFFFFF"
  [[nodiscard]] bool ControlPanelShown() const;  // "控制键面板" (default "隐藏") is not "隐藏"

  // The writes of the window layout: width in decimal, the colours as given (#RRGGBB), and
  // "控制键面板" = "可视" when `panelShown`, else "隐藏". Returns the first failure, if any.
  FileResult SaveLayout(int treeWidth, std::string_view textColor, std::string_view backColor,
                        bool panelShown) const;
};

}  // namespace mz
