#include "app/display/navigation.h"

#include <QAction>
#include <QUrl>

#include "app/display/book_scheme.h"
#include "app/display/page_display.h"
#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "core/display/navigation_query.h"
#include "core/display/reading_position.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// The address as the page protocol reads it: GBK text, the query's bytes as the page sent them
// (a GBK page percent-encodes its non-ASCII query bytes as GBK).
Gbk AddressText(const QUrl& url) {
  Gbk address = Utf8ToGbk(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString());
  if (url.hasQuery()) {
    address += '?';
    address +=
        QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1()).toStdString();
  }
  return address;
}

}  // namespace

Navigation::Navigation(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.prior = MakeButton(this, "上页(←)", icons::kPicturePrior);
  connect(actions_.prior, &QAction::triggered, this, &Navigation::PriorPage);
  actions_.pageUp = MakeButton(this, "向上翻页(PageUp)", icons::kPicturePageUp);
  connect(actions_.pageUp, &QAction::triggered, this,
          [this] { given_.view.ScrollOneScreen(false); });
  actions_.pageDown = MakeButton(this, "向下翻页(PageDown)", icons::kPicturePageDown);
  connect(actions_.pageDown, &QAction::triggered, this,
          [this] { given_.view.ScrollOneScreen(true); });
  actions_.next = MakeButton(this, "下页(→)", icons::kPictureNext);
  connect(actions_.next, &QAction::triggered, this, &Navigation::NextPage);
  connect(&given_.view, &ReadingView::documentComplete, this, &Navigation::HandleDocumentComplete);
}

int Navigation::SelectedIndex() const { return given_.tree.SelectedIndex(); }

void Navigation::PriorPage() {
  const int selected = SelectedIndex();
  if (selected <= 0) {
    given_.prompt.Ask(U(shell_texts::kFirstPage), QString(), prompt::kInfo);
    given_.tree.Select(selected);
  } else {
    given_.tree.Select(selected - 1);
  }
  given_.display.ShowSelectedPage();
}

void Navigation::NextPage() {
  const int selected = SelectedIndex();
  if (selected < given_.novel.contents.Count() - 1) {
    given_.tree.Select(selected + 1);
  } else {
    given_.prompt.Ask(U(shell_texts::kLastPage), QString(), prompt::kInfo);
  }
  given_.display.ShowSelectedPage();
}

void Navigation::ShowItem(int index) {
  given_.tree.Select(index);
  given_.display.ShowSelectedPage();
}

void Navigation::ShowItemAt(int index, std::size_t offset) {
  given_.tree.Select(index);
  given_.display.ShowSelectedPageAt(offset);
}

std::size_t Navigation::ShownOffset() const {
  const std::optional<NovelPlace> place = given_.display.readingPlace();
  return place && place->item == SelectedIndex() ? place->offset : 0;
}

void Navigation::ContinueScrolling() {
  const int selected = SelectedIndex();
  const LoadedNovel& novel = given_.novel;
  const ScrollContinuation next =
      NextAfterScroll(selected, novel.contents.Count(), given_.info.subPage,
                      selected >= 0 ? novel.pageStore.SubPageCount(selected) : 0);
  switch (next.kind) {
    case ScrollContinuation::Kind::SubPage:
      given_.display.ShowSubPage(next.number, true);
      return;
    case ScrollContinuation::Kind::Item:
      given_.tree.Select(next.number);
      given_.display.ShowSelectedPageAt(0, true);
      return;
    case ScrollContinuation::Kind::End:
      // The novel's last page stays where the scrolling left it.
      given_.display.ShowSelectedPageAt(ShownOffset());
      return;
  }
}

void Navigation::HandleDocumentComplete(const QUrl& address) {
  // Only the reader's own pages speak the page protocol: the query of a page from the web is no
  // command (it would have the contents or a page of the novel written into that page).
  if (given_.novel.opening || address.scheme() != QLatin1String(kBookScheme)) return;
  const std::vector<NavigationCommand> commands = ParseNavigationQuery(AddressText(address));
  // The skeleton the page loaded for its query takes the page that follows: one load.
  if (!commands.empty()) given_.view.AdoptLoadedSkeleton(address);
  for (const NavigationCommand& command : commands) {
    switch (command.kind) {
      case NavigationCommand::Kind::PriorPage:
        PriorPage();
        break;
      case NavigationCommand::Kind::NextPage:
        NextPage();
        break;
      case NavigationCommand::Kind::Contents:
        given_.display.ShowContentsInPage();
        break;
      case NavigationCommand::Kind::GotoItem:
        ShowItem(command.number);
        break;
      case NavigationCommand::Kind::SubPage:
        given_.display.ShowSubPage(command.number);
        break;
      case NavigationCommand::Kind::ContinueScroll:
        ContinueScrolling();
        break;
    }
  }
}

}  // namespace mz
