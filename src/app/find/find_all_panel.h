#pragma once
// FindAllPanel: the panel beside the page that lists every hit of "查找全部" (FindAllModel): a line
// that says how far the search is and how many hits there are, a button that stops it, and the
// list, heading rows for the chapters and a row for each hit, its text around the hit with the hit
// in bold. Choosing a hit row (a click, or Up and Down, which step from hit to hit over the
// headings) reports it; the panel itself only shows and asks.
//
// FindAllDock is the closable dock the main window holds it in.

#include <QDockWidget>
#include <QListView>
#include <QWidget>
#include <cstddef>
#include <optional>

class QLabel;
class QPushButton;

namespace mz {

class FindAllModel;

// The list of the panel: the current row moves from hit row to hit row.
class FindAllList : public QListView {
  Q_OBJECT

 public:
  explicit FindAllList(QWidget* parent);
  // The last mouse press was on the row that was current already.
  [[nodiscard]] bool pressedOnCurrent() const { return pressedOnCurrent_; }
  // Typing does not search the rows: it would make the text of every row of a long list.
  void keyboardSearch(const QString& search) override;

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool pressedOnCurrent_ = false;
};

class FindAllPanel : public QWidget {
  Q_OBJECT

 public:
  FindAllPanel(FindAllModel& model, QWidget* parent);

  void SetStatus(const QString& text);
  // The search runs: "停止" can be pressed.
  void SetRunning(bool running);
  // Makes hit `index` the current row (scrolled into view), which reports it as chosen.
  void ChooseHit(std::size_t index);
  // The hit of the current row, if it is one.
  [[nodiscard]] std::optional<std::size_t> currentHit() const;
  [[nodiscard]] FindAllList* list() const { return list_; }

 signals:
  void hitChosen(std::size_t index);
  void stopPressed();

 private:
  FindAllModel& model_;
  QLabel* status_ = nullptr;
  QPushButton* stop_ = nullptr;
  FindAllList* list_ = nullptr;
};

class FindAllDock : public QDockWidget {
  Q_OBJECT

 public:
  FindAllDock(const QString& title, QWidget* parent);

 signals:
  // The user closed the dock (its close button).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace mz
