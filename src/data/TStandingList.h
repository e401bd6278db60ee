// A list that stays open while the program runs (the core types, the core
// variants, the materials): its rows are read once on Open, a client-side
// filter narrows them, and one row is current.  Windows bind to it as a Qt
// table model and follow CurrentRowChanged.
#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <optional>

#include "FilterExpression.h"
#include "TDataSet.h"

namespace gb::data {

class TStandingList : public QAbstractTableModel {
  Q_OBJECT

 public:
  TStandingList(const QString& name, const QString& sql, QObject* parent = nullptr);
  // A list of two parts: the rows of `sql`, then those of `tailSql` (with
  // the same columns), each in its own order.  The tail is what the user
  // changes (their own cores after the catalogue's): RefreshTail reads it
  // alone again.
  TStandingList(const QString& name, const QString& sql, const QString& tailSql, QObject* parent = nullptr);

  const QString& Name() const { return name_; }

  // Runs the list's SQL on `db` and makes the first row (after the filter)
  // current.  Throws DataError with the storage layer's message
  // (CatalogueReadError for a damaged or locked file); the list is then closed.
  void Open(const QSqlDatabase& db);
  // Compiles the list's SQL on `db` without reading a row: a table or
  // column the catalogue lacks throws DataError as Open would.  The list
  // stays as it is.
  void Check(const QSqlDatabase& db) const;
  void Close();
  bool IsOpen() const { return open_; }
  // Reads the rows again (same SQL, same filter) and makes the first row current.
  void Refresh();
  // Like Refresh, but reads only the tail again and keeps the rows before
  // it as they were read; a list without a tail, or not open, is read whole.
  // A tail that cannot be read throws as Open does, but the list stays as it was.
  void RefreshTail();

  // The filter text; it takes effect while Filtered() is true.  Changing
  // either re-filters the rows and makes the first row current.
  // An invalid filter text throws DataError and leaves the list as it was.
  void SetFilter(const QString& text);
  const QString& Filter() const { return filterText_; }
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }
  // Filtering off, the new text, filtering on again (off for an empty text).
  void ApplyFilter(const QString& text);

  // Rows that pass the filter.
  int RecordCount() const { return static_cast<int>(visible_.size()); }
  bool IsEmpty() const { return visible_.empty(); }
  const QStringList& FieldNames() const { return data_.FieldNames(); }
  // Whether a field is a yes/no column (its text reads "True" or "False").
  bool IsBooleanField(const QString& field) const { return data_.IsBooleanField(data_.FieldIndexOrThrow(field)); }

  // The current row: -1 when the list is closed or nothing passes the filter.
  int CurrentIndex() const { return current_; }
  void SetCurrentIndex(int index);
  void First() { SetCurrentIndex(visible_.empty() ? -1 : 0); }

  // Moves to the first visible row whose `field` equals `value` (numbers
  // compare as numbers, text exactly).  Returns false and stays put when none does.
  bool Locate(const QString& field, const QVariant& value);

  // Values of the current row; NULL / empty text when there is no current row.
  // A field the list does not select throws DataError.
  QVariant FieldByName(const QString& field) const;
  QString AsText(const QString& field) const;
  double AsNumber(const QString& field) const;

  // Values of a visible row.
  QVariant ValueAt(int index, const QString& field) const;
  QString TextAt(int index, const QString& field) const;

  // Qt model over the visible rows (display role: the values' text).
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // The current row changed (also on open, refresh and every re-filter).
  void CurrentRowChanged();

 private:
  void Rebuild();
  int SourceRow(int index) const { return visible_[static_cast<std::size_t>(index)]; }

  QString name_;
  QString sql_;
  QString tailSql_;
  int tailStart_ = 0;  // the first row of the tail in data_
  QSqlDatabase db_;
  bool open_ = false;
  TDataSet data_;
  QString filterText_;
  bool filtered_ = false;
  std::optional<FilterExpression> filter_;
  std::vector<int> visible_;
  int current_ = -1;
};

}  // namespace gb::data
