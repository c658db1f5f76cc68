/*
 * Lays hits and headings out as one flat list by arithmetic alone: no row is stored, and a row
 * number is worked out from the group starts and hit indexes. `hits_` and `groups_` must change
 * together, between Qt's begin and end calls, or the mapping breaks. The view's requests go
 * through HitAtRow, which tells headings from hits, before data() makes any text.
 */
#include "app/find/find_all_model.h"

#include <QStringList>
#include <algorithm>

#include "app/find/find_texts.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "core/config/program_config.h"

namespace mz {

namespace texts = find_texts_ui;

// `novel` must outlive the model, and hit positions are read against its text when a row is shown,
// so clear the hits when the text changes. `conversion` is called for hit rows and must not be
// empty.
FindAllModel::FindAllModel(const LoadedNovel& novel, std::function<ConversionMode()> conversion,
                           QObject* parent)
    : QAbstractListModel(parent), novel_(novel), conversion_(std::move(conversion)) {}

void FindAllModel::Clear() {
  beginResetModel();
  hits_.clear();
  // clear() keeps the capacity; this asks for the memory of a long list to be given back.
  hits_.shrink_to_fit();
  groups_.clear();
  groups_.shrink_to_fit();
  endResetModel();
}

void FindAllModel::Append(std::span<const FoundHit> hits) {
  // beginInsertRows cannot announce zero rows.
  if (hits.empty()) return;
  const int first = rowCount();
  // Grouped in a copy, because Qt must hear the number of new rows before the model changes. With
  // 3 hits in 1 group (4 rows), 3 more hits that open 1 group add rows 4 to 7.
  std::vector<FoundGroup> groups = groups_;
  AddToGroups(groups, hits, hits_.size());
  const int added = static_cast<int>(hits.size() + (groups.size() - groups_.size()));
  beginInsertRows({}, first, first + added - 1);
  hits_.insert(hits_.end(), hits.begin(), hits.end());
  groups_ = std::move(groups);
  endInsertRows();
}

int FindAllModel::HeadingRow(std::size_t group) const {
  // Before a heading stand one heading per earlier group and all their hits: with groups starting
  // at hits 0 and 3, the second heading is row 1 + 3 = 4.
  return static_cast<int>(group + groups_[group].first);
}

std::size_t FindAllModel::GroupOfRow(int row) const {
  // The last group whose heading row is at or before `row`.
  std::size_t low = 0;
  std::size_t high = groups_.size();
  // Throughout, the heading of `low` is at or before `row` and that of `high`, if there is one,
  // after it. This needs at least one group, so callers check the row against rowCount() first.
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    if (HeadingRow(middle) <= row) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

int FindAllModel::RowOfHit(std::size_t index) const {
  if (index >= hits_.size()) return -1;
  // The group holding hit `index`: the last one that starts at or before it.
  const auto after =
      std::upper_bound(groups_.begin(), groups_.end(), index,
                       [](std::size_t i, const FoundGroup& group) { return i < group.first; });
  const auto group = static_cast<std::size_t>(after - groups_.begin()) - 1;
  // With groups starting at hits 0 and 3, hit 4 is in group 1, so its row is 4 + 1 + 1 = 6.
  // HitAtRow reverses this: 3 + (6 - 4 - 1) = 4.
  return static_cast<int>(index + group + 1);
}

std::optional<std::size_t> FindAllModel::HitAtRow(int row) const {
  // An invalid index has row -1, so the panel can pass currentIndex().row() without a check.
  if (row < 0 || row >= rowCount()) return std::nullopt;
  const std::size_t group = GroupOfRow(row);
  const int heading = HeadingRow(group);
  if (row == heading) return std::nullopt;
  return groups_[group].first + static_cast<std::size_t>(row - heading - 1);
}

int FindAllModel::rowCount(const QModelIndex& parent) const {
  // A flat list: rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(hits_.size() + groups_.size());
}

QString FindAllModel::GroupTitle(const FoundGroup& group) const {
  const PageTable& contents = novel_.contents;
  // A hit may belong to no contents item; its group then gets a fixed title.
  if (group.item < 0 || group.item >= contents.Count()) return U(texts::kListNoPage);
  QString title = FromGbk(contents.Text(group.item));
  // In volumes, the chapter's volume before it ("正文" over the chapters says nothing).
  const int parent = contents.Parent(group.item);
  if (parent >= 0 && novel_.paginationMode == ModeVolumes())
    title = FromGbk(contents.Text(parent)) + U(texts::kListPath) + title;
  return title;
}

QVariant FindAllModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::optional<std::size_t> hitIndex = HitAtRow(index.row());
  if (!hitIndex) {
    const FoundGroup& group = groups_[GroupOfRow(index.row())];
    const QString count = U(texts::kListCount).arg(group.count);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return GroupTitle(group) + count;
    // Two parts for a heading, three for a hit: HitRowDelegate tells the rows apart by that
    // number.
    if (role == kPartsRole) return QStringList{GroupTitle(group), count};
    if (role == kHitRole) return -1;
    return {};
  }
  if (role == kHitRole) return static_cast<int>(*hitIndex);
  // Views ask for many roles per row; the others leave here, before the costlier context is made.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != kPartsRole) return {};
  const FoundHit& found = hits_[*hitIndex];
  const HitContext context =
      MakeHitContext(novel_.novelText, found.position, found.length, conversion_());
  if (role == Qt::ToolTipRole) {
    // Rich text: the novel's characters escaped, only the bold mark is markup.
    return QStringLiteral("<p style='white-space:pre'>") + FromGbk(HitContextHtml(context)) +
           QStringLiteral("</p>");
  }
  const QString before = FromGbk(context.before);
  const QString match = FromGbk(context.match);
  const QString after = FromGbk(context.after);
  if (role == kPartsRole) return QStringList{before, match, after};
  return before + match + after;
}

Qt::ItemFlags FindAllModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // A heading row is not a place to go to: only hit rows can be chosen.
  return HitAtRow(index.row()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

}  // namespace mz
