/*
 * Takes the selected contents item from the novel's text to the reading view and keeps track of
 * the place reached on it. A display runs from the tree's selection through locating the page,
 * picking a sub-page and composing it to a write into the view, after which PageShownAt records
 * what is on screen. Scrolling comes back the other way: a script reports the top line, which
 * becomes a page offset for the status bar and the novel's settings file. The view works
 * asynchronously, so generation numbers and a display serial tell whether a late answer still
 * belongs to the page on display. The record of what was shown last also lets ShowAgain repeat it
 * in a new style.
 */
#include "app/display/page_display.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/display/book_scheme.h"
#include "app/display/filter_menus.h"
#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "app/shell/trace.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/display/page_status.h"
#include "core/display/reading_position.h"
#include "core/display/templates.h"
#include "core/display/text_filter.h"
#include "core/display/welcome_page.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"
#include "core/text/html_text.h"

namespace mz {
namespace {

// While a page scrolls its place is stored at most this often.
constexpr int kPlaceStoreMs = 2000;

// Starts the page's auto-scrolling as a double click in it does (its own script's handler).
constexpr char kStartScrolling[] =
    "document.dispatchEvent(new MouseEvent('dblclick',{bubbles:true}));";

}  // namespace

PageDisplay::PageDisplay(Given given, QObject* parent) : QObject(parent), given_(std::move(given)) {
  actions_.copy = MakeAction(this, "复制", QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(actions_.copy, &QAction::triggered, this, &PageDisplay::CopySelection);
  // Joined to the commands given from outside, so SetSelectionCommandsEnabled switches copying
  // together with them.
  given_.selectionCommands.push_back(actions_.copy);
  actions_.refresh = MakeAction(this, "刷新", QKeySequence(Qt::Key_F5));
  connect(actions_.refresh, &QAction::triggered, this, &PageDisplay::RefreshPage);
  // Only a page display releases "小说信息" once it is pressed.
  actions_.novelInfo = MakeButton(this, shell_texts::kNovelInfo, icons::kPictureNovelInfo);
  actions_.novelInfo->setCheckable(true);
  connect(actions_.novelInfo, &QAction::triggered, this, &PageDisplay::ToggleNovelInfo);
  actions_.resetContent = MakeButton(this, "重置内容", icons::kPictureResetContent);
  connect(actions_.resetContent, &QAction::triggered, this, &PageDisplay::RefreshPage);
  actions_.reflow = MakeAction(this, "段落重排");
  actions_.reflow->setCheckable(true);
  connect(actions_.reflow, &QAction::triggered, this, [this] { ChooseReflow(false); });
  actions_.foldBlankLines = MakeAction(this, "合并空行");
  actions_.foldBlankLines->setCheckable(true);
  connect(actions_.foldBlankLines, &QAction::triggered, this, [this] { ChooseReflow(true); });
  // Needs both reflow actions to exist already. Until a novel is open it leaves them disabled and
  // unchecked.
  SyncReflowMarks();

  placeTimer_ = new QTimer(this);
  placeTimer_->setSingleShot(true);
  connect(placeTimer_, &QTimer::timeout, this, &PageDisplay::StoreShownPlace);

  ReadingView& view = given_.view;
  connect(&view, &ReadingView::pageWritten, this, [this](int generation) {
    // A write of a page that has since been replaced carries an older generation and is ignored.
    // The pending mark is cleared before the signal goes out, so a receiver that asks
    // pageWritePending() gets false, and a second report for the same page emits nothing.
    if (generation != pageGeneration_ || !pageWritePending_) return;
    pageWritePending_ = false;
    TraceMilestone("page-ms", MonotonicMs() - pageStartedMs_);
    emit pageShown(pageItem_);
  });
  connect(&view, &ReadingView::scrolled, this, &PageDisplay::OnScrolled);
  // The view leaves the page: its place is stored now.
  connect(&view, &QWebEngineView::loadStarted, this, &PageDisplay::StoreShownPlace);
}

// The template's path is made relative to the home folder: with home /a/b, the skeleton
// /a/b/t/x.htm gives t/x.htm. A path that does not start with the home folder goes into the
// address whole.
QUrl PageDisplay::SkeletonUrl() const {
  const QString home = QString::fromStdString(given_.paths.home) + QLatin1Char('/');
  QString path = QString::fromStdString(SkeletonPath(given_.paths, given_.info.templateName));
  if (path.startsWith(home)) path.remove(0, home.size());
  return BookUrl(path, given_.view.styleGeneration());
}

QUrl PageDisplay::DisplaySkeleton() {
  // The name found is written back, so later calls of SkeletonUrl name the same template.
  given_.info.templateName = TemplateForDisplay(given_.paths, given_.info.templateName);
  return SkeletonUrl();
}

PageRequest PageDisplay::MakePageRequest(int item, std::string_view text, int subPage) const {
  PageRequest request;
  request.title = Gbk(given_.novel.contents.Text(item));
  request.pageText = text;
  request.subPage = subPage;
  // The count left by the last page display, which ShowSubPage relies on. ShowSelectedPageAt
  // replaces it when it has picked a sub-page itself.
  request.subPageCount = given_.info.subPageCount;
  const FilterMenus::PageOptions options = given_.filter.Options();
  request.filterOn = options.filterOn;
  // Read anew for each page composed with the filter on, so an entry just added to the file counts
  // from the next display.
  if (request.filterOn) request.filterEntries = ReadFilterEntries(given_.paths.filterPath());
  request.conversion = options.conversion;
  if (!given_.novel.novelConfigPath.empty()) {
    const NovelConfig::ReflowChoice reflow =
        NovelConfig(FsPath(given_.novel.novelConfigPath)).Reflow();
    request.reflow = reflow.reflow;
    request.foldBlankLines = reflow.foldBlankLines;
  }
  return request;
}

void PageDisplay::ShowSelectedPage() { ShowSelectedPageAt(0); }

std::size_t PageDisplay::PlaceToShowAgain() const {
  // The item index alone is not enough, because another novel can have an item with the same
  // index.
  const bool same = page_ && page_->item == given_.tree.SelectedIndex() &&
                    page_->novelPath == given_.novel.novelPath;
  return same ? page_->offset : 0;
}

void PageDisplay::RefreshPage() { ShowSelectedPageAt(PlaceToShowAgain()); }

void PageDisplay::ShowSelectedPageAt(std::size_t offset, bool scrolling) {
  const qint64 start = MonotonicMs();
  LoadedNovel& novel = given_.novel;
  NovelInfo& info = given_.info;
  if (novel.contents.Count() == 0) {
    given_.prompt.Ask(U(shell_texts::kNoNovelOpen), QString(), prompt::kInfo);
    return;
  }
  const QUrl skeleton = DisplaySkeleton();
  // Disabled while the page is prepared. Each way out below this line has to enable them again, or
  // copying stays off until the next display.
  SetSelectionCommandsEnabled(false);
  actions_.novelInfo->setChecked(false);

  const int c = given_.tree.SelectedIndex();
  if (c >= 0 && novel.contents.Parent(c) < 0) given_.tree.Expand(c);
  // Covers both item 0 and -1 for no selection. With -1 the title is the novel's name, and
  // ShowContentsPage then announces no pageShown.
  if (c < 1) {
    // Item 0 has no page of its own: the contents under its title.
    ShowContentsPage(skeleton, c == 0 ? Gbk(novel.contents.Text(0)) : info.novelName, c);
    SetSelectionCommandsEnabled(true);
    return;
  }
  novel.contents.SetIcon(c, kIconRead);
  given_.tree.MarkRead(c);
  const PageLocation page =
      LocatePageText(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode, c);
  if (!page.found) {
    ShowContentsPage(skeleton, Gbk(novel.contents.Text(c)), c);
    SetSelectionCommandsEnabled(true);
    return;
  }
  // A stored place or a bookmark may lie beyond the page as it is now: offset 5000 on a page of
  // 3200 bytes becomes 3200.
  offset = std::min(offset, page.pageText.size());
  SetSelectionCommandsEnabled(true);

  // An over-long page keeps its sub-pages in the page store for the "?Page=N" links; a place
  // further down shows the sub-page that holds it.
  if (page.pageText.size() > kLongPageBytes)
    (void)novel.pageStore.SplitLongPage(novel.novelText, page.slice, kSubPageSize, c);
  const int subPages = novel.pageStore.SubPageCount(c);
  const int sub = subPages > 1 ? SubPageOf(novel.pageStore, c, page.slice, offset) : 1;
  // Text is fetched from the store only for the second sub-page onwards. With three sub-pages and
  // a place in the second, sub is 2 and that part is composed with its own start as pageOffset.
  // With the place in the first, sub is 1 and the whole page goes to ComposePage as sub-page 0,
  // whose own sub-page numbers are then taken over.
  const std::optional<std::string_view> subText =
      sub > 1 ? novel.pageStore.SubPageText(novel.novelText, c, sub) : std::nullopt;
  PageRequest request = MakePageRequest(c, subText ? *subText : page.pageText, subText ? sub : 0);
  std::size_t pageStart = 0;
  if (subText) {
    request.subPageCount = subPages;
    pageStart = SubPageOffset(novel.pageStore, c, page.slice, sub);
    request.pageOffset = pageStart;
  }
  const ComposedPage composed = ComposePage(request);
  // Navigation reads this number when auto-scrolling reaches the end of a page, to decide between
  // the next sub-page and the next item.
  info.subPage = subText ? sub : composed.subPage;
  info.subPageCount = subText ? subPages : composed.subPageCount;
  offset = std::max(offset, pageStart);
  const PageStatus status =
      MakeReadingStatus(info.novelName, novel.novelText.size(), page.slice, offset);
  SetStatusPart(0, status.novelName);
  SetStatusPart(1, status.novelSize);
  SetStatusPart(2, status.progress);
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  TraceMilestone("compose-ms", MonotonicMs() - start);
  pageStartedMs_ = start;
  pageItem_ = c;
  pageGeneration_ =
      given_.view.ShowPage(skeleton, FromGbk(composed.bookName), FromGbk(composed.bookContent),
                           AfterWriteScript(page.pageText, composed, pageStart, offset, scrolling));
  // Until pageWritten arrives for this generation OnScrolled measures nothing, since the view may
  // still hold the document before this page.
  pageWritePending_ = true;
  given_.filter.SyncContextMarks();

  const int parent = novel.contents.Parent(c);
  given_.window.setWindowTitle(FromGbk(
      PageCaption(page.title, parent >= 0 ? novel.contents.Text(parent) : "", info.novelName)));
  // Comes after ShowPage because it takes the view's generation as that of the page shown. Called
  // earlier, it would record the old generation and ShowAgain would treat the page as someone
  // else's.
  PageShownAt(c, page.slice, composed, pageStart, offset);
}

// Relies on the split that ShowSelectedPageAt left in the page store and makes none itself. A
// number without text there is ignored before anything changes. The text goes into the document
// already loaded, so no pageShown follows, and the caption, novel name and size stay as they are.
void PageDisplay::ShowSubPage(int subPage, bool scrolling) {
  const int c = given_.tree.SelectedIndex();
  if (c < 1) return;
  LoadedNovel& novel = given_.novel;
  const PageLocation page =
      LocatePageText(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode, c);
  const auto text = novel.pageStore.SubPageText(novel.novelText, c, subPage);
  if (!page.found || !text) return;
  given_.info.subPage = subPage;
  PageRequest request = MakePageRequest(c, *text, subPage);
  // The shown lines name their places in the item's whole page.
  const std::size_t pageStart = SubPageOffset(novel.pageStore, c, page.slice, subPage);
  request.pageOffset = pageStart;
  const ComposedPage composed = ComposePage(request);
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  given_.view.WriteElements(FromGbk(composed.bookName), FromGbk(composed.bookContent),
                            scrolling ? U(kStartScrolling) : QString());
  given_.filter.SyncContextMarks();
  PageShownAt(c, page.slice, composed, pageStart, pageStart);
}

// The record of the last page stays, so refreshing the same item later returns to its place, while
// readingPlace() gives nothing as long as the contents show.
void PageDisplay::ShowContentsInPage() {
  given_.view.WriteElements(FromGbk(EscapeHtmlText(given_.info.novelName)),
                            FromGbk(given_.info.contentsHtml));
  shown_ = Shown::Contents;
  shownGeneration_ = given_.view.generation();
}

void PageDisplay::ShowContentsPage(const QUrl& skeleton, const Gbk& title, int item) {
  pageStartedMs_ = MonotonicMs();
  pageItem_ = item;
  // The new generation also takes over from a page write still under way, whose late arrival then
  // emits no pageShown.
  pageGeneration_ = given_.view.ShowPage(skeleton, FromGbk(EscapeHtmlText(title)),
                                         FromGbk(given_.info.contentsHtml));
  // Only the display of an item tells that it is on screen.
  pageWritePending_ = item >= 0;
  shown_ = Shown::Contents;
  shownGeneration_ = pageGeneration_;
}

void PageDisplay::ShowAgain() {
  // What someone else put into the view since is theirs.
  const Shown shown = given_.view.generation() == shownGeneration_ ? shown_ : Shown::Other;
  const LoadedNovel& novel = given_.novel;
  const int selected = given_.tree.SelectedIndex();
  switch (shown) {
    case Shown::Page:
      if (novel.contents.Count() > 0) RefreshPage();
      return;
    case Shown::Contents:
      if (novel.contents.Count() == 0) return;
      // With nothing or item 0 selected, the normal display leads to the contents anyway. With a
      // later item selected it would bring up that item's page, so the contents are shown
      // directly, and -1 keeps them from being announced as an item's display.
      if (selected < 1) {
        ShowSelectedPage();
      } else {
        ShowContentsPage(DisplaySkeleton(), given_.info.novelName, -1);
      }
      return;
    case Shown::Welcome:
      ShowWelcomePage();
      return;
    case Shown::SiteWelcome:
    case Shown::Other:
      return;
  }
}

void PageDisplay::NavigateToWelcomePage() {
  QPointer<PageDisplay> self(this);
  welcomeGeneration_ = given_.view.NavigateWithFallback(
      QUrl(ProductSiteBase() + QStringLiteral("/View/welcome.htm?Ver=") +
           QString::number(MZ_BUILD_NUMBER)),
      [self, &view = given_.view] {
        // The fallback can run late, after this object is gone or after another page has been
        // shown, hence both checks. Once marked as the built-in page, it is one that ShowAgain
        // redraws in a new style.
        if (self && self->shown_ == Shown::SiteWelcome) self->shown_ = Shown::Welcome;
        return FromGbk(WelcomePageHtml(view.pageColors()));
      },
      BookUrl(QStringLiteral("welcome.htm")));
  shown_ = Shown::SiteWelcome;
  shownGeneration_ = welcomeGeneration_;
}

void PageDisplay::ShowWelcomePage() {
  welcomeGeneration_ = -1;
  shownGeneration_ = given_.view.ShowHtml(FromGbk(WelcomePageHtml(given_.view.pageColors())),
                                          BookUrl(QStringLiteral("welcome.htm")));
  shown_ = Shown::Welcome;
}

void PageDisplay::PreloadBehindWelcome() {
  given_.view.Preload(DisplaySkeleton(), FromGbk(WelcomePageHtml(given_.view.pageColors())));
}

void PageDisplay::CopySelection() {
  const Gbk text = given_.view.SelectionText();
  if (text.empty()) {
    given_.prompt.Ask(U(shell_texts::kCopyNothingSelected), U(shell_texts::kTitleHint),
                      prompt::kInfo);
    return;
  }
  QGuiApplication::clipboard()->setText(FromGbk(text));
}

// The first press leaves the record of the last page untouched. The second press therefore finds
// the same item and novel through RefreshPage and comes back to the offset where the page was
// left.
void PageDisplay::ToggleNovelInfo() {
  QAction* button = actions_.novelInfo;
  infoShown_ = !infoShown_;
  if (infoShown_) {
    button->setText(U(shell_texts::kBackToNovel));
    button->setToolTip(U(shell_texts::kBackToNovel));
    button->setChecked(true);
    const LoadedNovel& novel = given_.novel;
    const Gbk name =
        novel.novelConfigPath.empty()
            ? given_.info.novelName
            : NovelConfig(FsPath(novel.novelConfigPath)).NovelName(given_.info.novelName);
    given_.view.ShowSitePage(NovelInfoUrl(name), U(shell_texts::kNovelInfo));
    return;
  }
  button->setText(U(shell_texts::kNovelInfo));
  button->setToolTip(U(shell_texts::kNovelInfo));
  // Only a page display releases the button (a click has already toggled it).
  button->setChecked(true);
  // Back at the place the page was left.
  RefreshPage();
}

// The page text is the item's whole page even when a sub-page is shown, because the pieces and the
// offset are counted in it. An offset at or before the start needs no scrolling. The move to the
// place comes first in the script, so that auto-scrolling sets off from there.
QString PageDisplay::AfterWriteScript(std::string_view pageText, const ComposedPage& composed,
                                      std::size_t start, std::size_t offset, bool scrolling) const {
  QString script;
  if (offset > start && !composed.pieces.empty()) {
    const std::optional<ShownPlace> place = ShownPlaceOf(pageText, composed.pieces, offset);
    // The start of the first line is the top of the page, its title above it.
    if (place && (place->anchor != composed.pieces.front().at || place->characters > 0))
      script = ReadingView::ScrollToPlaceScript(place->anchor, place->characters);
  }
  if (scrolling) script += QLatin1Char(';') + U(kStartScrolling);
  return script;
}

void PageDisplay::PageShownAt(int item, TextSlice slice, const ComposedPage& composed,
                              std::size_t start, std::size_t offset) {
  const LoadedNovel& novel = given_.novel;
  page_ = ShownPage{novel.novelPath, novel.novelConfigPath, item,  slice,
                    start,           composed.pieces,       offset};
  // Makes an answer to a measurement begun on the display before this one stale; OnScrolled
  // compares the serial.
  ++displaySerial_;
  shown_ = Shown::Page;
  shownGeneration_ = given_.view.generation();
  // Marked as changed even when the offset is the old one, so that the place is written with each
  // page display. The store also stops a timer still waiting from the page before.
  placeDirty_ = true;
  StoreShownPlace();
  ShowProgress();
}

void PageDisplay::OnScrolled() {
  if (shown_ != Shown::Page || !page_ || pageWritePending_) return;
  // One measurement runs at a time. Five scroll signals during it only set the flag, and a single
  // further measurement follows the answer, so the last position is still caught without a queue
  // of scripts.
  if (placeQuery_) {
    placeAgain_ = true;
    return;
  }
  placeQuery_ = true;
  QPointer<PageDisplay> self(this);
  const int serial = displaySerial_;
  given_.view.RunPageScript(ReadingView::TopPlaceScript(), [self, serial](const QVariant& place) {
    if (!self) return;
    // Cleared even for a stale answer, and before OnScrolled is called again. Otherwise that call
    // would only set placeAgain_ and measuring would stop for good.
    self->placeQuery_ = false;
    if (serial == self->displaySerial_) self->ApplyTopPlace(place);
    if (std::exchange(self->placeAgain_, false)) self->OnScrolled();
  });
}

// Turns the script's answer, a list of the line's anchor and the characters into it, into a page
// offset. The answer comes later than the question, so it is dropped when the view, the novel or
// the kind of page has changed meanwhile, or when the list does not have two parts.
void PageDisplay::ApplyTopPlace(const QVariant& place) {
  const LoadedNovel& novel = given_.novel;
  if (!page_ || shown_ != Shown::Page || given_.view.generation() != shownGeneration_ ||
      novel.opening || page_->novelPath != novel.novelPath)
    return;
  const QVariantList parts = place.toList();
  if (parts.size() != 2) return;
  const ShownPlace shownPlace{static_cast<std::size_t>(parts[0].toLongLong()), parts[1].toInt()};
  std::size_t offset = page_->start;
  // The start of the first line counts as the top of the page.
  if (page_->pieces.empty() || shownPlace.anchor != page_->pieces.front().at ||
      shownPlace.characters > 0) {
    offset = PageOffsetOf(page_->slice.In(novel.novelText), page_->pieces, shownPlace);
  }
  // Scrolling within the same place ends here, with no signal and no write.
  if (offset == page_->offset) return;
  page_->offset = offset;
  ShowProgress();
  emit placeChanged();
  if (placeHeld_) return;
  placeDirty_ = true;
  const qint64 since = MonotonicMs() - placeStoredMs_;
  // If the last store was 500 ms ago, the timer is set to the remaining 1500 ms. A running timer
  // is not started again, so steady scrolling cannot keep putting the store off.
  if (since >= kPlaceStoreMs) {
    StoreShownPlace();
  } else if (!placeTimer_->isActive()) {
    placeTimer_->start(static_cast<int>(kPlaceStoreMs - since));
  }
}

// Does nothing when the place is already stored, so the timer, a starting load and a closing novel
// can all call it freely. It writes to the settings path recorded with the page, not to that of
// the novel now open. The mark is cleared before the write, so a failed one is not tried again
// until the place changes or a page is shown.
void PageDisplay::StoreShownPlace() {
  if (!page_ || !placeDirty_) return;
  placeDirty_ = false;
  placeTimer_->stop();
  placeStoredMs_ = MonotonicMs();
  WritePlace(page_->configPath, NovelPlace{page_->item, page_->offset});
}

void PageDisplay::WritePlace(const Gbk& configPath, const NovelPlace& place) {
  if (configPath.empty()) return;
  // Stored with every page, while it scrolls and with every sentence read aloud: a failure is
  // said once per novel.
  given_.writeReports.ReportOnce(
      NovelConfig(FsPath(configPath)).SetReadingPlace(place.item, static_cast<int>(place.offset)));
}

void PageDisplay::SaveReadingPlace() { StoreShownPlace(); }

// Leaves the page's own record and its changed mark alone, so the view and the status bar do not
// move.
void PageDisplay::StoreReadingPlace(const NovelPlace& place) {
  WritePlace(given_.novel.novelConfigPath, place);
}

void PageDisplay::HoldPlaceForListening(bool held) {
  placeHeld_ = held;
  // A scrolled place still waiting for the timer would otherwise overwrite the sentence stored by
  // the reading aloud. Letting go stores nothing by itself; the next change of place does.
  if (held) {
    placeDirty_ = false;
    placeTimer_->stop();
  }
}

void PageDisplay::LeaveNovel() {
  // Has to come before the reset, since it reads the place and the settings path from the page
  // record. The serial then discards a measurement still under way, and a welcome page on display
  // keeps its state.
  StoreShownPlace();
  page_.reset();
  ++displaySerial_;
  if (shown_ == Shown::Page || shown_ == Shown::Contents) shown_ = Shown::Other;
}

std::optional<NovelPlace> PageDisplay::readingPlace() const {
  if (!page_ || shown_ != Shown::Page || page_->novelPath != given_.novel.novelPath)
    return std::nullopt;
  return NovelPlace{page_->item, page_->offset};
}

// Recomputes the whole status but sets only the progress part, as the novel's name and size do not
// change with scrolling.
void PageDisplay::ShowProgress() {
  if (!page_) return;
  SetStatusPart(2, MakeReadingStatus(given_.info.novelName, given_.novel.novelText.size(),
                                     page_->slice, page_->offset)
                       .progress);
}

void PageDisplay::SyncReflowMarks() {
  const LoadedNovel& novel = given_.novel;
  const bool open = !novel.novelConfigPath.empty() && novel.contents.Count() > 0;
  const NovelConfig::ReflowChoice choice =
      open ? NovelConfig(FsPath(novel.novelConfigPath)).Reflow() : NovelConfig::ReflowChoice{};
  // Setting a mark from code does not emit triggered, so this does not lead back into
  // ChooseReflow.
  actions_.reflow->setEnabled(open);
  actions_.reflow->setChecked(choice.reflow);
  // Blank lines fold only where lines are joined.
  actions_.foldBlankLines->setEnabled(open && choice.reflow);
  actions_.foldBlankLines->setChecked(choice.foldBlankLines);
}

// The click has already changed the check mark, so isChecked() is the new choice. The marks are
// then read back from the settings file, so they follow what is stored there, and the page shown
// again takes its reflow from the same file.
void PageDisplay::ChooseReflow(bool fold) {
  const LoadedNovel& novel = given_.novel;
  if (!novel.novelConfigPath.empty()) {
    const NovelConfig novelConfig(FsPath(novel.novelConfigPath));
    given_.writeReports.Report(
        fold ? novelConfig.SetFoldBlankLines(actions_.foldBlankLines->isChecked())
             : novelConfig.SetReflow(actions_.reflow->isChecked()));
  }
  SyncReflowMarks();
  // Only what is shown changes: the page again, at its place.
  ShowAgain();
}

void PageDisplay::SetStatusPart(int part, const Gbk& text) {
  given_.status.SetPartText(part, FromGbk(text));
}

void PageDisplay::SetSelectionCommandsEnabled(bool enabled) {
  for (QAction* command : given_.selectionCommands) command->setEnabled(enabled);
}

}  // namespace mz
