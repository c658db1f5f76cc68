/*
 * Takes a search from the dialog or F3 to marks in the shown page. Whole-novel searches and list
 * rows both end in ShowHit, which selects the item and, if its page is still being written, waits
 * for pageShown before MarkShownPage runs. Page searches go to a script directly, by text, or
 * through MarkShownPage for a regular expression. The list runs beside this: search_ feeds model_
 * in batches, and a row chosen in panel_ comes back as ShowListHit. Script results arrive in
 * callbacks, which may come after this object is gone.
 */
#include "app/find/find_command.h"

#include <QAction>
#include <QDockWidget>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "app/display/filter_menus.h"
#include "app/display/navigation.h"
#include "app/display/page_display.h"
#include "app/display/page_view.h"
#include "app/find/find_all_model.h"
#include "app/find/find_all_panel.h"
#include "app/find/find_all_search.h"
#include "app/find/find_dialog.h"
#include "app/find/find_texts.h"
#include "app/find/page_marks.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/trace.h"
#include "app/shell/user_prompt.h"
#include "core/display/page_composer.h"
#include "core/display/reading_position.h"
#include "core/find/find_all.h"
#include "core/find/find_texts.h"
#include "core/find/hit_marks.h"
#include "core/pagination/locate_page.h"

namespace mz {

namespace texts = find_texts_ui;

namespace {

// What a search is named by in the marks it leaves in a page.
QString QueryKey(const FindQuery& query) {
  // A regular expression "ab" with matching case gives "rc:ab", a plain text without it "ti:ab".
  // The text is appended rather than passed to arg, so a "%1" typed by the user stays as it is.
  return QStringLiteral("%1%2:").arg(query.regex ? 'r' : 't').arg(query.matchCase ? 'c' : 'i') +
         FromGbk(query.text);
}

}  // namespace

FindCommand::FindCommand(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.find = MakeAction(this, "查找...(&F)", QKeySequence(Qt::CTRL | Qt::Key_F));
  actions_.find->setEnabled(false);
  connect(actions_.find, &QAction::triggered, this, &FindCommand::Run);
  actions_.findNext = MakeAction(this, "查找下一个", QKeySequence(Qt::Key_F3));
  actions_.findNext->setEnabled(false);
  connect(actions_.findNext, &QAction::triggered, this, &FindCommand::FindNext);

  // The model comes first because the panel takes a reference to it. The receivers below reach
  // panel_ through this, and no batch can arrive before StartList, when the panel exists.
  model_ = new FindAllModel(
      given_.novel, [this] { return given_.filter.Options().conversion; }, this);
  search_ = new FindAllSearch(
      {.hits =
           [this](std::span<const FoundHit> hits) {
             model_->Append(hits);
             if (!firstRowsTraced_) {
               firstRowsTraced_ = true;
               TraceMilestone("find-all-first-ms", MonotonicMs() - listStartMs_);
             }
             panel_->SetStatus(
                 U(texts::kListSearching).arg(FromGbk(listQuery_.text)).arg(model_->hitCount()));
           },
       .done = [this](const FindAllResult& result) { ListDone(result); }},
      this);
  dock_ = new FindAllDock(U(texts::kListTitle), &given_.window);
  panel_ = new FindAllPanel(*model_, dock_);
  dock_->setWidget(panel_);
  dock_->hide();
  connect(panel_, &FindAllPanel::hitChosen, this, &FindCommand::ShowListHit);
  connect(panel_, &FindAllPanel::stopPressed, this, &FindCommand::StopList);
  connect(dock_, &FindAllDock::closed, this, [this] {
    if (search_->running()) StopList();
    listFollows_ = false;
  });
}

FindCommand::~FindCommand() {
  // The search reads the novel's text: it ends before anything of the window goes.
  search_->Cancel();
}

QDockWidget* FindCommand::panel() const { return dock_; }

void FindCommand::SetAvailable(bool available) { actions_.find->setEnabled(available); }

FindQuery FindCommand::LastQuery() const {
  return {given_.find.text, given_.find.matchCase, given_.find.regex};
}

void FindCommand::Run() {
  // While a novel is being opened its text and contents belong to different novels.
  if (given_.novel.opening) return;
  actions_.findNext->setEnabled(false);
  FindState& find = given_.find;
  const FindDialog::Request request = FindDialog::Ask(given_.prompt, find, &given_.window);
  // Opening the dialog empties find.text, so after a cancelled one F3 has no last search to
  // repeat. Only the list can still be stepped through, because it keeps its query in listQuery_.
  if (request == FindDialog::kNone) {
    // The list goes on being followed when it is still there.
    if (listFollowed()) actions_.findNext->setEnabled(true);
    return;
  }
  if (request == FindDialog::kFindAll) {
    StartList(LastQuery());
  } else {
    // The newest search decides what F3 does: the rows stay in the dock, but F3 leaves them until
    // a row is chosen or a new list is started.
    listFollows_ = false;
    if (find.wholeNovel == 1) {
      RunNovelFind(false);
    } else if (find.regex) {
      MarkShownPage(LastQuery(), {}, MarkAction::Mark);
    } else {
      HighlightInPage(find.text);
    }
  }
  actions_.findNext->setEnabled(true);
}

void FindCommand::FindNext() {
  if (given_.novel.opening) return;
  if (listFollowed()) {
    NextListRow();
    return;
  }
  if (given_.find.text.empty()) return;
  // The search may end in a message box with an event loop of its own; with the action disabled,
  // F3 cannot start another search inside this one.
  actions_.findNext->setEnabled(false);
  if (given_.find.wholeNovel == 1) {
    RunNovelFind(true);
  } else {
    StepPageMarks();
  }
  actions_.findNext->setEnabled(true);
}

void FindCommand::LeaveNovel() {
  search_->Cancel();
  model_->Clear();
  panel_->SetStatus({});
  panel_->SetRunning(false);
  dock_->hide();
  listFollows_ = false;
  // Marks still waiting for a page display belong to this novel's places and would otherwise be
  // put into the first page shown of the next one.
  disconnect(pendingMarks_);
  // "查找下一个" in the next novel searches it from the place chosen there, not from a hit of
  // this one.
  given_.find.hitPosition = 0;
  freshNovel_ = true;
}

void FindCommand::RunNovelFind(bool next) {
  const LoadedNovel& novel = given_.novel;
  FindState& find = given_.find;
  const int selected = given_.navigation.SelectedIndex();
  // F3 continues from the last hit only within the same novel; the first whole-novel search after
  // a change goes through FindInNovel even when it was asked for by F3.
  const bool afresh = !next || freshNovel_;
  freshNovel_ = false;
  const NovelFind found = afresh ? FindInNovel(novel.novelText, novel.contents, novel.pageStore,
                                               novel.paginationMode, selected, find)
                                 : FindNextInNovel(novel.novelText, novel.contents, novel.pageStore,
                                                   novel.paginationMode, selected, find);
  find.hitPosition = found.hitPosition;
  if (found.hitPosition == kNone) {
    given_.prompt.Ask(FromGbk(found.message), FromGbk(find_texts::HintTitle()), prompt::kInfo);
    return;
  }
  // Only the last selection is shown; without any, -1 keeps the item that is selected now.
  ShowHit(LastQuery(), {found.hitPosition, found.hitLength},
          found.selections.empty() ? -1 : found.selections.back());
}

void FindCommand::ShowHit(const FindQuery& query, FindHit hit, int item) {
  // A newer hit replaces one still waiting, so two hits never compete for the same page display.
  disconnect(pendingMarks_);
  Navigation& navigation = given_.navigation;
  // Selecting an item shows its page; an item already selected stays as it is shown.
  if (item >= 0 && item != navigation.SelectedIndex()) navigation.ShowItem(item);
  if (!given_.display.pageWritePending()) {
    MarkShownPage(query, hit, MarkAction::Scroll);
    return;
  }
  // The marks go into the page once its text is there.
  pendingMarks_ = connect(&given_.display, &PageDisplay::pageShown, this, [this, query, hit] {
    // The connection serves one display only; left in place, it would mark and scroll every page
    // shown later.
    disconnect(pendingMarks_);
    MarkShownPage(query, hit, MarkAction::Scroll);
  });
}

// Works in three scales: places in the novel counted from 1, offsets in the page's text counted
// from 0, and the part between begin and end that is on display. It finds the part, searches it,
// turns the hits back into places in the novel and hands their marks to the view's script.
void FindCommand::MarkShownPage(const FindQuery& query, FindHit hit, MarkAction action) {
  const LoadedNovel& novel = given_.novel;
  const int item = given_.navigation.SelectedIndex();
  const PageLocation page =
      LocatePageText(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode, item);
  if (!page.found) {
    AfterMarks(0, action != MarkAction::Scroll);
    return;
  }
  // The part of the page on display: an over-long page shows one sub-page, the one that holds the
  // hit once the hit is shown.
  PageRequest request;
  request.title = Gbk(novel.contents.Text(item));
  request.pageText = page.pageText;
  std::size_t begin = 0;
  std::size_t end = page.pageText.size();
  const PageStore& store = novel.pageStore;
  const int subPages = store.SubPageCount(item);
  // Both the store and the page on display must have several sub-pages; otherwise the whole text
  // of the page is the part searched.
  if (subPages > 1 && given_.info.subPageCount > 1) {
    int shown = std::max(1, given_.info.subPage);
    // With the page at offset 1000 and 500 long, places 1001 to 1500 lie in it: place 1500 gives
    // offset 1499, which is 499 into the page. Without a hit the place is 0 and this wraps to a
    // huge number, so the test below checks the place before using it.
    const auto hitOffset = static_cast<std::size_t>(hit.position - 1);
    if (hit.position >= 1 && hitOffset >= page.slice.offset &&
        hitOffset - page.slice.offset < page.pageText.size()) {
      const int holding = SubPageOf(store, item, page.slice, hitOffset - page.slice.offset);
      if (holding != shown) {
        given_.display.ShowSubPage(holding);
        shown = holding;
      }
    }
    // A part ends where the next sub-page begins: of three, the second runs from its own offset to
    // that of the third, while the third keeps the end of the page set above.
    begin = SubPageOffset(store, item, page.slice, shown);
    if (shown < subPages) end = SubPageOffset(store, item, page.slice, shown + 1);
    request.pageText = page.pageText.substr(begin, end - begin);
    request.subPage = shown;
    request.subPageCount = given_.info.subPageCount;
    request.pageOffset = begin;
  }
  // The pieces of this composition go to HitMarksOfPage along with the hits. ShownPageText only
  // points to them, so composed has to live until the marks are made.
  const ComposedPage composed = ComposePage(request);

  // Every hit of the part shown, and the hit itself even where the part alone would not give it
  // (a pattern that looks behind the part's start).
  std::vector<FindHit> hits;
  FindSearch search(page.pageText.substr(begin, end - begin), query);
  (void)search.EveryHit([&](std::span<const FindHit> found) {
    for (const FindHit& h : found) {
      // With the page at 1000 and the part at 200 in it, a hit at place 5 of the part is at place
      // 1205 of the novel, the scale hit.position uses too.
      hits.push_back({h.position + static_cast<int>(page.slice.offset + begin), h.length});
    }
  });
  if (hit.position >= 1 && std::none_of(hits.begin(), hits.end(), [&](const FindHit& h) {
        return h.position == hit.position;
      })) {
    // Inserting at the upper bound keeps the hits in order of place: 1030 goes between 1010 and
    // 1050.
    hits.insert(std::upper_bound(
                    hits.begin(), hits.end(), hit,
                    [](const FindHit& a, const FindHit& b) { return a.position < b.position; }),
                hit);
  }
  const ShownPageText shown{page.pageText, request.title, &composed.pieces,
                            begin,         end,           given_.filter.Options().conversion};
  const std::vector<HitMark> marks = HitMarksOfPage(shown, page.slice.offset, hits);
  // The item and sub-page make the key differ between parts of the novel for the same query, as in
  // "ti:ab@12:2"; arg works on the last literal alone, so the query text is not searched for place
  // markers.
  const QString key = QueryKey(query) + QStringLiteral("@%1:%2").arg(item).arg(request.subPage);

  QPointer<FindCommand> self(this);
  const bool say = action != MarkAction::Scroll;
  given_.view.RunPageScript(PageHitMarksScript(key, marks, action, hit.position),
                            [self, action, say](const QVariant& result) {
                              if (!self) return;
                              // A step makes no new search, so it does not emit pageMarked; 0
                              // means there was no further mark to go to.
                              if (action == MarkAction::Step) {
                                if (result.toInt() == 0) self->SayFindEnded();
                                return;
                              }
                              self->AfterMarks(result.toInt(), say);
                            });
}

// Only 0 counts as nothing found; -1, a page without a body, is passed on by the signal without a
// message.
void FindCommand::AfterMarks(int marks, bool sayWhenNone) {
  emit pageMarked(marks);
  if (sayWhenNone && marks == 0) SayFindEnded();
}

void FindCommand::SayFindEnded() {
  // A message box runs an event loop of its own: never inside a script's callback.
  QTimer::singleShot(0, this, [this] {
    given_.prompt.Ask(FromGbk(find_texts::FindEnded()), FromGbk(find_texts::HintTitle()),
                      prompt::kInfo);
  });
}

void FindCommand::HighlightInPage(const Gbk& text) {
  if (text.empty()) {
    given_.prompt.Ask(U(texts::kEmptyText), U(texts::kInfoTitle), prompt::kInfo);
    return;
  }
  QPointer<FindCommand> self(this);
  given_.view.RunPageScript(PageMarksScript(FromGbk(text), MarkAction::Mark),
                            [self](const QVariant& result) {
                              if (self) self->AfterMarks(result.toInt(), true);
                            });
}

void FindCommand::StepPageMarks() {
  if (given_.find.regex) {
    MarkShownPage(LastQuery(), {}, MarkAction::Step);
    return;
  }
  QPointer<FindCommand> self(this);
  given_.view.RunPageScript(PageMarksScript(FromGbk(given_.find.text), MarkAction::Step),
                            [self](const QVariant& result) {
                              if (self && result.toInt() == 0) self->SayFindEnded();
                            });
}

// --- the list of every hit

bool FindCommand::listFollowed() const {
  // isHidden asks about the dock itself, so a minimised main window does not end the following, as
  // isVisible could.
  return listFollows_ && !dock_->isHidden() && model_->hitCount() > 0;
}

void FindCommand::StartList(const FindQuery& query) {
  // Cancelled before the model is cleared: a batch of the old search that is still queued is then
  // dropped instead of landing among the new rows.
  search_->Cancel();
  model_->Clear();
  listQuery_ = query;
  listFollows_ = true;
  panel_->SetStatus(U(texts::kListSearching).arg(FromGbk(query.text)).arg(0));
  panel_->SetRunning(true);
  dock_->show();
  dock_->raise();
  const LoadedNovel& novel = given_.novel;
  listStartMs_ = MonotonicMs();
  firstRowsTraced_ = false;
  search_->Start(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode, query);
}

void FindCommand::StopList() {
  if (!search_->running()) return;
  // Cancel also drops the report of the end, so ListDone will not run for this search; the button,
  // the status and listEnded are seen to here instead. The hits listed so far stay and can still
  // be chosen.
  search_->Cancel();
  panel_->SetRunning(false);
  panel_->SetStatus(U(texts::kListCancelled).arg(FromGbk(listQuery_.text)).arg(model_->hitCount()));
  emit listEnded(static_cast<int>(model_->hitCount()));
}

// Runs after the last batch was appended, so the model's count is complete here. A failed search
// shows its message in the status line and keeps the hits found before it.
void FindCommand::ListDone(const FindAllResult& result) {
  panel_->SetRunning(false);
  const QString text = FromGbk(listQuery_.text);
  const auto count = static_cast<qulonglong>(result.count);
  if (result.status == FindAllStatus::Done) {
    panel_->SetStatus(U(texts::kListDone).arg(text).arg(count));
  } else {
    panel_->SetStatus(U(texts::kListFailed).arg(FromGbk(result.message)).arg(count));
  }
  emit listEnded(static_cast<int>(model_->hitCount()));
  if (result.status == FindAllStatus::Done && result.count == 0) {
    // Asked last, so that the panel and the listeners of listEnded have the end before the message
    // holds up this call.
    given_.prompt.Ask(FromGbk(result.message), FromGbk(find_texts::HintTitle()), prompt::kInfo);
  }
}

void FindCommand::ShowListHit(std::size_t index) {
  if (index >= model_->hitCount()) return;
  const FoundHit& found = model_->hit(index);
  listFollows_ = true;
  // Recorded as the last hit, so that once the list is no longer followed, a whole-novel F3 goes
  // on from this row rather than afresh.
  given_.find.hitPosition = found.position;
  freshNovel_ = false;
  ShowHit(listQuery_, {found.position, found.length}, found.item);
}

void FindCommand::NextListRow() {
  const std::optional<std::size_t> current = panel_->currentHit();
  // Without a current hit row the first one is next. With three hits and the last (2) current,
  // next is 3 and there is no row for it: that is the end only if the search is over, since a
  // running one may still add rows.
  const std::size_t next = current ? *current + 1 : 0;
  if (next < model_->hitCount()) {
    // The panel reports the row as chosen, which brings it to ShowListHit as a click would.
    panel_->ChooseHit(next);
  } else if (!search_->running()) {
    SayFindEnded();
  }
}

}  // namespace mz
