#include "app/find/find_all_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/find/find_all_model.h"
#include "app/find/find_texts.h"
#include "app/shell/qt_text.h"

namespace mz {
namespace {

constexpr int kHitIndent = 14;  // hit rows stand in from their heading
constexpr int kMargin = 4;

// Paints a heading row in bold, its count at the right, and a hit row as the text before, the hit
// in bold and the text after, shortened at its ends so that the hit stays in sight. Text only:
// nothing of the novel is read as markup.
class HitRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.text.clear();
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    painter->save();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont bold = option.font;
    bold.setBold(true);
    const QStringList parts = index.data(FindAllModel::kPartsRole).toStringList();
    QRect area = option.rect.adjusted(kMargin, 0, -kMargin, 0);
    if (parts.size() == 2) {
      // A heading: its count at the right, the chapter shortened before it.
      const QFontMetrics metrics(bold);
      painter->setFont(bold);
      const int countWidth = std::min(area.width(), metrics.horizontalAdvance(parts[1]));
      painter->drawText(area, Qt::AlignVCenter | Qt::AlignRight, parts[1]);
      painter->drawText(area.adjusted(0, 0, -countWidth, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        metrics.elidedText(parts[0], Qt::ElideRight, area.width() - countWidth));
      painter->restore();
      return;
    }
    if (parts.size() != 3) {
      painter->restore();
      return;
    }
    area.setLeft(area.left() + kHitIndent);
    const QFontMetrics plain(option.font);
    const QFontMetrics strong(bold);
    const int width = area.width();
    QString hit = strong.elidedText(parts[1], Qt::ElideRight, width);
    const int hitWidth = strong.horizontalAdvance(hit);
    const int room = std::max(0, width - hitWidth);
    QString before = parts[0];
    QString after = parts[2];
    const int beforeWidth = plain.horizontalAdvance(before);
    const int afterWidth = plain.horizontalAdvance(after);
    if (beforeWidth + afterWidth > room) {
      // The text before gets what the text after leaves, and at least two fifths of the room.
      const int beforeRoom = std::min(beforeWidth, std::max(room - afterWidth, room * 2 / 5));
      before = plain.elidedText(before, Qt::ElideLeft, beforeRoom);
      after = plain.elidedText(after, Qt::ElideRight, room - plain.horizontalAdvance(before));
    }
    int x = area.left();
    const auto draw = [&](const QString& text, const QFont& font) {
      painter->setFont(font);
      const int advance = QFontMetrics(font).horizontalAdvance(text);
      painter->drawText(QRect(x, area.top(), advance + 1, area.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, text);
      x += advance;
    };
    draw(before, option.font);
    draw(hit, bold);
    draw(after, option.font);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return {base.width(), std::max(base.height(), QFontMetrics(option.font).height() + 4)};
  }
};

}  // namespace

FindAllList::FindAllList(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("列表_查找结果"));
  // One row height for every row: the view never measures the rows it does not show.
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setBatchSize(4096);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setItemDelegate(new HitRowDelegate(this));
}

void FindAllList::keyboardSearch(const QString& /*search*/) {}

void FindAllList::mousePressEvent(QMouseEvent* event) {
  const QModelIndex before = currentIndex();
  QListView::mousePressEvent(event);
  pressedOnCurrent_ = before.isValid() && currentIndex() == before;
}

QModelIndex FindAllList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex moved = QListView::moveCursor(cursorAction, modifiers);
  if (!moved.isValid() || (moved.flags() & Qt::ItemIsSelectable)) return moved;
  // A heading row: on to the next hit row in the direction of the move.
  const bool back = cursorAction == MoveUp || cursorAction == MovePageUp ||
                    cursorAction == MoveHome || cursorAction == MovePrevious ||
                    cursorAction == MoveLeft;
  const int step = back && moved.row() > 0 ? -1 : 1;
  for (int row = moved.row() + step; row >= 0 && row < model()->rowCount(); row += step) {
    const QModelIndex candidate = model()->index(row, 0);
    if (candidate.flags() & Qt::ItemIsSelectable) return candidate;
  }
  return currentIndex();
}

FindAllPanel::FindAllPanel(FindAllModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("FindAllPanel"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("标签_查找结果"));
  status_->setTextFormat(Qt::PlainText);
  status_->setWordWrap(true);
  stop_ = new QPushButton(U(find_texts_ui::kListStop), this);
  stop_->setObjectName(QStringLiteral("按钮_停止"));
  stop_->setEnabled(false);
  list_ = new FindAllList(this);
  list_->setModel(&model_);

  auto* top = new QHBoxLayout;
  top->addWidget(status_, 1);
  top->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addWidget(list_, 1);

  connect(stop_, &QPushButton::clicked, this, &FindAllPanel::stopPressed);
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (const auto hit = model_.HitAtRow(current.row())) emit hitChosen(*hit);
          });
  // A click on the row that was current already shows its hit again (the page may have moved on
  // meanwhile); a click that made it current has shown it.
  connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (!list_->pressedOnCurrent()) return;
    if (const auto hit = model_.HitAtRow(index.row())) emit hitChosen(*hit);
  });
}

void FindAllPanel::SetStatus(const QString& text) { status_->setText(text); }

void FindAllPanel::SetRunning(bool running) { stop_->setEnabled(running); }

void FindAllPanel::ChooseHit(std::size_t index) {
  const QModelIndex row = model_.index(model_.RowOfHit(index), 0);
  if (!row.isValid()) return;
  list_->scrollTo(row);
  if (row == list_->currentIndex()) {
    emit hitChosen(index);
    return;
  }
  list_->setCurrentIndex(row);
}

std::optional<std::size_t> FindAllPanel::currentHit() const {
  return model_.HitAtRow(list_->currentIndex().row());
}

FindAllDock::FindAllDock(const QString& title, QWidget* parent) : QDockWidget(title, parent) {
  setObjectName(title);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
}

void FindAllDock::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

}  // namespace mz
