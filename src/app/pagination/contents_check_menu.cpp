/*
 * Checks the contents each time the tree reports that it was filled, and shows the findings in a
 * window made on demand. CheckContents stores findings and titles, refreshes a window that exists
 * already and queues Announce for findings that are new for the novel's path. The menu action
 * shows the stored result without checking again. An event filter on the reader window hides the
 * findings window and restores it.
 */
#include "app/pagination/contents_check_menu.h"

#include <QAction>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/pagination/contents_check_window.h"
#include "app/pagination/contents_tree.h"
#include "app/pagination/pagination_texts.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "core/pagination/page_table.h"
#include "core/pagination/paginate.h"

namespace mz {

namespace {

namespace texts = pagination_texts;

// The findings, one text, to tell findings already shown from new ones.
QString FindingsKey(const std::vector<ContentsFinding>& findings) {
  // Item numbers are part of the key, so the same finding counts as new once its item has moved,
  // say from 12 to 13.
  QString key;
  for (const ContentsFinding& f : findings)
    key += QString::number(f.item) + QLatin1Char(' ') + FromGbk(f.text) + QLatin1Char('\n');
  return key;
}

}  // namespace

ContentsCheckMenu::ContentsCheckMenu(Given given, QObject* parent)
    : QObject(parent), given_(std::move(given)) {
  actions_.check = MakeAction(this, texts::kCheckCaption);
  connect(actions_.check, &QAction::triggered, this, &ContentsCheckMenu::ShowFindings);
  connect(&given_.tree, &ContentsTree::contentsFilled, this, &ContentsCheckMenu::CheckContents);
  given_.window.installEventFilter(this);
}

void ContentsCheckMenu::CheckContents(const PageTable& contents) {
  const LoadedNovel& novel = given_.novel;
  // Where the pagination began to look for headings: a contents list at the top, or the text
  // before the body line, is no text before the first heading.
  findings_ = mz::CheckContents(novel.novelText, contents, novel.bodyPosition);
  // titles_ runs parallel to findings_: a finding whose item lies outside the table gets an empty
  // title, so that the indexes still match.
  titles_.clear();
  for (const ContentsFinding& f : findings_)
    titles_ << (f.item >= 0 && f.item < contents.Count() ? FromGbk(contents.Text(f.item))
                                                         : QString());
  // Comes before the return for no findings, so that an open window does not keep the old list.
  if (checkWindow_) checkWindow_->ShowFindings(findings_, titles_);
  if (findings_.empty()) return;
  const QString path = FromGbk(novel.novelPath);
  const QString key = FindingsKey(findings_);
  // An unknown path gives an empty string, which never equals a key here, as there is at least one
  // finding. Since the key outlives a check without findings, the same findings coming back later
  // are not announced again.
  if (shownFindings_.value(path) == key) return;
  shownFindings_.insert(path, key);
  // Once the opening that paginated is over.
  QTimer::singleShot(0, this, &ContentsCheckMenu::Announce);
}

void ContentsCheckMenu::Announce() {
  // Tested here because this runs later from the event loop, when a further check may have emptied
  // the findings or the reader may have been minimised.
  if (findings_.empty() || !given_.window.isVisible() || given_.window.isMinimized()) return;
  ContentsCheckWindow* window = MakeWindow();
  window->ShowFindings(findings_, titles_);
  if (window->isVisible()) return;
  window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window->show();
}

void ContentsCheckMenu::ShowFindings() {
  ContentsCheckWindow* window = MakeWindow();
  if (given_.novel.novelPath.empty()) {
    window->ShowNoNovel();
  } else {
    window->ShowFindings(findings_, titles_);
  }
  // The attribute stays on the window once Announce or the event filter has set it; left on, it
  // would keep the window from taking the focus here.
  window->setAttribute(Qt::WA_ShowWithoutActivating, false);
  window->show();
  window->raise();
  window->activateWindow();
}

ContentsCheckWindow* ContentsCheckMenu::findingsWindow() const { return checkWindow_; }

ContentsCheckWindow* ContentsCheckMenu::MakeWindow() {
  // The QPointer turns null if the window is deleted, and a new one is then made.
  if (checkWindow_) return checkWindow_;
  auto* window = new ContentsCheckWindow(&given_.window);
  connect(window, &ContentsCheckWindow::itemChosen, this, [this](int item) {
    // The number comes from a link, so it is checked against the contents as they are now.
    if (item >= 0 && item < given_.novel.contents.Count()) given_.showItem(item);
  });
  // At the top right of the reader, clear of the contents tree.
  const QRect reader = given_.window.frameGeometry();
  // With the reader from 100 to 1099 and a window 380 wide, x is 1099 - 380 - 24 = 695. In a
  // reader too narrow for that, the left edge is the limit.
  window->move(std::max(reader.left(), reader.right() - window->width() - 24), reader.top() + 80);
  checkWindow_ = window;
  return window;
}

bool ContentsCheckMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &given_.window && checkWindow_) {
    const QEvent::Type type = event->type();
    const bool gone =
        type == QEvent::Hide || (type == QEvent::WindowStateChange && given_.window.isMinimized());
    const bool back = (type == QEvent::Show || type == QEvent::WindowStateChange) &&
                      given_.window.isVisible() && !given_.window.isMinimized();
    // Only a window that is showing is hidden and marked, so one the user has closed does not come
    // back with the reader.
    if (gone && checkWindow_->isVisible()) {
      hiddenWithWindow_ = true;
      checkWindow_->hide();
    } else if (back && hiddenWithWindow_) {
      hiddenWithWindow_ = false;
      checkWindow_->setAttribute(Qt::WA_ShowWithoutActivating, true);
      checkWindow_->show();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace mz
