#pragma once
// PageView: the reading view as the features above the page display use it. The page display owns
// the view itself (ReadingView: skeletons, page writes, generations); find, pinyin, the look-ups
// and the filter only read the selection, show an address or run a script in the page through this.
// A feature that needs more of the page (a scroll position, a mark on a sentence) adds it here.

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

#include "core/text/gbk.h"

namespace mz {

class PageView {
 public:
  virtual ~PageView() = default;

  // The plain text of the selection, GBK, lines ending CR LF; "" when nothing is selected.
  [[nodiscard]] virtual Gbk SelectionText() const = 0;
  // Loads `url` with nothing to write into it; returns the new load's generation.
  virtual int Navigate(const QUrl& url) = 0;
  // Loads `url`, a page of the product site; when it cannot be loaded, a short page in Chinese
  // says so, naming `pageName` ("问题建议提交") and the address, in the page's colours. Returns
  // the new load's generation.
  virtual int ShowSitePage(const QUrl& url, const QString& pageName) = 0;
  // Runs `script` in the page on display, in the application's own script world (the page's own
  // scripts cannot see it or its variables); `done` receives the script's result later, on the
  // window thread, and is never called once the view is gone.
  virtual void RunPageScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
  // Scrolls the page by one screen, down or up, as the PageDown and PageUp keys do.
  virtual void ScrollOneScreen(bool down) = 0;
};

}  // namespace mz
