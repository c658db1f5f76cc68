#pragma once
// FileDrop: novels dropped on the window. It takes the drags that carry files, wherever they are
// over the window: a local ".txt" file may be dropped and is handed to `open` (after the drop, on
// the event loop: opening asks questions in windows of its own); other files and addresses may not
// be dropped (the page would otherwise navigate to them). Drags of text go on to the page as
// before. It watches the window itself (which the tree, the tool bar and the status bar leave
// their drops to) and the widgets inside the reading view, which take drops of their own.

#include <QObject>
#include <functional>

#include "core/text/gbk.h"

class QWidget;

namespace mz {

class FileDrop : public QObject {
 public:
  // Owned by `window`; `view` is the reading view inside it.
  FileDrop(QWidget* window, QWidget* view, std::function<void(const Gbk& path)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* view_;
  std::function<void(const Gbk& path)> open_;
};

}  // namespace mz
