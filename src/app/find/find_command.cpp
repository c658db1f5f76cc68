#include "app/find/find_command.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

#include "app/display/navigation.h"
#include "app/display/page_display.h"
#include "app/display/page_view.h"
#include "app/find/find_dialog.h"
#include "app/find/find_texts.h"
#include "app/find/page_marks.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"
#include "core/config/novel_config.h"
#include "core/files/paths.h"
#include "core/find/find_texts.h"
#include "core/pagination/locate_page.h"

namespace mz {

FindCommand::FindCommand(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.find = MakeAction(this, "查找...(&F)", QKeySequence(Qt::CTRL | Qt::Key_F));
  actions_.find->setEnabled(false);
  connect(actions_.find, &QAction::triggered, this, &FindCommand::Run);
  actions_.findNext = MakeAction(this, "查找下一个", QKeySequence(Qt::Key_F3));
  actions_.findNext->setEnabled(false);
  connect(actions_.findNext, &QAction::triggered, this, &FindCommand::FindNext);
}

void FindCommand::SetAvailable(bool available) { actions_.find->setEnabled(available); }

void FindCommand::Run() {
  actions_.findNext->setEnabled(false);
  FindState& find = given_.find;
  if (!FindDialog::Ask(given_.prompt, find, &given_.window)) return;
  if (find.wholeNovel == 1) {
    RunNovelFind(false);
  } else {
    HighlightInPage(find.text);
  }
  actions_.findNext->setEnabled(true);
}

void FindCommand::FindNext() {
  if (given_.find.text.empty()) return;
  actions_.findNext->setEnabled(false);
  if (given_.find.wholeNovel == 1) {
    RunNovelFind(true);
  } else {
    StepPageMarks();
  }
  actions_.findNext->setEnabled(true);
}

void FindCommand::RunNovelFind(bool next) {
  const LoadedNovel& novel = given_.novel;
  FindState& find = given_.find;
  Navigation& navigation = given_.navigation;
  // The page pattern the novel was paginated with: its NovelConfig's, else the program's, else the
  // built-in one.
  const Gbk pagePattern =
      ResolvePaginationSettings(NovelConfig(FsPath(novel.novelConfigPath)), given_.config)
          .pagePattern;
  const NovelFind found = next ? FindNextInNovel(novel.novelText, novel.contents,
                                                 navigation.SelectedIndex(), find, pagePattern)
                               : FindInNovel(novel.novelText, novel.contents,
                                             navigation.SelectedIndex(), find, pagePattern);
  find.hitPosition = found.hitPosition;
  if (found.hitPosition == kNone) {
    given_.prompt.Ask(FromGbk(found.message), FromGbk(find_texts::HintTitle()), prompt::kInfo);
    return;
  }
  // Selecting an item shows its page; an item already selected stays as it is shown.
  for (const int item : found.selections) {
    if (item == navigation.SelectedIndex()) continue;
    navigation.ShowItem(item);
  }

  // "查找下一个" also brings its hit into view: the how-manieth occurrence of the page it is.
  int scrollTo = -1;
  if (next && given_.info.subPageCount <= 1) {
    const PageLocation page = LocatePageText(novel.novelText, novel.contents, novel.pageStore,
                                             novel.paginationMode, navigation.SelectedIndex());
    const auto begin = static_cast<int>(page.slice.offset) + 1;
    if (page.found && found.hitPosition >= begin &&
        found.hitPosition < begin + static_cast<int>(page.slice.length)) {
      scrollTo = CountOccurrences(novel.novelText, find.text, begin, found.hitPosition, false);
    }
  }
  const Gbk text = find.text;
  disconnect(pendingMarks_);
  if (!given_.display.pageWritePending()) {
    HighlightInPage(text, scrollTo);
    return;
  }
  // The marks go into the page once its text is there.
  pendingMarks_ = connect(&given_.display, &PageDisplay::pageShown, this, [this, text, scrollTo] {
    disconnect(pendingMarks_);
    HighlightInPage(text, scrollTo);
  });
}

void FindCommand::HighlightInPage(const Gbk& text, int scrollTo) {
  if (text.empty()) {
    given_.prompt.Ask(U(find_texts_ui::kEmptyText), U(find_texts_ui::kInfoTitle), prompt::kInfo);
    return;
  }
  const MarkAction action = scrollTo >= 0 ? MarkAction::MarkAndScroll : MarkAction::Mark;
  QPointer<FindCommand> self(this);
  given_.view.RunPageScript(PageMarksScript(FromGbk(text), action, scrollTo),
                            [self](const QVariant& result) {
                              if (self) emit self->pageMarked(result.toInt());
                            });
}

void FindCommand::StepPageMarks() {
  QPointer<FindCommand> self(this);
  given_.view.RunPageScript(
      PageMarksScript(FromGbk(given_.find.text), MarkAction::Step), [self](const QVariant& result) {
        if (!self || result.toInt() != 0) return;
        // A message box runs an event loop of its own: never inside the script's callback.
        QTimer::singleShot(0, self, [self] {
          if (self)
            self->given_.prompt.Ask(FromGbk(find_texts::FindEnded()),
                                    FromGbk(find_texts::HintTitle()), prompt::kInfo);
        });
      });
}

}  // namespace mz
