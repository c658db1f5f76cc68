#pragma once
// ContentsCheckWindow ("目录体检"): the findings of the contents check of the open novel, one per
// line, each with a link to the contents item it concerns (its title); following a link asks for
// that item's page (itemChosen). A small window of its own beside the reader, never modal: the
// user can turn pages with it open.

#include <QWidget>
#include <vector>

#include "core/pagination/contents_check.h"

class QLabel;
class QTextBrowser;
class QPushButton;

namespace mz {

class ContentsCheckWindow : public QWidget {
  Q_OBJECT

 public:
  // A tool window of `parent` (the reader window).
  explicit ContentsCheckWindow(QWidget* parent);

  // Shows `findings`, each with a link whose text is `titles` (the title of its item, UTF-16), or
  // "目录没有发现问题。" without findings.
  void ShowFindings(const std::vector<ContentsFinding>& findings, const QStringList& titles);
  // "还没有打开小说！".
  void ShowNoNovel();

  // The lines shown, as plain text ("第二十一章 回乡　第二十章缺失"), for tests.
  [[nodiscard]] QString listText() const;

 signals:
  // A link was followed: item `item`'s page is to be shown.
  void itemChosen(int item);

 private:
  QLabel* summary_;     // 标签_目录体检
  QTextBrowser* list_;  // 列表_目录体检
  QPushButton* close_;  // 按钮_关闭
};

}  // namespace mz
