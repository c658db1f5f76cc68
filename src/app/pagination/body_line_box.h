#pragma once
// BodyLineBox: the row "正文起始行" of both pagination dialogs — where the body of the novel
// begins (a contents list or a preface before it is not searched for headings; NovelConfig
// "正文起始行"). It shows the line number in an edit box that takes digits only, and beside it the
// text of that line in the novel ("（没有这一行）" past the end); an empty box is no body line
// (the search begins at the top).
//
//   auto* row = new BodyLineBox(group);
//   row->SetNovelText(novelText);          // the text must outlive the row, unchanged
//   row->SetLine(form.bodyLine());         // after every change of the form
//   connect(row, &BodyLineBox::lineEdited, ...);

#include <QWidget>
#include <string_view>

class QLabel;
class QLineEdit;

namespace mz {

class BodyLineBox : public QWidget {
  Q_OBJECT

 public:
  explicit BodyLineBox(QWidget* parent);

  // The novel whose lines are shown (GBK); without one only the number shows.
  void SetNovelText(std::string_view novelText);
  // Shows line `line` (0 or 1: none, the box empty). No signal.
  void SetLine(int line);
  // The line the box shows; 0 when it is empty.
  [[nodiscard]] int line() const;

 signals:
  // The user typed into the box: the line it now gives (0 when empty).
  void lineEdited(int line);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowLineText();

  std::string_view text_;
  QLabel* caption_;   // 标签_正文起始行
  QLineEdit* edit_;   // 编辑框_正文起始行
  QLabel* lineText_;  // 标签_正文起始行内容
};

}  // namespace mz
