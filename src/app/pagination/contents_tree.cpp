/*
 * Turns a PageTable into tree nodes and reports the user's choice of one. Fill builds the nodes
 * and records them in nodes_ by contents index; each node carries the same index in its UserRole
 * data, so lookups work both ways: SelectedIndex goes from node to index, while Select, Expand and
 * MarkRead go from index to node. The tree owns the nodes and nodes_ only points at them, so both
 * must be cleared together.
 */
#include "app/pagination/contents_tree.h"

#include <QIcon>
#include <array>

#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "core/pagination/page_table.h"

namespace mz {
ContentsTree::ContentsTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("树型框1"));
  setHeaderHidden(true);
  setIconSize(QSize(16, 15));
  setUniformRowHeights(true);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!selectedItems().isEmpty()) emit itemChosen();
  });
}

void ContentsTree::Fill(const PageTable& contents) {
  {
    // Clearing and refilling can change the selection, which must not reach listeners. The blocker
    // silences every signal of this tree, so its scope has to end before contentsFilled is
    // emitted.
    const QSignalBlocker blocker(this);
    setUpdatesEnabled(false);
    clear();
    nodes_.clear();
    nodes_.reserve(static_cast<std::size_t>(contents.Count()));
    QList<QTreeWidgetItem*> topLevel;
    // One icon object per picture, shared by the nodes (a novel has thousands).
    std::array<QIcon, icons::kTreeIcons> pictures;
    for (std::size_t n = 0; n < pictures.size(); ++n)
      pictures[n] = icons::TreeIcon(static_cast<int>(n));
    int index = 0;
    for (const ContentsItem& item : contents.Items()) {
      auto* node = new QTreeWidgetItem(QStringList{FromGbk(item.text)});
      node->setData(0, Qt::UserRole, index);
      if (item.icon >= 0 && item.icon < static_cast<int>(pictures.size())) {
        node->setIcon(0, pictures[static_cast<std::size_t>(item.icon)]);
      }
      // A parent counts only if its node already exists. At index 5, parent 2 hangs the node under
      // nodes_[2], while parent -1, 5 or 8 makes it a top-level node.
      if (item.parent >= 0 && item.parent < index) {
        nodes_[static_cast<std::size_t>(item.parent)]->addChild(node);
      } else {
        topLevel.push_back(node);
      }
      nodes_.push_back(node);
      ++index;
    }
    addTopLevelItems(topLevel);
    setUpdatesEnabled(true);
    scrollToTop();
  }
  emit contentsFilled(contents);
}

void ContentsTree::Empty() {
  clear();
  nodes_.clear();
}

int ContentsTree::SelectedIndex() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void ContentsTree::Select(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  const QSignalBlocker blocker(this);
  QTreeWidgetItem* node = nodes_[static_cast<std::size_t>(index)];
  setCurrentItem(node);
  // Scrolling to the node also expands its collapsed ancestors.
  scrollToItem(node);
}

void ContentsTree::Expand(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  nodes_[static_cast<std::size_t>(index)]->setExpanded(true);
}

void ContentsTree::ExpandSections() {
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setExpanded(true);
}

void ContentsTree::MarkRead(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  QIcon icon = icons::TreeIcon(kIconRead);
  // The second picture is used only while the row is selected, so one icon serves both states
  // without being set again when the selection moves.
  icon.addPixmap(icons::TreeIcon(kIconSelected).pixmap(16, 15), QIcon::Selected);
  nodes_[static_cast<std::size_t>(index)]->setIcon(0, icon);
}

void ContentsTree::SetColors(int textColor, int backColor) {
  QPalette pal = palette();
  pal.setColor(QPalette::Text, FromColorNumber(textColor));
  pal.setColor(QPalette::Base, FromColorNumber(backColor));
  setPalette(pal);
}

void ContentsTree::SetFontSize(int points) {
  QFont treeFont = font();
  if (points > 0) treeFont.setPointSize(points);
  setFont(treeFont);
}

}  // namespace mz
