// How a novel reaches the main window besides the menus: a file dropped anywhere on the window,
// and the first view of a novel that has never been read.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "core/config/novel_config.h"
#include "core/display/templates.h"
#include "core/files/paths.h"

namespace mz {
namespace {

// The first local file among the URLs of a drag, as a GBK path text; "" when there is none.
Gbk DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return GbkPath(url.toLocalFile().toStdString());
  return {};
}

// Takes the drags that carry files, wherever they are over the window: a local ".txt" file may be
// dropped and opens as the open dialog would open it; other files and addresses may not be dropped
// (the page would otherwise navigate to them). Drags of text go on to the page as before. Installed
// on the window itself (which the tree, the toolbar and the status bar leave their drops to) and
// on the widgets inside the reading view, which take drops of their own.
class FileDrop : public QObject {
 public:
  FileDrop(MainWindow* window, QWidget* view) : QObject(window), window_(window), view_(view) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    view->installEventFilter(this);
    for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ChildAdded:
        // The view makes the widget that shows the page when it needs one, and anew later.
        if (watched == view_) {
          QObject* child = static_cast<QChildEvent*>(event)->child();
          if (child->isWidgetType()) child->installEventFilter(this);
        }
        return false;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() == nullptr || !drag->mimeData()->hasUrls()) return false;
        if (EndsWithNoCase(DroppedFile(drag->mimeData()), ".txt")) {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() == nullptr || !drop->mimeData()->hasUrls()) return false;
        const Gbk path = DroppedFile(drop->mimeData());
        if (!EndsWithNoCase(path, ".txt")) {
          drop->ignore();
          return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Opening asks questions in windows of its own: never inside the drop.
        QTimer::singleShot(0, window_, [window = window_, path] { window->OpenChosenFile(path); });
        return true;
      }
      default:
        return false;
    }
  }

 private:
  MainWindow* window_;
  QWidget* view_;
};

}  // namespace

void MainWindow::InstallFileDrop() { new FileDrop(this, view_); }

void MainWindow::OpenChosenFile(const Gbk& path) {
  if (EndsWithNoCase(path, ".txt")) OpenNovel(path);
}

void MainWindow::ShowFirstView() {
  if (state_.contents.Count() < 2 || state_.novelConfigPath.empty()) return;
  if (!NovelConfig(FsPath(state_.novelConfigPath)).ReadingPosition().empty()) return;
  // A novel nobody has read yet: its contents, in the page as "?Goto=List" shows them, and in the
  // tree with every section open.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) tree_->topLevelItem(i)->setExpanded(true);
  state_.novel.templateName = TemplateForDisplay(state_.paths, state_.novel.templateName);
  QUrl contents = SkeletonUrl();
  contents.setQuery(QStringLiteral("Goto=List"));
  view_->Navigate(contents);
}

}  // namespace mz
