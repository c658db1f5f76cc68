#include "app/reader/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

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

}  // namespace

FileDrop::FileDrop(QWidget* window, QWidget* view, std::function<void(const Gbk& path)> open)
    : QObject(window), view_(view), open_(std::move(open)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  view->installEventFilter(this);
  for (QWidget* child : view->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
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
      QTimer::singleShot(0, this, [this, path] { open_(path); });
      return true;
    }
    default:
      return false;
  }
}

}  // namespace mz
