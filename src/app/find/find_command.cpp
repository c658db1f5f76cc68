// The find commands of the main window: "查找...(&F)", "查找下一个" (F3) and the marks in the page.
// The search rules live in core/find; the marks are made by the script of page_marks.h.

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QWebEngineScript>

#include "app/display/reading_view.h"
#include "app/find/find_dialog.h"
#include "app/find/find_texts.h"
#include "app/find/page_marks.h"
#include "app/reader/main_window.h"
#include "app/shell/qt_text.h"
#include "core/config/novel_config.h"
#include "core/files/paths.h"
#include "core/find/find_texts.h"
#include "core/pagination/locate_page.h"

namespace mz {

void MainWindow::FindCommand() {
  menus_.findNext->setEnabled(false);
  if (!FindDialog::Ask(*prompt_, state_.find, this)) return;
  if (state_.find.wholeNovel == 1) {
    RunNovelFind(false);
  } else {
    HighlightInPage(state_.find.text);
  }
  menus_.findNext->setEnabled(true);
}

void MainWindow::FindNext() {
  if (state_.find.text.empty()) return;
  menus_.findNext->setEnabled(false);
  if (state_.find.wholeNovel == 1) {
    RunNovelFind(true);
  } else {
    StepPageMarks();
  }
  menus_.findNext->setEnabled(true);
}

void MainWindow::RunNovelFind(bool next) {
  // The page pattern the novel was paginated with: its NovelConfig's, else the program's, else the
  // built-in one.
  const Gbk pagePattern =
      ResolvePaginationSettings(NovelConfig(FsPath(state_.novelConfigPath)), config_).pagePattern;
  const NovelFind found = next ? FindNextInNovel(state_.novelText, state_.contents, selectedIndex(),
                                                 state_.find, pagePattern)
                               : FindInNovel(state_.novelText, state_.contents, selectedIndex(),
                                             state_.find, pagePattern);
  state_.find.hitPosition = found.hitPosition;
  if (found.hitPosition == kNone) {
    prompt_->Ask(FromGbk(found.message), FromGbk(find_texts::HintTitle()), prompt::kInfo);
    return;
  }
  // Selecting an item shows its page; an item already selected stays as it is shown.
  for (const int item : found.selections) {
    if (item == selectedIndex()) continue;
    SelectTreeItem(item);
    ShowSelectedPage();
  }

  // "查找下一个" also brings its hit into view: the how-manieth occurrence of the page it is.
  int scrollTo = -1;
  if (next && state_.novel.subPageCount <= 1) {
    const PageLocation page = LocatePageText(state_.novelText, state_.contents, state_.pageStore,
                                             state_.paginationMode, selectedIndex());
    const auto begin = static_cast<int>(page.slice.offset) + 1;
    if (page.found && found.hitPosition >= begin &&
        found.hitPosition < begin + static_cast<int>(page.slice.length)) {
      scrollTo =
          CountOccurrences(state_.novelText, state_.find.text, begin, found.hitPosition, false);
    }
  }
  const Gbk text = state_.find.text;
  disconnect(pendingMarks_);
  if (!pageWritePending_) {
    HighlightInPage(text, scrollTo);
    return;
  }
  // The marks go into the page once its text is there.
  pendingMarks_ = connect(this, &MainWindow::pageShown, this, [this, text, scrollTo](int) {
    disconnect(pendingMarks_);
    HighlightInPage(text, scrollTo);
  });
}

void MainWindow::HighlightInPage(const Gbk& text, int scrollTo) {
  if (text.empty()) {
    prompt_->Ask(U(find_texts_ui::kEmptyText), U(find_texts_ui::kInfoTitle), prompt::kInfo);
    return;
  }
  const MarkAction action = scrollTo >= 0 ? MarkAction::MarkAndScroll : MarkAction::Mark;
  QPointer<MainWindow> self(this);
  view_->readingPage()->runJavaScript(PageMarksScript(FromGbk(text), action, scrollTo),
                                      QWebEngineScript::ApplicationWorld,
                                      [self](const QVariant& result) {
                                        if (self) emit self->pageMarked(result.toInt());
                                      });
}

void MainWindow::StepPageMarks() {
  QPointer<MainWindow> self(this);
  view_->readingPage()->runJavaScript(
      PageMarksScript(FromGbk(state_.find.text), MarkAction::Step),
      QWebEngineScript::ApplicationWorld, [self](const QVariant& result) {
        if (!self || result.toInt() != 0) return;
        // A message box runs an event loop of its own: never inside the script's callback.
        QTimer::singleShot(0, self, [self] {
          if (self)
            self->prompt_->Ask(FromGbk(find_texts::FindEnded()), FromGbk(find_texts::HintTitle()),
                               prompt::kInfo);
        });
      });
}

}  // namespace mz
