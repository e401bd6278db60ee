#include "AdviserModel.h"

#include <QBrush>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QApplication>
#include <cmath>
#include <limits>

#include "calc/InputRange.h"
#include "data/NaturalOrder.h"
#include "magnetics/Numeric.h"

namespace gb::advwin {

using gb::calc::TAdviserMode;
using gb::calc::TInductorDesign;
using gb::calc::TTransformerDesign;

namespace {

struct TColumnInfo {
  const char* header;   // UTF-8
  const char* tip;      // UTF-8
  int decimals;         // -2: text; -1: general form; else as the page rounds
};

const TColumnInfo kInductorColumns[kIndColumnCount] = {
    {"#", "Rank: smallest Ve first, then the lowest total loss", -1},
    {"Core", "Core type", -2},
    {"Grade", "Ferrite grade", -2},
    {"s [mm]", "Air gap as \"DC-BIAS\" shows it (100 °C)", 2},
    {"N", "Turns", 0},
    {"Al [nH]", "AL value of the gapped core", 0},
    {"µe", "Effective permeability", 0},
    {"Wire d [mm] (AWG)", "The thickest wire whose N turns fit the winding window at fCu", -2},
    {"fCu", "Copper fill reached: N·π·d²/(4·An)", 3},
    {"Bpk [mT]", "Peak flux density Bdc + B̂ac, below Bs at 100 °C", 1},
    {"Pcore [W]", "Core loss from the loss table at Ta + ΔT, scaled for the triangular ripple", 3},
    {"Pcore iGSE [W]", "The iGSE estimate of the same core loss", 3},
    {"Pcu [W]", "Copper loss Idc²·Rdc + (ΔI/(2√3))²·Rac", 3},
    {"Ptotal [W]", "Pcu + Pcore", 3},
    {"ΔT [K]", "Temperature rise Rth·Ptotal", 1},
    {"Ve [mm³]", "Effective core volume", -1},
    {"Pareto", "No other design has both a smaller Ve and a lower total loss", -2},
};

const TColumnInfo kTransformerColumns[kTrColumnCount] = {
    {"#", "Rank: smallest Ve first, then the largest Ptrans margin", -1},
    {"Core", "Core type", -2},
    {"Grade", "Ferrite grade", -2},
    {"Ptrans [W]", "Transferable power as \"Ptrans\" shows it", 1},
    {"Margin", "Ptrans / P", 2},
    {"ΔB [mT]", "Flux density sweep", 2},
    {"J [A/mm²]", "Current density", 1},
    {"Ve [mm³]", "Effective core volume", -1},
    {"Rth [K/W]", "Thermal resistance of the core type", -1},
    {"Pareto", "No other design has both a smaller Ve and a larger margin", -2},
};

const TColumnInfo& Info(TAdviserMode mode, int column) {
  return mode == TAdviserMode::kInductor ? kInductorColumns[column] : kTransformerColumns[column];
}

const double kNone = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TAdviserModel::TAdviserModel(QObject* parent) : QAbstractTableModel(parent) {}

void TAdviserModel::SetCatalogue(std::shared_ptr<const gb::calc::TAdviserCatalogue> catalogue) {
  catalogue_ = std::move(catalogue);
}

void TAdviserModel::Clear(TAdviserMode mode) {
  beginResetModel();
  mode_ = mode;
  inductors_.clear();
  transformers_.clear();
  best_.clear();
  bestOfFamily_.clear();
  ranked_ = false;
  endResetModel();
}

void TAdviserModel::AddInductors(const std::vector<TInductorDesign>& designs) {
  if (designs.empty() || mode_ != TAdviserMode::kInductor) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + int(designs.size()) - 1);
  inductors_.insert(inductors_.end(), designs.begin(), designs.end());
  best_.resize(inductors_.size(), false);
  endInsertRows();
  UpdateBest(first, rowCount() - 1);
}

void TAdviserModel::AddTransformers(const std::vector<TTransformerDesign>& designs) {
  if (designs.empty() || mode_ != TAdviserMode::kTransformer) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + int(designs.size()) - 1);
  transformers_.insert(transformers_.end(), designs.begin(), designs.end());
  best_.resize(transformers_.size(), false);
  endInsertRows();
  UpdateBest(first, rowCount() - 1);
}

void TAdviserModel::SetResult(const gb::calc::TAdviserResults& results) {
  beginResetModel();
  mode_ = results.mode;
  inductors_ = results.inductors;
  transformers_ = results.transformers;
  ranked_ = true;
  best_.assign(std::size_t(mode_ == TAdviserMode::kInductor ? inductors_.size() : transformers_.size()), false);
  bestOfFamily_.clear();
  endResetModel();
  UpdateBest(0, rowCount() - 1);
}

QString TAdviserModel::Family(int row) const {
  const int core = Core(row);
  if (catalogue_ && core >= 0 && core < int(catalogue_->cores.size())) return catalogue_->cores[std::size_t(core)].family;
  const auto* i = Inductor(row);
  const auto* t = Transformer(row);
  const QString name = i ? i->kerntyp : t ? t->kerntyp : QString();
  const qsizetype blank = name.indexOf(QLatin1Char(' '));
  return blank > 0 ? name.left(blank) : name;
}

void TAdviserModel::UpdateBest(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const QString family = Family(row);
    auto it = bestOfFamily_.find(family);
    if (it == bestOfFamily_.end()) {
      bestOfFamily_.emplace(family, row);
      best_[std::size_t(row)] = true;
    } else if (RanksBefore(row, it->second)) {
      best_[std::size_t(it->second)] = false;
      it->second = row;
      best_[std::size_t(row)] = true;
    }
  }
}

int TAdviserModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return int(mode_ == TAdviserMode::kInductor ? inductors_.size() : transformers_.size());
}

int TAdviserModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return mode_ == TAdviserMode::kInductor ? int(kIndColumnCount) : int(kTrColumnCount);
}

const TInductorDesign* TAdviserModel::Inductor(int row) const {
  if (mode_ != TAdviserMode::kInductor || row < 0 || row >= int(inductors_.size())) return nullptr;
  return &inductors_[std::size_t(row)];
}

const TTransformerDesign* TAdviserModel::Transformer(int row) const {
  if (mode_ != TAdviserMode::kTransformer || row < 0 || row >= int(transformers_.size())) return nullptr;
  return &transformers_[std::size_t(row)];
}

double TAdviserModel::Ve(int row) const {
  if (const auto* i = Inductor(row)) return i->ve;
  if (const auto* t = Transformer(row)) return t->ve;
  return kNone;
}

std::optional<double> TAdviserModel::ChartValue(int row) const {
  if (const auto* i = Inductor(row)) return i->pTotal;
  if (const auto* t = Transformer(row)) return t->margin;
  return std::nullopt;
}

bool TAdviserModel::Pareto(int row) const {
  if (const auto* i = Inductor(row)) return ranked_ && i->pareto;
  if (const auto* t = Transformer(row)) return ranked_ && t->pareto;
  return false;
}

int TAdviserModel::Core(int row) const {
  if (const auto* i = Inductor(row)) return i->core;
  if (const auto* t = Transformer(row)) return t->core;
  return -1;
}

int TAdviserModel::Grade(int row) const {
  if (const auto* i = Inductor(row)) return i->grade;
  if (const auto* t = Transformer(row)) return t->grade;
  return -1;
}

int TAdviserModel::RowOf(int core, int grade) const {
  for (int row = 0; row < rowCount(); ++row)
    if (Core(row) == core && Grade(row) == grade) return row;
  return -1;
}

bool TAdviserModel::RanksBefore(int a, int b) const {
  if (Ve(a) != Ve(b)) return Ve(a) < Ve(b);
  if (mode_ == TAdviserMode::kInductor) {
    const double inf = std::numeric_limits<double>::infinity();
    const double la = Inductor(a)->pTotal.value_or(inf), lb = Inductor(b)->pTotal.value_or(inf);
    if (la != lb) return la < lb;
  } else {
    const double ma = Transformer(a)->margin, mb = Transformer(b)->margin;
    if (ma != mb) return ma > mb;
  }
  if (Core(a) != Core(b)) return Core(a) < Core(b);
  return Grade(a) < Grade(b);
}

bool TAdviserModel::IsNumberColumn(int column) const {
  return column >= 0 && column < columnCount() && Info(mode_, column).decimals >= -1;
}

int TAdviserModel::Decimals(int column) const {
  return column >= 0 && column < columnCount() ? std::max(-1, Info(mode_, column).decimals) : -1;
}

QVariant TAdviserModel::SortValue(int row, int column) const {
  const auto number = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); };
  if (const auto* d = Inductor(row)) {
    switch (column) {
      case kIndRank: return ranked_ ? QVariant(double(row + 1)) : QVariant();
      case kIndCore: return d->kerntyp;
      case kIndGrade: return d->gradeName;
      case kIndS: return d->s;
      case kIndN: return d->n;
      case kIndAl: return d->al;
      case kIndMue: return d->mue;
      case kIndWire: return d->d;
      case kIndFcu: return d->fCu;
      case kIndBpk: return d->bpk;
      case kIndPcore: return number(d->pCore);
      case kIndPcoreIgse: return number(d->pCoreIgse);
      case kIndPcu: return d->pCu;
      case kIndPtotal: return number(d->pTotal);
      case kIndDt: return number(d->dT);
      case kIndVe: return d->ve;
      case kIndPareto: return ranked_ ? QVariant(d->pareto ? 1.0 : 0.0) : QVariant();
      default: return {};
    }
  }
  if (const auto* d = Transformer(row)) {
    switch (column) {
      case kTrRank: return ranked_ ? QVariant(double(row + 1)) : QVariant();
      case kTrCore: return d->kerntyp;
      case kTrGrade: return d->gradeName;
      case kTrPtrans: return d->ptrans;
      case kTrMargin: return d->margin;
      case kTrDb: return d->dB;
      case kTrJ: return d->J;
      case kTrVe: return d->ve;
      case kTrRth: return d->rth;
      case kTrPareto: return ranked_ ? QVariant(d->pareto ? 1.0 : 0.0) : QVariant();
      default: return {};
    }
  }
  return {};
}

QString TAdviserModel::Text(int row, int column) const {
  if (mode_ == TAdviserMode::kInductor && column == kIndWire) return Inductor(row)->wire;
  if ((mode_ == TAdviserMode::kInductor && column == kIndPareto) ||
      (mode_ == TAdviserMode::kTransformer && column == kTrPareto))
    return Pareto(row) ? QStringLiteral("yes") : QString();
  const QVariant v = SortValue(row, column);
  if (!IsNumberColumn(column)) return v.toString();
  if (!v.isValid()) {
    // Only a loss (and what follows from it) can lack a value; a rank comes with the result.
    const bool loss = mode_ == TAdviserMode::kInductor &&
                      (column == kIndPcore || column == kIndPcoreIgse || column == kIndPtotal || column == kIndDt);
    return loss ? kUnknownText : QString();
  }
  const double value = v.toDouble();
  const int decimals = Decimals(column);
  const QLocale locale;
  if (decimals < 0) return locale.toString(value, 'g', 15);
  const int shown = gb::calc::DecimalsShown(value, decimals);
  return locale.toString(gb::calc::RoundShown(value, decimals), 'f', shown);
}

QVariant TAdviserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const int row = index.row(), column = index.column();
  switch (role) {
    case Qt::DisplayRole: return Text(row, column);
    case kSortRole: return SortValue(row, column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(IsNumberColumn(column) ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                        : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
      const bool unknown = IsNumberColumn(column) && !SortValue(row, column).isValid() && Text(row, column) == kUnknownText;
      if (!unknown) return {};
      if (role == Qt::FontRole) {
        QFont italic;
        italic.setItalic(true);
        return italic;
      }
      if (role == Qt::ForegroundRole) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return QStringLiteral("The loss tables of this grade hold no value at this f, B̂ac and core temperature "
                            "Ta + ΔT: the core loss is unknown, not 0.");
    }
    default: return {};
  }
}

QVariant TAdviserModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromUtf8(Info(mode_, section).header);
  if (role == Qt::ToolTipRole) return QString::fromUtf8(Info(mode_, section).tip);
  return {};
}

// ---- proxy ----------------------------------------------------------------

TAdviserProxy::TAdviserProxy(TAdviserModel* model, QObject* parent) : QSortFilterProxyModel(parent), model_(model) {
  setSourceModel(model);
  setSortRole(TAdviserModel::kSortRole);
  setDynamicSortFilter(true);
}

void TAdviserProxy::SetBestPerFamily(bool on) {
  if (on == bestPerFamily_) return;
  bestPerFamily_ = on;
  invalidateRowsFilter();
}

void TAdviserProxy::BestChanged() {
  if (bestPerFamily_) invalidateRowsFilter();
}

bool TAdviserProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return !bestPerFamily_ || model_->BestOfFamily(sourceRow);
}

bool TAdviserProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QVariant a = left.data(TAdviserModel::kSortRole), b = right.data(TAdviserModel::kSortRole);
  // Rows equal in the column stay in rank order whichever way the column sorts.
  const bool ascending = sortOrder() == Qt::AscendingOrder;
  const auto tie = [&] {
    const bool before = model_->RanksBefore(left.row(), right.row());
    return ascending ? before : !before && left.row() != right.row();
  };
  // A figure without a value goes last whichever way the column sorts.
  if (!a.isValid() || !b.isValid()) {
    if (a.isValid() != b.isValid()) return ascending ? a.isValid() : !a.isValid();
    return tie();
  }
  if (model_->IsNumberColumn(left.column())) {
    const double x = a.toDouble(), y = b.toDouble();
    if (x != y) return x < y;
    return tie();
  }
  const int order = gb::data::NaturalCompare(a.toString(), b.toString());
  if (order != 0) return order < 0;
  return tie();
}

}  // namespace gb::advwin
