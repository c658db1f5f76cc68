#pragma once
// PageDisplay: the selected contents item's page in the reading view (ShowSelectedPage), its
// sub-pages ("?Page=N"), the contents page ("?Goto=List"), the template's bare skeleton, the
// welcome page and the novel information page.
//
// Owns: the page display in progress (its generation and item, and whether its write has reached
// the view), the welcome page's generation, and the actions "复制" and "刷新" of the context menu
// and "小说信息" / "返回小说" and "重置内容" of the tool bar.
// Given: the reading view (the page display is its one writer of pages), the contents tree, the
// status bar, the window (its title), the prompts port, the open novel (it adds sub-pages to the
// page store and read marks to the contents), the hand-over record (template, novel name,
// sub-page position, contents page), the home folder, the filter menus (the options of a page
// and their context marks), the reports of failed settings writes (the reading position's failure
// is said once per novel), and the commands that act on the selection: they are disabled while a
// page is composed, "复制" with them.

#include <QObject>
#include <QUrl>
#include <optional>
#include <string_view>
#include <vector>

#include "core/display/page_composer.h"

class QAction;
class QWidget;

namespace mz {

class ContentsTree;
class FilterMenus;
class ReadingView;
class StatusBar;
class UserPrompt;
class WriteReports;
struct AppPaths;
struct LoadedNovel;
struct NovelInfo;

class PageDisplay : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* copy;       // "复制" [Ctrl+C]
    QAction* refresh;    // "刷新" [F5]
    QAction* novelInfo;  // tool bar "小说信息", "返回小说" while the information page shows
    QAction* resetContent;  // tool bar "重置内容"
  };
  struct Given {
    ReadingView& view;
    ContentsTree& tree;
    StatusBar& status;
    QWidget& window;
    UserPrompt& prompt;
    LoadedNovel& novel;
    NovelInfo& info;
    const AppPaths& paths;
    FilterMenus& filter;
    WriteReports& writeReports;
    std::vector<QAction*> selectionCommands;
  };

  PageDisplay(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The selected item's page: "还没有打开小说！" without a novel; item 0 (and an item whose page
  // cannot be found) shows the bare skeleton. The title, status parts, caption and the novel's
  // reading position follow; pageShown once the page is on screen.
  void ShowSelectedPage();
  // Sub-page `subPage` (1-based) of the selected item's over-long page, into the document on
  // display.
  void ShowSubPage(int subPage);
  // The contents page, into the document on display; the title keeps the skeleton's placeholder.
  void ShowContentsInPage();
  // The address of the current template's skeleton, for the style generation of the view.
  [[nodiscard]] QUrl SkeletonUrl() const;
  // The same after a missing template has given way to the default one (the template name may
  // change): the skeleton a page is shown in.
  [[nodiscard]] QUrl DisplaySkeleton();
  // The reading view to the current template's skeleton.
  void ShowTemplateSkeleton();
  // The product site's welcome page; the built-in one when the site's cannot be loaded.
  void NavigateToWelcomePage();
  void ShowWelcomePage();
  // "复制": the selection to the clipboard, or "复制前请先选中待复制内容！".
  void CopySelection();
  // "小说信息": the novel's information page of the product site, the button pressed and named
  // "返回小说"; "返回小说": the page again.
  void ToggleNovelInfo();

  // The write of the page display last started has not reached the view yet.
  [[nodiscard]] bool pageWritePending() const { return pageWritePending_; }

 signals:
  // A page display's write has reached the reading view (title and text are on screen).
  void pageShown(int treeIndex);

 private:
  [[nodiscard]] PageRequest MakePageRequest(int item, std::string_view text, int subPage) const;
  void SetStatusPart(int part, const Gbk& text);
  void SetSelectionCommandsEnabled(bool enabled);

  Given given_;
  Actions actions_{};
  bool infoShown_ = false;  // "小说信息" has been pressed: the button says "返回小说"
  int welcomeGeneration_ = -1;
  int pageGeneration_ = -1;
  int pageItem_ = -1;
  qint64 pageStartedMs_ = 0;
  bool pageWritePending_ = false;  // the page write of pageGeneration_ has not reached the view
};

}  // namespace mz
