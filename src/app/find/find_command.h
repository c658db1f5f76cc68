#pragma once
// FindCommand: "查找...(&F)" and "查找下一个" (F3), the search in the page on display or in the
// whole novel, and the marks of the hits in the page. The search rules live in core/find; the
// marks are made by the script of page_marks.h.
//
// Owns: the find record (the dialog's choices and the last hit, AppState.find), the marks waiting
// for a page display, and the actions "查找...(&F)" and "查找下一个" (both disabled until a novel
// is open; "查找下一个" until a search was made).
// Given: the prompts port, the find record, the open novel (read), the hand-over record (read: the
// sub-pages of the page on display), the program configuration (the page pattern), the reading
// view (the scripts of the marks), the navigation (the selected item, showing the hit's item), the
// page display (whether its write is still on its way) and the window the dialog shows over.

#include <QObject>

#include "core/text/gbk.h"

class QAction;
class QWidget;

namespace mz {

class Navigation;
class PageDisplay;
class PageView;
class ProgramConfig;
class UserPrompt;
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
    const ProgramConfig& config;
    PageView& view;
    Navigation& navigation;
    PageDisplay& display;
    QWidget& window;
  };

  FindCommand(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // "查找...(&F)" may be used (a novel is open).
  void SetAvailable(bool available);
  // "查找...(&F)": FindDialog, then the search in the page or in the whole novel.
  void Run();
  // "查找下一个" (F3): the last search again from just after its last hit (before it when
  // searching up); in the page, the next mark is scrolled into view. "查找结束！" at the end.
  void FindNext();
  // Marks every occurrence of `text` in the page on display (ASCII and other letters without
  // regard to case); "待找内容不能为空！" for an empty text. `scrollTo` >= 0 scrolls the mark of
  // that occurrence in the page text into view.
  void HighlightInPage(const Gbk& text, int scrollTo = -1);

 signals:
  // HighlightInPage has marked `occurrences` occurrences in the page (-1: the page has no body).
  void pageMarked(int occurrences);

 private:
  void RunNovelFind(bool next);
  void StepPageMarks();

  Given given_;
  Actions actions_{};
  QMetaObject::Connection pendingMarks_;  // the marks waiting for the page display of a find
};

}  // namespace mz
