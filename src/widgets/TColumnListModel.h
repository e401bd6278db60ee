// One column of a table model as a list: what a drop-down shows of a
// catalogue list.  Row i here is row i of the table, so code that needs the
// other fields of a row reads them from the table itself; everything that
// looks at this model (the drop-down, its popup, the completer, and an
// accessibility client walking the popup) sees one item per row, not one
// per field.  The column is asked again whenever the table is reset or its
// columns change, since a re-read list may move its columns.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPersistentModelIndex>
#include <functional>

namespace gb::widgets {

class TColumnListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  TColumnListModel(QAbstractItemModel* table, std::function<int()> column, QObject* parent = nullptr);

  QAbstractItemModel* Table() const { return table_; }
  // The table's column shown (-1 without a table or when it has no columns).
  int TableColumn() const { return column_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QModelIndex TableIndex(int row) const;
  void ReadColumn();
  void BeginReset();
  void EndReset();
  void BeginLayoutChange(const QList<QPersistentModelIndex>& parents);
  void EndLayoutChange(const QList<QPersistentModelIndex>& parents);

  QAbstractItemModel* table_ = nullptr;  // cleared when the table goes away
  std::function<int()> columnOf_;
  int column_ = -1;
  bool resetting_ = false;
  // Across a layout change of the table: this model's persistent indexes and
  // the table rows they stood on.
  QModelIndexList layoutFrom_;
  QList<QPersistentModelIndex> layoutRows_;
};

}  // namespace gb::widgets
