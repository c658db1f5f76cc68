#pragma once
// ContentsTree `树型框1`: the contents of the open novel as a tree, one node per contents item
// (PageTable), found by the item's index. The tree shows; the items themselves live in the open
// novel's PageTable.
//
// A change of the selection to an item (a click, the keyboard) emits itemChosen; the program's own
// Select does not. The selection counts, not the current item: focus entering a tree without a
// current item makes the first item current without selecting it, and that must not replace the
// page on display.

#include <QTreeWidget>
#include <vector>

namespace mz {

class PageTable;

class ContentsTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit ContentsTree(QWidget* parent);

  // The nodes of `contents`, in index order, each under its parent item, with its icon; the
  // previous nodes go, and the tree shows its top. Then contentsFilled (itemChosen is not emitted).
  void Fill(const PageTable& contents);
  // No nodes at all.
  void Empty();
  // The index of the selected item; -1 when no item is selected (a current item that is not
  // selected does not count).
  [[nodiscard]] int SelectedIndex() const;
  // Makes item `index` current and selected without emitting itemChosen, its section opened and
  // the tree scrolled to show it; nothing for an index without a node.
  void Select(int index);
  // Opens the node of item `index` (its children show).
  void Expand(int index);
  // Opens every top-level node.
  void ExpandSections();
  // The node of item `index` shows as read (the selected one as the pencil).
  void MarkRead(int index);
  // Text and background colours as 0x00BBGGRR numbers.
  void SetColors(int textColor, int backColor);
  // The font size in points; 0 or less keeps the size.
  void SetFontSize(int points);

 signals:
  void itemChosen();
  // Fill has put `contents`, those of a pagination, on show (valid during the call only).
  void contentsFilled(const mz::PageTable& contents);

 private:
  std::vector<QTreeWidgetItem*> nodes_;  // by contents index
};

}  // namespace mz
