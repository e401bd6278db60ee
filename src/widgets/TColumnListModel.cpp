#include "TColumnListModel.h"

#include <algorithm>

namespace gb::widgets {

namespace {
bool TopLevel(const QList<QPersistentModelIndex>& parents) {
  return parents.isEmpty() || std::any_of(parents.begin(), parents.end(), [](const auto& p) { return !p.isValid(); });
}
}  // namespace

TColumnListModel::TColumnListModel(QAbstractItemModel* table, std::function<int()> column, QObject* parent)
    : QAbstractListModel(parent), table_(table), columnOf_(std::move(column)) {
  ReadColumn();
  if (!table_) return;
  QAbstractItemModel* t = table_;
  connect(t, &QAbstractItemModel::modelAboutToBeReset, this, &TColumnListModel::BeginReset);
  connect(t, &QAbstractItemModel::modelReset, this, &TColumnListModel::EndReset);

  // A change of the table's columns may move the one shown: read it again.
  connect(t, &QAbstractItemModel::columnsAboutToBeInserted, this, [this](const QModelIndex& p) {
    if (!p.isValid()) BeginReset();
  });
  connect(t, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex& p) {
    if (!p.isValid()) EndReset();
  });
  connect(t, &QAbstractItemModel::columnsAboutToBeRemoved, this, [this](const QModelIndex& p) {
    if (!p.isValid()) BeginReset();
  });
  connect(t, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex& p) {
    if (!p.isValid()) EndReset();
  });
  connect(t, &QAbstractItemModel::columnsAboutToBeMoved, this,
          [this](const QModelIndex& from, int, int, const QModelIndex& to) {
            if (!from.isValid() || !to.isValid()) BeginReset();
          });
  connect(t, &QAbstractItemModel::columnsMoved, this, [this](const QModelIndex& from, int, int, const QModelIndex& to) {
    if (!from.isValid() || !to.isValid()) EndReset();
  });

  // Rows are this model's rows.
  connect(t, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex& p, int first, int last) {
    if (!p.isValid()) beginInsertRows(QModelIndex(), first, last);
  });
  connect(t, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& p) {
    if (!p.isValid()) endInsertRows();
  });
  connect(t, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& p, int first, int last) {
    if (!p.isValid()) beginRemoveRows(QModelIndex(), first, last);
  });
  connect(t, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& p) {
    if (!p.isValid()) endRemoveRows();
  });
  // A move into or out of the top level is an insertion or a removal here;
  // rows of a tree's branches are not this list's rows.
  connect(t, &QAbstractItemModel::rowsAboutToBeMoved, this,
          [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int row) {
            if (!from.isValid() && !to.isValid())
              beginMoveRows(QModelIndex(), first, last, QModelIndex(), row);
            else if (!from.isValid())
              beginRemoveRows(QModelIndex(), first, last);
            else if (!to.isValid())
              beginInsertRows(QModelIndex(), row, row + last - first);
          });
  connect(t, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex& from, int, int, const QModelIndex& to) {
    if (!from.isValid() && !to.isValid())
      endMoveRows();
    else if (!from.isValid())
      endRemoveRows();
    else if (!to.isValid())
      endInsertRows();
  });

  connect(t, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (topLeft.parent().isValid() || column_ < topLeft.column() || column_ > bottomRight.column()) return;
            emit dataChanged(index(topLeft.row()), index(bottomRight.row()), roles);
          });
  connect(t, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
    if (o == Qt::Vertical)
      emit headerDataChanged(o, first, last);
    else if (column_ >= first && column_ <= last)
      emit headerDataChanged(o, 0, 0);
  });
  connect(t, &QAbstractItemModel::layoutAboutToBeChanged, this, &TColumnListModel::BeginLayoutChange);
  connect(t, &QAbstractItemModel::layoutChanged, this, &TColumnListModel::EndLayoutChange);

  // A list that goes away leaves an empty list behind.
  connect(t, &QObject::destroyed, this, [this] {
    table_ = nullptr;  // half gone already: nothing may ask it any more
    column_ = -1;
    if (!resetting_) beginResetModel();
    resetting_ = false;
    endResetModel();
  });
}

int TColumnListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->rowCount();
}

QModelIndex TColumnListModel::TableIndex(int row) const {
  return table_ && column_ >= 0 ? table_->index(row, column_) : QModelIndex();
}

QVariant TColumnListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this) return {};
  return TableIndex(index.row()).data(role);
}

Qt::ItemFlags TColumnListModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return Qt::NoItemFlags;
  const QModelIndex cell = TableIndex(index.row());
  return cell.isValid() ? (table_->flags(cell) | Qt::ItemNeverHasChildren) : Qt::NoItemFlags;
}

QVariant TColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!table_) return {};
  if (orientation == Qt::Vertical) return table_->headerData(section, orientation, role);
  return section == 0 && column_ >= 0 ? table_->headerData(column_, orientation, role) : QVariant();
}

void TColumnListModel::ReadColumn() {
  const int columns = table_ ? table_->columnCount() : 0;
  column_ = columns > 0 ? std::clamp(columnOf_ ? columnOf_() : 0, 0, columns - 1) : -1;
}

void TColumnListModel::BeginReset() {
  if (resetting_) return;
  resetting_ = true;
  beginResetModel();
}

void TColumnListModel::EndReset() {
  if (!resetting_) return;
  ReadColumn();
  resetting_ = false;
  endResetModel();
}

void TColumnListModel::BeginLayoutChange(const QList<QPersistentModelIndex>& parents) {
  if (!TopLevel(parents)) return;
  emit layoutAboutToBeChanged();
  layoutFrom_ = persistentIndexList();
  layoutRows_.clear();
  for (const QModelIndex& i : layoutFrom_) layoutRows_ << QPersistentModelIndex(table_->index(i.row(), 0));
}

void TColumnListModel::EndLayoutChange(const QList<QPersistentModelIndex>& parents) {
  if (!TopLevel(parents)) return;
  ReadColumn();
  QModelIndexList to;
  for (const QPersistentModelIndex& row : layoutRows_) to << (row.isValid() ? index(row.row()) : QModelIndex());
  changePersistentIndexList(layoutFrom_, to);
  layoutFrom_.clear();
  layoutRows_.clear();
  emit layoutChanged();
}

}  // namespace gb::widgets
