#include "TDataSet.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <iterator>

#include "DataErrors.h"
#include "magnetics/Numeric.h"

namespace gb::data {

TDataSet TDataSet::FromQuery(QSqlQuery& query) {
  TDataSet set;
  const QSqlRecord record = query.record();
  for (int i = 0; i < record.count(); ++i) {
    set.fieldNames_ << record.fieldName(i);
    set.booleanFields_.push_back(record.field(i).metaType().id() == QMetaType::Bool);
  }
  while (query.next()) {
    std::vector<QVariant> row;
    row.reserve(static_cast<std::size_t>(record.count()));
    for (int i = 0; i < record.count(); ++i) row.push_back(query.value(i));
    set.rows_.push_back(std::move(row));
  }
  // A row that cannot be read ends the loop as the last row would: a damaged
  // page must not pass for the end of the table.
  if (query.lastError().isValid()) ThrowStorageError(query.lastError());
  return set;
}

void TDataSet::ReplaceRowsFrom(int first, TDataSet&& rows) {
  if (rows.fieldNames_ != fieldNames_)
    throw DataError(QStringLiteral("rows with the fields %1 cannot follow rows with %2")
                        .arg(rows.fieldNames_.join(QStringLiteral(", ")), fieldNames_.join(QStringLiteral(", "))));
  rows_.resize(static_cast<std::size_t>(std::clamp(first, 0, RowCount())));
  for (std::size_t f = 0; f < booleanFields_.size(); ++f)
    booleanFields_[f] = booleanFields_[f] || rows.booleanFields_[f];
  rows_.insert(rows_.end(), std::make_move_iterator(rows.rows_.begin()), std::make_move_iterator(rows.rows_.end()));
}

int TDataSet::FieldIndex(const QString& name) const {
  for (int i = 0; i < fieldNames_.size(); ++i)
    if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int TDataSet::FieldIndexOrThrow(const QString& name) const {
  const int i = FieldIndex(name);
  if (i < 0) throw DataError(QStringLiteral("Field '%1' not found").arg(name));
  return i;
}

QString ValueText(const QVariant& value, bool booleanField) {
  if (value.isNull()) return QString();
  if (booleanField) return value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::fromStdString(gb::magnetics::FloatToOracle(value.toDouble()));
    default:
      return value.toString();
  }
}

QString TDataSet::Text(int row, int field) const {
  return ValueText(Value(row, field), IsBooleanField(field));
}

double TDataSet::Number(int row, const QString& field) const {
  return gb::magnetics::dVal(Text(row, field).toStdString());
}

double TDataSet::Number(int row, int field) const { return gb::magnetics::dVal(Text(row, field).toStdString()); }

}  // namespace gb::data
