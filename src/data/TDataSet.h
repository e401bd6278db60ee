// The rows a catalogue query returned, read once and held in memory.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class QSqlQuery;

namespace gb::data {

class TDataSet {
 public:
  TDataSet() = default;
  // Reads every row of an executed query, to its end, so that the statement
  // holds no lock afterwards.  A row that cannot be read throws (see
  // ThrowStorageError).
  static TDataSet FromQuery(QSqlQuery& query);

  const QStringList& FieldNames() const { return fieldNames_; }
  int FieldCount() const { return static_cast<int>(fieldNames_.size()); }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }

  // Index of a field, letter case ignored; -1 when there is none.
  int FieldIndex(const QString& name) const;
  // Like FieldIndex, but a missing field throws DataError.
  int FieldIndexOrThrow(const QString& name) const;

  const std::vector<QVariant>& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  QVariant Value(int row, int field) const { return Row(row)[static_cast<std::size_t>(field)]; }
  QVariant Value(int row, const QString& field) const { return Value(row, FieldIndexOrThrow(field)); }

  // A value as the windows read it: empty for NULL, "True"/"False" for a
  // boolean column, numbers in the shortest general form with ".".
  QString Text(int row, int field) const;
  QString Text(int row, const QString& field) const { return Text(row, FieldIndexOrThrow(field)); }
  // The value read as a number (dVal of its text): NULL and text read as 0.
  double Number(int row, const QString& field) const;
  double Number(int row, int field) const;

  bool IsBooleanField(int field) const { return booleanFields_[static_cast<std::size_t>(field)]; }

  // Drops the rows from `first` on and appends those of `rows`, which has
  // the same fields (else DataError, and nothing changes).
  void ReplaceRowsFrom(int first, TDataSet&& rows);

 private:
  QStringList fieldNames_;
  std::vector<bool> booleanFields_;
  std::vector<std::vector<QVariant>> rows_;
};

// The text form of one stored value (see TDataSet::Text).
QString ValueText(const QVariant& value, bool booleanField);

}  // namespace gb::data
