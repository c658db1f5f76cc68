#pragma once
// FindCommand: "查找...(&F)" and "查找下一个" (F3), the search in the page on display or in the
// whole novel, the list of every hit beside the page ("查找全部"), and the marks of the hits in
// the page. The search rules live in core/find; the marks are made by the scripts of
// page_marks.h.
//
// A hit of the whole novel (of "查找", F3 or a row of the list) is shown on the page that holds it
// (its sub-page, for an over-long page), marked with the other hits of that page by their places,
// and scrolled into view. A search in the page marks by text (a regular expression by places);
// without a hit it says "查找结束！". F3 follows the list while the list was the last search and
// is open; after another novel was opened it starts the search afresh there.
//
// Owns: the find record (the dialog's choices and the last hit, AppState.find), the marks waiting
// for a page display, the list (its search, its rows and the dock it shows in) and the actions
// "查找...(&F)" and "查找下一个" (both disabled until a novel is open; "查找下一个" until a search
// was made).
// Given: the prompts port, the find record, the open novel (read), the hand-over record (read: the
// sub-pages of the page on display), the reading view (the scripts of the marks), the navigation
// (the selected item, showing the hit's item), the page display (whether its write is still on
// its way; the sub-page of a hit), the filter menus (the conversion of the page) and the window
// the dialog and the dock show over.

#include <QObject>
#include <cstddef>

#include "core/find/find_search.h"
#include "core/text/gbk.h"

class QAction;
class QDockWidget;
class QWidget;

namespace mz {

class FilterMenus;
class FindAllDock;
class FindAllModel;
class FindAllPanel;
class FindAllSearch;
class Navigation;
class PageDisplay;
class PageView;
class UserPrompt;
enum class MarkAction;
struct FindAllResult;
struct FindState;
struct LoadedNovel;
struct NovelInfo;

class FindCommand : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* find;      // "查找...(&F)" [Ctrl+F]
    QAction* findNext;  // "查找下一个" [F3]
  };
  struct Given {
    UserPrompt& prompt;
    FindState& find;
    const LoadedNovel& novel;
    const NovelInfo& info;
    PageView& view;
    Navigation& navigation;
    PageDisplay& display;
    FilterMenus& filter;
    QWidget& window;
  };

  FindCommand(const Given& given, QObject* parent);
  ~FindCommand() override;
  [[nodiscard]] const Actions& actions() const { return actions_; }
  // The dock of the list of every hit, for the window to place (it shows it when a list is asked
  // for; the user closes it).
  [[nodiscard]] QDockWidget* panel() const;
  [[nodiscard]] FindAllPanel* listPanel() const { return panel_; }

  // "查找...(&F)" may be used (a novel is open).
  void SetAvailable(bool available);
  // "查找...(&F)": FindDialog, then the search in the page or in the whole novel, or the list.
  // Neither this nor FindNext does anything while a novel is being opened.
  void Run();
  // "查找下一个" (F3): the next row of the list while it is followed; otherwise the last search
  // again from just after its last hit (before it when searching up); in the page, the next mark
  // is scrolled into view. "查找结束！" at the end.
  void FindNext();
  // Marks every occurrence of `text` in the page on display (ASCII and other letters without
  // regard to case); "待找内容不能为空！" for an empty text, "查找结束！" when there is none.
  void HighlightInPage(const Gbk& text);
  // The open novel is about to be replaced: the list's search ends (its thread is joined), the
  // list empties and closes, and "查找下一个" starts afresh in the next novel.
  void LeaveNovel();

 signals:
  // The page's marks of a search are made: `marks` marks (-1: the page has no body).
  void pageMarked(int marks);
  // The list's search ended (by itself or stopped): `count` hits listed.
  void listEnded(int count);

 private:
  void RunNovelFind(bool next);
  // Shows the hit at `hit` on the page of item `item` (-1: the page on display), marked with the
  // page's other hits of `query`, and scrolls it into view.
  void ShowHit(const FindQuery& query, FindHit hit, int item);
  // Marks the hits of `query` in the part of the selected item's page on display; `hit` (when it
  // has a position) is shown first: its sub-page, its mark scrolled into view.
  void MarkShownPage(const FindQuery& query, FindHit hit, MarkAction action);
  void StepPageMarks();
  void AfterMarks(int marks, bool sayWhenNone);
  void SayFindEnded();

  void StartList(const FindQuery& query);
  void StopList();
  void ListDone(const FindAllResult& result);
  void ShowListHit(std::size_t index);
  void NextListRow();
  [[nodiscard]] bool listFollowed() const;
  [[nodiscard]] FindQuery LastQuery() const;

  Given given_;
  Actions actions_{};
  QMetaObject::Connection pendingMarks_;  // the marks waiting for the page display of a find
  bool freshNovel_ = false;  // another novel was opened since the last whole-novel search

  FindAllModel* model_ = nullptr;
  FindAllSearch* search_ = nullptr;
  FindAllDock* dock_ = nullptr;
  FindAllPanel* panel_ = nullptr;
  FindQuery listQuery_;
  bool listFollows_ = false;  // F3 goes through the list
  qint64 listStartMs_ = 0;
  bool firstRowsTraced_ = false;
};

}  // namespace mz
