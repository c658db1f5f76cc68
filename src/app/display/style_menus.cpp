#include "app/display/style_menus.h"

#include <QAction>
#include <QFontDialog>
#include <QWidget>

#include "app/display/page_display.h"
#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/settings/mini_color_picker.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/write_reports.h"
#include "core/config/program_config.h"
#include "core/config/view_config.h"
#include "core/display/page_colors.h"
#include "core/display/style_sheet.h"
#include "core/display/templates.h"
#include "core/text/encoding.h"

namespace mz {

StyleMenus::StyleMenus(Given given, QObject* parent) : QObject(parent), given_(std::move(given)) {
  actions_.font = MakeAction(this, "字体");
  connect(actions_.font, &QAction::triggered, this, &StyleMenus::ChooseFont);
  actions_.fontColor = MakeAction(this, "字体颜色");
  connect(actions_.fontColor, &QAction::triggered, this, [this] { ChooseColor(false); });
  actions_.backColor = MakeAction(this, "背景颜色");
  connect(actions_.backColor, &QAction::triggered, this, [this] { ChooseColor(true); });

  actions_.fullScreen = MakeButton(this, "全屏显示", icons::kPictureFullScreen);
  connect(actions_.fullScreen, &QAction::triggered, this, &StyleMenus::ToggleFullScreen);
  // Of the tool bar's buttons only "加粗" and "小说信息" are ever shown pressed.
  actions_.bold = MakeButton(this, "加粗", icons::kPictureBold);
  actions_.bold->setCheckable(true);
  connect(actions_.bold, &QAction::triggered, this, &StyleMenus::ToggleBold);
  actions_.fontColorButton = MakeButton(this, "字体颜色", icons::kPictureFontColor);
  connect(actions_.fontColorButton, &QAction::triggered, this, [this] { ChooseColor(false); });
  actions_.backColorButton = MakeButton(this, "背景颜色", icons::kPictureBackColor);
  connect(actions_.backColorButton, &QAction::triggered, this, [this] { ChooseColor(true); });
}

void StyleMenus::LoadTemplateLayout() {
  const TemplateSettings layout =
      ReadTemplateSettings(ViewConfig(ViewIniPath(given_.paths, given_.info.templateName)));
  treeWidth_ = layout.treeWidth;
  given_.tree.SetFontSize(layout.treeFontSize);
  panelHeight_ = layout.panelHeight;
}

void StyleMenus::LoadStyle() {
  given_.style = LoadDisplayStyle(given_.config);
  actions_.bold->setChecked(IsBoldPressed(given_.style));
}

void StyleMenus::BuildStyleSheet() {
  // Rebuilt with every style change and at start: a failure is said once, until a write works.
  given_.writeReports.ReportOnce(BuildStyleSheetFiles(given_.paths, given_.config, given_.style));
  const DisplayStyle inForce = StyleInForce(given_.style, given_.config);
  given_.view.SetBuiltInFile(QStringLiteral("模板/css.css"),
                             QByteArray::fromStdString(StyleSheetText(inForce)));
  given_.view.SetBuiltInFile(QStringLiteral("模板/AutoScroll.js"),
                             QByteArray::fromStdString(ScrollScriptText(inForce.scrollSpeed)));
  given_.view.StyleChanged(QString::fromStdString(FsPath(given_.style.backImage)));
  if (given_.novel.contents.Count() > 1) given_.display.ShowSelectedPage();
  ApplyTreeColors();
  SaveViewLayout();
}

void StyleMenus::ApplyTemplateSettings() {
  const TemplateSettings settings =
      ReadTemplateSettings(ViewConfig(ViewIniPath(given_.paths, given_.info.templateName)));
  given_.style.fontColor = settings.fontColor;
  given_.style.backColor = settings.backColor;
  treeWidth_ = settings.treeWidth;
  panelHeight_ = settings.panelHeight;
  given_.tree.SetFontSize(settings.treeFontSize);
  ApplyTreeColors();
  given_.layOut();
}

void StyleMenus::SaveViewLayout() {
  given_.writeReports.ReportOnce(mz::SaveViewLayout(
      given_.config, ViewConfig(ViewIniPath(given_.paths, given_.info.templateName)),
      given_.info.templateName, treeWidth_, given_.style.fontColor, given_.style.backColor,
      panelHeight_));
  ApplyTreeColors();
  given_.layOut();
}

void StyleMenus::SetTreeWidth(int width) {
  treeWidth_ = width;
  SaveViewLayout();
}

void StyleMenus::ToggleFullScreen() {
  const bool leaving = treeWidth_ == 0;
  treeWidth_ = leaving ? 200 : 0;
  panelHeight_ = leaving ? 40 : 0;
  SaveViewLayout();
}

void StyleMenus::ToggleBold() {
  const bool bold = given_.style.fontWeight == 0;
  given_.style.fontWeight = bold ? 1 : 0;
  actions_.bold->setChecked(bold);
  BuildStyleSheet();
}

void StyleMenus::ChooseFont() {
  DisplayStyle& style = given_.style;
  QFont preset(FromGbk(style.fontName));
  preset.setPointSize(std::max(1, style.fontSize));
  preset.setBold(style.fontWeight == 1 || style.fontWeight == 2);
  QFontDialog dialog(preset, &given_.window);
  dialog.setObjectName(QStringLiteral("通用对话框_字体"));
  dialog.setOption(QFontDialog::DontUseNativeDialog);  // Qt's own, in the program's language
  dialog.exec();
  // Confirmed or not, the dialog's font is taken (after a cancel it still holds the preset).
  const QFont chosen = dialog.result() == QDialog::Accepted ? dialog.selectedFont() : preset;
  style.fontName = Utf8ToGbk(chosen.family().toStdString());
  if (chosen.pointSize() > 0) style.fontSize = chosen.pointSize();
  style.fontWeight = chosen.bold() ? 1 : 0;
  actions_.bold->setChecked(chosen.bold());
  BuildStyleSheet();
}

void StyleMenus::ChooseColor(bool background) {
  int& color = background ? given_.style.backColor : given_.style.fontColor;
  color = MiniColorPicker::PickStyleColor(&given_.window, color, background);
  BuildStyleSheet();
}

void StyleMenus::ApplyTreeColors() {
  given_.tree.SetColors(given_.style.fontColor, given_.style.backColor);
}

}  // namespace mz
