// The designs of the design adviser as a table: one row per design, the
// columns of the requirement's mode, the figures rounded as the pages show
// them.  Rows come in while the sweep runs (unranked) and are replaced by
// the ranked result at its end.  A proxy sorts by any column (numbers as
// numbers, a figure without a value last in either direction, ties in rank
// order) and can show only the best design of each core family.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "calc/Adviser.h"

namespace gb::advwin {

// Inductor columns.
enum TInductorColumn {
  kIndRank,
  kIndCore,
  kIndGrade,
  kIndS,
  kIndN,
  kIndAl,
  kIndMue,
  kIndWire,
  kIndFcu,
  kIndBpk,
  kIndPcore,
  kIndPcoreIgse,
  kIndPcu,
  kIndPtotal,
  kIndDt,
  kIndVe,
  kIndPareto,
  kIndColumnCount
};
// Transformer columns.
enum TTransformerColumn {
  kTrRank,
  kTrCore,
  kTrGrade,
  kTrPtrans,
  kTrMargin,
  kTrDb,
  kTrJ,
  kTrVe,
  kTrRth,
  kTrPareto,
  kTrColumnCount
};

// The text a figure without a value shows ("loss unknown" is never a 0).
inline const QString kUnknownText = QStringLiteral("unknown");

class TAdviserModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The value a column sorts by: a double for figures, a text for names;
  // invalid where the figure has no value (an unknown loss, no rank yet).
  static constexpr int kSortRole = Qt::UserRole;

  explicit TAdviserModel(QObject* parent = nullptr);

  // The catalogue the designs index into (for the core families).
  void SetCatalogue(std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue);

  // No rows, the columns of `mode`.
  void Clear(gb::calc::TAdviserMode mode);
  gb::calc::TAdviserMode Mode() const { return mode_; }
  // Designs of one core type as the sweep reports them.
  void AddInductors(const std::vector<gb::calc::TInductorDesign>& designs);
  void AddTransformers(const std::vector<gb::calc::TTransformerDesign>& designs);
  // The ranked result (rank = position + 1, Pareto flags) in place of the rows so far.
  void SetResult(const gb::calc::TAdviserResults& results);
  bool Ranked() const { return ranked_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The rank order of two rows: smallest Ve, then the lowest total loss
  // (unknown last) or the largest margin, then the catalogue's order.
  bool RanksBefore(int a, int b) const;
  // Whether the row is the first of its core family in rank order.
  bool BestOfFamily(int row) const { return row >= 0 && row < int(best_.size()) && best_[std::size_t(row)]; }
  // The row of a core × grade, or -1.
  int RowOf(int core, int grade) const;

  // Per row: the designs, the chart's point (Ve and total loss or margin;
  // nothing where the loss is unknown) and the Pareto flag.
  const gb::calc::TInductorDesign* Inductor(int row) const;
  const gb::calc::TTransformerDesign* Transformer(int row) const;
  double Ve(int row) const;
  std::optional<double> ChartValue(int row) const;
  bool Pareto(int row) const;
  int Core(int row) const;
  int Grade(int row) const;

  // Whether a column is a figure (sorted as a number, right-aligned).
  bool IsNumberColumn(int column) const;
  // The decimals a figure column shows; -1 for the general form.
  int Decimals(int column) const;

 private:
  QString Family(int row) const;
  void UpdateBest(int first, int last);
  QVariant SortValue(int row, int column) const;
  QString Text(int row, int column) const;

  std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue_;
  gb::calc::TAdviserMode mode_ = gb::calc::TAdviserMode::kInductor;
  std::vector<gb::calc::TInductorDesign> inductors_;
  std::vector<gb::calc::TTransformerDesign> transformers_;
  bool ranked_ = false;
  std::vector<bool> best_;
  std::map<QString, int> bestOfFamily_;
};

class TAdviserProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TAdviserProxy(TAdviserModel* model, QObject* parent = nullptr);

  // Only the best design of each core family.
  void SetBestPerFamily(bool on);
  bool BestPerFamily() const { return bestPerFamily_; }
  // The best rows may have changed (new rows, a new result).
  void BestChanged();

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  TAdviserModel* model_;
  bool bestPerFamily_ = false;
};

}  // namespace gb::advwin
