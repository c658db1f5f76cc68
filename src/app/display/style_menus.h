#pragma once
// StyleMenus: the display style and the window's view layout as the menus and the tool bar change
// them, and the generated style sheet that carries the style into every page.
//
// Night mode ("夜间模式", Config.ini "显示区"/"夜间模式") shows the night palette instead of the
// day colours: the page (the generated style sheet), the tree and the control panel follow the
// colours in force (StyleInForce), while the style keeps, stores and edits the day colours. A
// configured font the system lacks gives way to the closest installed one when the style is loaded.
// While the page scrolls by itself, "加快滚屏" and "减慢滚屏" change its interval, kept in
// "显示区"/"滚动速度".
//
// Owns: the view layout (the contents tree's width, the control panel's height) and the actions
// "字体", "字体颜色", "背景颜色", "夜间模式", "加快滚屏", "减慢滚屏" of the View menu and
// "全屏显示", "加粗" (pressed for a bold style), "字体颜色", "背景颜色" of the tool bar. Given: the
// program configuration, the display style, the hand-over record (the template's name), the home
// folder, the installed fonts, the reading view (it is told of new style files and colours), the
// contents tree (its colours and font), the page display, the window (over which the font and
// colour choosers show), the reports of failed settings writes, and the window's layout, run after
// the view layout changed. The generated files are also handed to the reading view, which shows
// them when they cannot be read from the template folder (a home folder that takes no files).

#include <QObject>
#include <functional>

#include "core/display/page_colors.h"

class QAction;
class QWidget;

namespace mz {

namespace platform {
class FontCatalog;
}

class ContentsTree;
class PageDisplay;
class ProgramConfig;
class ReadingView;
class WriteReports;
struct AppPaths;
struct DisplayStyle;
struct NovelInfo;

class StyleMenus : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* font;             // "字体"
    QAction* fontColor;        // "字体颜色"
    QAction* backColor;        // "背景颜色"
    QAction* fullScreen;       // tool bar "全屏显示"
    QAction* bold;             // tool bar "加粗"
    QAction* fontColorButton;  // tool bar "字体颜色"
    QAction* backColorButton;  // tool bar "背景颜色"
    QAction* night;            // "夜间模式" [Ctrl+D], checked while it is on
    QAction* scrollFaster;     // "加快滚屏" [+]
    QAction* scrollSlower;     // "减慢滚屏" [-]
  };
  struct Given {
    const ProgramConfig& config;
    DisplayStyle& style;
    NovelInfo& info;
    const AppPaths& paths;
    const platform::FontCatalog& fonts;
    ReadingView& view;
    ContentsTree& tree;
    PageDisplay& display;
    QWidget& window;
    WriteReports& writeReports;
    std::function<void()> layOut;
  };

  StyleMenus(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  [[nodiscard]] int treeWidth() const { return treeWidth_; }
  [[nodiscard]] int panelHeight() const { return panelHeight_; }

  // The template's View.ini into the view layout and the tree's font size (start-up).
  void LoadTemplateLayout();
  // The display style from the program configuration, "加粗" pressed for a bold one, the font in
  // use for one the system lacks, "夜间模式" checked when it is on (start-up).
  void LoadStyle();
  // The style sheet and script from the style in force, what the view shows shown again in it,
  // the tree's and panel's colours, the (day) style and the layout saved.
  void BuildStyleSheet();
  // "夜间模式": night mode on or off (stored), and everything restyled.
  void ToggleNight();
  // "加快滚屏" (true) and "减慢滚屏": while the page scrolls by itself, its interval a step
  // shorter or longer, at once in the page and stored.
  void ChangeScrollSpeed(bool faster);
  // The tree's width at start: the one the window last had (TreeWidthToShow), laid out.
  void ShowStoredTreeWidth(int savedWidth);
  // What choosing a template (ApplyTemplateSettings) changes on screen, as it is now: a call that
  // puts it back (the template's name, the style's two colours, the tree's width, font size and
  // colours, the control panel).
  [[nodiscard]] std::function<void()> TemplateChoiceUndo();
  // The colours of the page in force (the tree and the control panel take them).
  [[nodiscard]] PageColors ColorsInForce() const;
  // The template's View.ini into the style's two colours, the view layout and the tree; the
  // window laid out again. Nothing is regenerated or shown again.
  void ApplyTemplateSettings();
  // The template name and the view layout stored (program configuration and View.ini), the tree's
  // colours, the window laid out again.
  void SaveViewLayout();
  // The splitter was moved: `width` is the tree's new width.
  void SetTreeWidth(int width);
  // "全屏显示": tree and control panel hidden, or back at 200 and 40 pixels.
  void ToggleFullScreen();
  // "加粗": the style bold (weight 1) or normal (0), the button pressed with it.
  void ToggleBold();
  // "字体": the font chooser, preset with the style's font; its font is taken even after a cancel.
  void ChooseFont();
  // "字体颜色" (false) and "背景颜色" (true): MiniColorPicker for the style's colour.
  void ChooseColor(bool background);

 signals:
  // The colours in force changed (a style change, night mode, a template).
  void colorsChanged(const PageColors& colors);

 private:
  void ApplyTreeColors();

  Given given_;
  Actions actions_{};
  int treeWidth_ = 200;
  int panelHeight_ = 0;
};

}  // namespace mz
