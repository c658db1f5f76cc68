#pragma once
// Navigation: moving through the open novel. The tool bar's "上页(←)" and "下页(→)" and the
// page-scroll buttons "向上翻页(PageUp)" and "向下翻页(PageDown)" (the control panel's links do the
// same); the navigation queries of the reader's own pages once their load has completed
// ("?Goto=Prior", "?Goto=Next", "?Goto=List", "?Goto=N", "?Page=N", and "?Scroll=Next" when
// auto-scrolling reaches the end of a page: it goes on in the next sub-page or page, and stops at
// the end of the novel's last page); and showing an item, at a place inside its page, for the
// features that open one (bookmarks, find, the last reading position).
//
// Owns: those four tool bar actions.
// Given: the page display, the contents tree, the reading view (its completed loads and its
// scrolling), the prompts port, the open novel (read: its number of items and sub-pages, whether
// it is being opened) and the hand-over record (read: the sub-page on display).

#include <QObject>
#include <cstddef>

class QAction;
class QUrl;

namespace mz {

class ContentsTree;
class PageDisplay;
class ReadingView;
class UserPrompt;
struct LoadedNovel;
struct NovelInfo;

class Navigation : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* prior;     // "上页(←)"
    QAction* pageUp;    // "向上翻页(PageUp)"
    QAction* pageDown;  // "向下翻页(PageDown)"
    QAction* next;      // "下页(→)"
  };
  struct Given {
    PageDisplay& display;
    ContentsTree& tree;
    ReadingView& view;
    UserPrompt& prompt;
    const LoadedNovel& novel;
    const NovelInfo& info;
  };

  Navigation(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The item before the selected one ("已经到第一页了" on the first), then its page.
  void PriorPage();
  // The item after the selected one ("已经是最后一页了" on the last), then its page.
  void NextPage();
  // Item `index` selected and its page shown.
  void ShowItem(int index);
  // The same with page offset `offset` of its page at the top of the view.
  void ShowItemAt(int index, std::size_t offset);
  // The page offset at the top of the view of the selected item's page on display; 0 when none
  // is shown.
  [[nodiscard]] std::size_t ShownOffset() const;
  // The selected item's index; -1 when none is selected.
  [[nodiscard]] int SelectedIndex() const;
  // The page's query of a completed load of one of the reader's own pages: each of its commands
  // in turn. Pages from elsewhere, and every page while a novel is being opened, command nothing.
  void HandleDocumentComplete(const QUrl& address);

 private:
  // "?Scroll=Next": the next sub-page or page, scrolling on; the last page of the novel again.
  void ContinueScrolling();

  Given given_;
  Actions actions_{};
};

}  // namespace mz
