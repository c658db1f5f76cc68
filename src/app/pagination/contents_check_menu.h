#pragma once
// ContentsCheckMenu: the contents check (目录体检) of the open novel in the reader. After every
// pagination (the contents tree filled) it checks the contents (CheckContents) and keeps the
// findings; the entry "目录体检" lists them in ContentsCheckWindow, each with a link that shows its
// item's page. Findings not yet shown for the novel in this run of the program are shown at once,
// in that window, without taking the focus from the reader; a pagination without findings says
// nothing. The window hides while the reader window is hidden or minimised, and comes back with
// it.
//
// Owns: the window (made when first needed) and the action "目录体检". Given: the open novel
// (read: text, contents, path, settings path and pagination mode), the contents tree (its filling),
// the reader window (the window's parent) and the way to show an item's page.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/pagination/contents_check.h"

class QAction;
class QWidget;

namespace mz {

class ContentsCheckWindow;
class ContentsTree;
class PageTable;
struct LoadedNovel;

class ContentsCheckMenu : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* check;  // "目录体检"
  };
  struct Given {
    const LoadedNovel& novel;
    ContentsTree& tree;
    QWidget& window;
    std::function<void(int item)> showItem;
  };

  ContentsCheckMenu(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The check of `contents`, just put on show by a pagination of the open novel.
  void CheckContents(const PageTable& contents);
  // "目录体检": the findings window, brought to the front.
  void ShowFindings();

  [[nodiscard]] const std::vector<ContentsFinding>& findings() const { return findings_; }
  // The findings window, nullptr before it is first needed.
  [[nodiscard]] ContentsCheckWindow* findingsWindow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ContentsCheckWindow* MakeWindow();
  void Announce();

  Given given_;
  Actions actions_{};
  std::vector<ContentsFinding> findings_;
  QStringList titles_;  // of the findings' items
  QPointer<ContentsCheckWindow> checkWindow_;
  QHash<QString, QString> shownFindings_;  // novel path -> the findings shown for it
  bool hiddenWithWindow_ = false;          // hidden because the reader window went
};

}  // namespace mz
