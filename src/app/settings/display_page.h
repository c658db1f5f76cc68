#pragma once
// Page 0 "常规" of the settings window: the display style (colours, font, line spacing,
// background picture, scroll speed), the page template and the novel's name.
//
// OK refuses a line spacing or scroll interval that is no number above 0: it says which box is
// wrong, and nothing is applied. Otherwise the reading view goes to the chosen template's skeleton,
// the novel's name goes into NovelInfo and, when the file exists, into NovelConfig
// "设定"/"小说名称", and the style is rebuilt through BuildStyleSheet (ProgramConfig "显示区", the
// template's View.ini and "程序"/"显示模板"); the reading view shows what it showed before, in the
// new style. Choosing a template changes the style's colours, the contents tree and the control
// panel at once; closing the window without applying this page puts them back as they were. The
// rules live in core/settings/display_page.h.

#include <QString>
#include <functional>
#include <optional>

#include "app/settings/settings_page.h"
#include "core/config/display_style.h"
#include "core/settings/display_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mz {

class ColorButton;
class LinkLabel;

class DisplayPage : public SettingsPage {
 public:
  // Picks a colour for a colour picker: the chosen colour, or `initial` on cancel.
  using ColorChooser = std::function<int(int initial, bool background)>;
  // Picks a background picture, starting in `folder` (a file-system path): the chosen file's path,
  // or nullopt on cancel.
  using PictureChooser = std::function<std::optional<QString>(const QString& folder)>;

  // The choosers default to MiniColorPicker and the open-file dialog `通用对话框_常规_背景图片`
  // over `window`.
  DisplayPage(SettingsHost& host, QWidget* window);

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;
  void Closing() override;

  void SetColorChooser(ColorChooser chooser) { colorChooser_ = std::move(chooser); }
  void SetPictureChooser(PictureChooser chooser) { pictureChooser_ = std::move(chooser); }

 private:
  void Connect();
  void ShowPreview();  // 字体预览标签 from values_
  void PickColor(bool background);
  void ChooseFont();
  void ChooseTemplate(int index);
  void BrowseBackground();
  void LookUpNovel();

  ColorChooser colorChooser_;
  PictureChooser pictureChooser_;
  DisplayPageValues values_;            // as shown, with the preview's font
  DisplayStyle shownStyle_;             // the style the page was loaded from
  std::function<void()> templateUndo_;  // puts back what the first template choice changed

  ColorButton* backColor_ = nullptr;     // 颜色选择器_常规_背景色
  ColorButton* fontColor_ = nullptr;     // 颜色选择器_常规_文本颜色
  LinkLabel* preview_ = nullptr;         // 字体预览标签
  QLineEdit* lineSpacing_ = nullptr;     // 编辑框_常规_行间距
  QComboBox* backRepeat_ = nullptr;      // 组合框_常规_背景重复
  QCheckBox* backFixed_ = nullptr;       // 选择框_常规_背景固定
  QLineEdit* backImage_ = nullptr;       // 编辑框_常规_背景图片
  QPushButton* browseButton_ = nullptr;  // 按钮_常规_浏览背图
  QComboBox* templates_ = nullptr;       // 组合框_常规_模板
  QLineEdit* novelName_ = nullptr;       // 编辑框_常规_小说名称
  QPushButton* lookUpButton_ = nullptr;  // 按钮_常规_查询
  QLineEdit* scrollSpeed_ = nullptr;     // 编辑框_常规_滚屏速度
};

}  // namespace mz
