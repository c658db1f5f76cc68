/*
 * Turns menu and tool bar actions into changes of the shared display style, the program
 * configuration or the view layout, then carries the result to where it shows. Style changes go
 * through BuildStyleSheet, which writes the files, restyles the reading view and tree, and ends in
 * SaveViewLayout; layout changes call SaveViewLayout directly. ChangeScrollSpeed takes its own
 * path, so that the scrolling page is not shown again. LoadTemplateLayout and LoadStyle have to
 * run before the first BuildStyleSheet, which would otherwise save the member defaults and an
 * unloaded style.
 */
#include "app/display/style_menus.h"

#include <QAction>
#include <QFontDialog>
#include <QPointer>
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
#include "core/display/window_place.h"
#include "core/text/encoding.h"
#include "platform/fonts.h"

namespace mz {

// Apart from `layOut`, `given` holds references, so the objects behind them must outlive this one.
StyleMenus::StyleMenus(Given given, QObject* parent) : QObject(parent), given_(std::move(given)) {
  actions_.font = MakeAction(this, "字体");
  connect(actions_.font, &QAction::triggered, this, &StyleMenus::ChooseFont);
  actions_.fontColor = MakeAction(this, "字体颜色");
  // A lambda, because `triggered` carries the checked flag, and a direct connection would pass
  // that flag on as `background`.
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

  actions_.night = MakeAction(this, "夜间模式", QKeySequence(Qt::CTRL | Qt::Key_D));
  actions_.night->setCheckable(true);
  connect(actions_.night, &QAction::triggered, this, &StyleMenus::ToggleNight);
  actions_.scrollFaster = MakeAction(this, "加快滚屏", QKeySequence(Qt::Key_Plus));
  // Replaces the single shortcut set above: on common keyboards the plus key without Shift gives
  // an equals sign, so both work.
  actions_.scrollFaster->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  connect(actions_.scrollFaster, &QAction::triggered, this, [this] { ChangeScrollSpeed(true); });
  actions_.scrollSlower = MakeAction(this, "减慢滚屏", QKeySequence(Qt::Key_Minus));
  connect(actions_.scrollSlower, &QAction::triggered, this, [this] { ChangeScrollSpeed(false); });
}

// Takes only the layout from View.ini; the two colours at start come from the configuration
// through LoadStyle.
void StyleMenus::LoadTemplateLayout() {
  const TemplateSettings layout =
      ReadTemplateSettings(ViewConfig(ViewIniPath(given_.paths, given_.info.templateName)));
  treeWidth_ = layout.treeWidth;
  given_.tree.SetFontSize(layout.treeFontSize);
  panelHeight_ = layout.panelHeight;
}

void StyleMenus::LoadStyle() {
  given_.style = LoadDisplayStyle(given_.config);
  // The page, the settings window and the stored style name the font that is on the screen.
  given_.style.fontName =
      Utf8ToGbk(platform::FontInUse(given_.fonts, GbkToUtf8(given_.style.fontName)));
  // setChecked does not emit `triggered`, so setting the marks here runs neither ToggleBold nor
  // ToggleNight.
  actions_.bold->setChecked(IsBoldPressed(given_.style));
  actions_.night->setChecked(given_.config.NightMode());
}

// Worked out anew on each call, so it follows the style and the night mode setting as soon as
// either changes.
PageColors StyleMenus::ColorsInForce() const {
  const DisplayStyle inForce = StyleInForce(given_.style, given_.config);
  return PageColorsFor(inForce.fontColor, inForce.backColor);
}

void StyleMenus::BuildStyleSheet() {
  // Rebuilt with every style change and at start: a failure is said once, until a write works.
  given_.writeReports.ReportOnce(BuildStyleSheetFiles(given_.paths, given_.config, given_.style));
  // The file builder got the day style with the configuration; the view's copies need the colours
  // already resolved. They are handed over before StyleChanged and ShowAgain, so that the page
  // shown again finds the new ones.
  const DisplayStyle inForce = StyleInForce(given_.style, given_.config);
  given_.view.SetBuiltInFile(QStringLiteral("模板/css.css"),
                             QByteArray::fromStdString(StyleSheetText(inForce)));
  given_.view.SetBuiltInFile(QStringLiteral("模板/AutoScroll.js"),
                             QByteArray::fromStdString(ScrollScriptText(inForce.scrollSpeed)));
  given_.view.StyleChanged(QString::fromStdString(FsPath(inForce.backImage)));
  given_.view.SetPageColors(PageColorsFor(inForce.fontColor, inForce.backColor));
  given_.display.ShowAgain();
  ApplyTreeColors();
  SaveViewLayout();
}

void StyleMenus::ToggleNight() {
  // Read from the configuration, not from the action, whose check mark Qt has already flipped when
  // a click arrives here.
  const bool night = !given_.config.NightMode();
  given_.writeReports.Report(given_.config.SetNightMode(night));
  // The check mark says what the program configuration holds.
  actions_.night->setChecked(given_.config.NightMode());
  BuildStyleSheet();
}

void StyleMenus::ChangeScrollSpeed(bool faster) {
  // Only while the page scrolls by itself; its own script says so.
  QPointer<StyleMenus> self(this);
  // On a page without a `scrolling` function the expression is false, so the keys do nothing
  // there. The answer comes through a callback, and `self` is null by then if this object is gone.
  given_.view.RunInPageWorld(
      QStringLiteral("typeof scrolling=='function'&&scrolling()"),
      [self, faster](const QVariant& running) {
        if (!self || !running.toBool()) return;
        Given& given = self->given_;
        // Stepped from the style's value when the answer arrives, so two quick presses make two
        // steps.
        const int speed = ScrollSpeedStep(given.style.scrollSpeed, faster);
        given.style.scrollSpeed = speed;
        given.writeReports.ReportOnce(SaveScrollSpeed(given.paths, given.config, speed));
        given.view.SetBuiltInFile(QStringLiteral("模板/AutoScroll.js"),
                                  QByteArray::fromStdString(ScrollScriptText(speed)));
        // Skeletons loaded from now on read the rewritten script.
        given.view.StyleChanged(
            QString::fromStdString(FsPath(StyleInForce(given.style, given.config).backImage)));
        // The page on screen has already loaded its script with the old interval, so it is told
        // the new one directly.
        given.view.RunInPageWorld(QStringLiteral("setspeed(%1)").arg(speed), {});
      });
}

// Combines the saved width with the template's, so LoadTemplateLayout has to come first. Nothing
// is stored here.
void StyleMenus::ShowStoredTreeWidth(int savedWidth) {
  treeWidth_ = TreeWidthToShow(treeWidth_, savedWidth);
  given_.layOut();
}

std::function<void()> StyleMenus::TemplateChoiceUndo() {
  // The values are copied now, so take the undo before the template name or the settings change.
  // The call uses `this` and must not run after this object is destroyed; like
  // ApplyTemplateSettings, it saves nothing itself.
  return [this, name = given_.info.templateName, fontColor = given_.style.fontColor,
          backColor = given_.style.backColor, width = treeWidth_, panel = panelHeight_,
          fontSize = given_.tree.font().pointSize()] {
    given_.info.templateName = name;
    given_.style.fontColor = fontColor;
    given_.style.backColor = backColor;
    treeWidth_ = width;
    panelHeight_ = panel;
    given_.tree.SetFontSize(fontSize);
    ApplyTreeColors();
    given_.layOut();
  };
}

// View.ini is found through `info.templateName`, so the new name must be set before this call.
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
  // The `mz::` is needed: without it the name finds this member and not the free function. The
  // colours passed are the style's own, not those in force, so saving in night mode keeps the day
  // colours.
  given_.writeReports.ReportOnce(mz::SaveViewLayout(
      given_.config, ViewConfig(ViewIniPath(given_.paths, given_.info.templateName)),
      given_.info.templateName, treeWidth_, given_.style.fontColor, given_.style.backColor,
      panelHeight_));
  ApplyTreeColors();
  given_.layOut();
}

// A width of 0 counts as full screen for ToggleFullScreen, whose next run then brings the tree
// back.
void StyleMenus::SetTreeWidth(int width) {
  treeWidth_ = width;
  SaveViewLayout();
}

void StyleMenus::ToggleFullScreen() {
  // No flag holds the full screen state; a tree width of 0 is the state. From a width of 260, one
  // press gives 0 and 0, the next 200 and 40: the 260 is not remembered.
  const bool leaving = treeWidth_ == 0;
  treeWidth_ = leaving ? 200 : 0;
  panelHeight_ = leaving ? 40 : 0;
  SaveViewLayout();
}

void StyleMenus::ToggleBold() {
  // Any weight other than 0 counts as bold here, so a style of weight 2 goes to 0, not to 1.
  const bool bold = given_.style.fontWeight == 0;
  given_.style.fontWeight = bold ? 1 : 0;
  actions_.bold->setChecked(bold);
  BuildStyleSheet();
}

void StyleMenus::ChooseFont() {
  DisplayStyle& style = given_.style;
  QFont preset(FromGbk(style.fontName));
  // Qt takes only point sizes above 0, so a stored size of 0 or less is raised to 1.
  preset.setPointSize(std::max(1, style.fontSize));
  preset.setBold(style.fontWeight == 1 || style.fontWeight == 2);
  QFontDialog dialog(preset, &given_.window);
  dialog.setObjectName(QStringLiteral("通用对话框_字体"));
  dialog.setOption(QFontDialog::DontUseNativeDialog);  // Qt's own, in the program's language
  dialog.exec();
  // Confirmed or not, the dialog's font is taken (after a cancel it still holds the preset).
  const QFont chosen = dialog.result() == QDialog::Accepted ? dialog.selectedFont() : preset;
  style.fontName = Utf8ToGbk(chosen.family().toStdString());
  // pointSize() is -1 for a font sized in pixels; the style then keeps its size.
  if (chosen.pointSize() > 0) style.fontSize = chosen.pointSize();
  // Weights are written back as 0 or 1 only: a style of weight 2 is preset as bold and leaves as
  // 1, even after a cancel.
  style.fontWeight = chosen.bold() ? 1 : 0;
  actions_.bold->setChecked(chosen.bold());
  BuildStyleSheet();
}

void StyleMenus::ChooseColor(bool background) {
  // A reference into the shared style, so the assignment below changes the style itself. The
  // rebuild follows even if the picker returns the same colour.
  int& color = background ? given_.style.backColor : given_.style.fontColor;
  color = MiniColorPicker::PickStyleColor(&given_.window, color, background);
  BuildStyleSheet();
}

// Reads the style and the configuration itself, so call it only after both hold their new values.
// The tree is coloured before the listeners of colorsChanged are told.
void StyleMenus::ApplyTreeColors() {
  const PageColors colors = ColorsInForce();
  given_.tree.SetColors(colors.text, colors.back);
  emit colorsChanged(colors);
}

}  // namespace mz
