// The page display of the main window: the selected contents item into the reading view.

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "app/display/book_scheme.h"
#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/trace.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/display/conversion.h"
#include "core/display/display_texts.h"
#include "core/display/page_composer.h"
#include "core/display/page_status.h"
#include "core/display/templates.h"
#include "core/display/text_filter.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"

namespace mz {
QUrl MainWindow::SkeletonUrl() const {
  const QString home = QString::fromStdString(state_.paths.home) + QLatin1Char('/');
  QString path = QString::fromStdString(SkeletonPath(state_.paths, state_.novel.templateName));
  if (path.startsWith(home)) path.remove(0, home.size());
  return BookUrl(path, view_->styleGeneration());
}

PageRequest MainWindow::MakePageRequest(int item, std::string_view text, int subPage) const {
  PageRequest request;
  request.title = Gbk(state_.contents.Text(item));
  request.pageText = text;
  request.subPage = subPage;
  request.subPageCount = state_.novel.subPageCount;
  request.filterOn = menus_.filterOn->isChecked();
  if (request.filterOn) request.filterEntries = ReadFilterEntries(state_.paths.filterPath());
  if (menus_.convertSimplified->isChecked()) {
    request.conversion = ConversionMode::Simplified;
  } else if (menus_.convertTraditional->isChecked()) {
    request.conversion = ConversionMode::Traditional;
  }
  return request;
}

void MainWindow::ShowSelectedPage() {
  const qint64 start = MonotonicMs();
  if (state_.contents.Count() == 0) {
    prompt_->Ask(U(shell_texts::kNoNovelOpen), QString(), prompt::kInfo);
    return;
  }
  state_.novel.templateName = TemplateForDisplay(state_.paths, state_.novel.templateName);
  const QUrl skeleton = SkeletonUrl();
  SetContextSelectionItemsEnabled(false);
  toolbarEntries_[shell_texts::kToolbarNovelInfo]->setChecked(false);

  const int c = selectedIndex();
  if (c >= 0 && state_.contents.Parent(c) < 0)
    treeItems_[static_cast<std::size_t>(c)]->setExpanded(true);
  if (c < 1) {
    // Item 0 has no page: the view keeps the bare skeleton.
    pageGeneration_ = view_->Navigate(skeleton);
    SetContextSelectionItemsEnabled(true);
    return;
  }
  MarkItemRead(c);
  const PageLocation page =
      LocatePageText(state_.novelText, state_.contents, state_.pageStore, state_.paginationMode, c);
  if (!page.found) {
    pageGeneration_ = view_->Navigate(skeleton);
    SetContextSelectionItemsEnabled(true);
    return;
  }
  const PageStatus status =
      MakePageStatus(state_.novel.novelName, state_.novelText.size(), page.position);
  SetStatusPart(0, status.novelName);
  SetStatusPart(1, status.novelSize);
  SetStatusPart(2, status.progress);
  SetContextSelectionItemsEnabled(true);

  // An over-long page keeps its sub-pages in the page store for the "?Page=N" links.
  if (page.pageText.size() > kLongPageBytes)
    (void)state_.pageStore.SplitLongPage(state_.novelText, page.slice, kSubPageSize, c);
  const ComposedPage composed = ComposePage(MakePageRequest(c, page.pageText, 0));
  state_.novel.subPage = composed.subPage;
  state_.novel.subPageCount = composed.subPageCount;
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  TraceMilestone("compose-ms", MonotonicMs() - start);
  pageStartedMs_ = start;
  pageItem_ = c;
  pageGeneration_ =
      view_->ShowPage(skeleton, FromGbk(composed.bookName), FromGbk(composed.bookContent));
  pageWritePending_ = true;
  SyncContextMarks();

  const int parent = state_.contents.Parent(c);
  SetCaption(PageCaption(page.title, parent >= 0 ? state_.contents.Text(parent) : "",
                         state_.novel.novelName));
  (void)NovelConfig(FsPath(state_.novelConfigPath)).SetReadingPosition(c);
}

void MainWindow::ShowComposedSubPage(int subPage) {
  const int c = selectedIndex();
  if (c < 1) return;
  const auto text = state_.pageStore.SubPageText(state_.novelText, c, subPage);
  if (!text) return;
  state_.novel.subPage = subPage;
  const ComposedPage composed = ComposePage(MakePageRequest(c, *text, subPage));
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  view_->WriteElements(FromGbk(composed.bookName), FromGbk(composed.bookContent));
  SyncContextMarks();
}

void MainWindow::ShowContentsInPage() {
  // The title keeps the skeleton's placeholder text.
  view_->WriteElements(std::nullopt, FromGbk(state_.novel.contentsHtml));
}

void MainWindow::MarkItemRead(int index) {
  state_.contents.SetIcon(index, kIconRead);
  QIcon icon = icons::TreeIcon(kIconRead);
  icon.addPixmap(icons::TreeIcon(kIconSelected).pixmap(16, 15), QIcon::Selected);
  treeItems_[static_cast<std::size_t>(index)]->setIcon(0, icon);
}

void MainWindow::SetStatusPart(int part, const Gbk& text) {
  status_->SetPartText(part, FromGbk(text));
}

void MainWindow::SyncContextMarks() {
  // After a page the stored values are compared as they are (the View menu's marks, set at
  // start-up, ignore spaces in them).
  const Gbk conversion = config_.Conversion();
  if (conversion == display_texts::ConversionSimplified()) {
    menus_.contextSimplified->setChecked(true);
  } else if (conversion == display_texts::ConversionTraditional()) {
    menus_.contextTraditional->setChecked(true);
  } else {
    menus_.contextNone->setChecked(true);
  }
  menus_.contextFilter->setChecked(config_.TextFilter() == display_texts::FilterOn());
}

}  // namespace mz
