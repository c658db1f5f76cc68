#pragma once
// FindAllModel: the rows of the list of every hit ("查找全部"), one list: a heading row for each
// run of hits that one contents item's page holds (its title, "volume / chapter" in volumes, and
// its number of hits), followed by a row for each of those hits. Positions decide the groups
// (FoundHit::item), never titles, so chapters with equal titles are groups of their own.
//
// It keeps the hits only (a million take 12 MB) and makes the text of a row when the view asks
// for it (MakeHitContext), so that a list of any length fills and scrolls at once. The hits come
// in novel order, in batches (Append), and every batch adds rows at the end.

#include <QAbstractListModel>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/display/conversion.h"
#include "core/find/find_all.h"

namespace mz {

struct LoadedNovel;

class FindAllModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    // The parts of a row (QStringList): of a hit's the text before, the hit and the text after; of
    // a heading the chapter and its count ("（3 处）").
    kPartsRole = Qt::UserRole + 1,
    // The hit's index in the list (int), -1 for a heading row.
    kHitRole,
  };

  // `novel`: the novel the hits are in (read when a row is shown); `conversion`: how the page is
  // converted now, for the text of the rows.
  FindAllModel(const LoadedNovel& novel, std::function<ConversionMode()> conversion,
               QObject* parent);

  void Clear();
  void Append(std::span<const FoundHit> hits);

  [[nodiscard]] std::size_t hitCount() const { return hits_.size(); }
  [[nodiscard]] const FoundHit& hit(std::size_t index) const { return hits_.at(index); }
  [[nodiscard]] int RowOfHit(std::size_t index) const;
  [[nodiscard]] std::optional<std::size_t> HitAtRow(int row) const;

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  [[nodiscard]] int HeadingRow(std::size_t group) const;
  [[nodiscard]] std::size_t GroupOfRow(int row) const;
  [[nodiscard]] QString GroupTitle(const FoundGroup& group) const;

  const LoadedNovel& novel_;
  std::function<ConversionMode()> conversion_;
  std::vector<FoundHit> hits_;
  std::vector<FoundGroup> groups_;
};

}  // namespace mz
