#include "TStandingList.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DataErrors.h"
#include "magnetics/Numeric.h"

namespace gb::data {

TStandingList::TStandingList(const QString& name, const QString& sql, QObject* parent)
    : QAbstractTableModel(parent), name_(name), sql_(sql) {}

TStandingList::TStandingList(const QString& name, const QString& sql, const QString& tailSql, QObject* parent)
    : QAbstractTableModel(parent), name_(name), sql_(sql), tailSql_(tailSql) {}

namespace {

TDataSet Read(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  if (!query.exec(sql)) ThrowStorageError(query.lastError());
  return TDataSet::FromQuery(query);
}

}  // namespace

void TStandingList::Open(const QSqlDatabase& db) {
  Close();
  db_ = db;
  TDataSet rows = Read(db_, sql_);
  tailStart_ = rows.RowCount();
  if (!tailSql_.isEmpty()) rows.ReplaceRowsFrom(tailStart_, Read(db_, tailSql_));
  beginResetModel();
  data_ = std::move(rows);
  open_ = true;
  filter_.reset();
  if (filtered_) {
    try {
      filter_.emplace(filterText_, data_.FieldNames());
    } catch (const DataError&) {
      filtered_ = false;  // a filter that no longer fits the fields is dropped
    }
  }
  Rebuild();
  endResetModel();
  emit CurrentRowChanged();
}

void TStandingList::RefreshTail() {
  if (!db_.isValid()) return;
  if (!open_ || tailSql_.isEmpty()) {
    Open(db_);
    return;
  }
  TDataSet tail = Read(db_, tailSql_);
  beginResetModel();
  try {
    data_.ReplaceRowsFrom(tailStart_, std::move(tail));  // the same fields, or nothing changes
  } catch (const DataError&) {
    endResetModel();
    throw;
  }
  Rebuild();
  endResetModel();
  emit CurrentRowChanged();
}

void TStandingList::Check(const QSqlDatabase& db) const {
  for (const QString* sql : {&sql_, &tailSql_}) {
    if (sql->isEmpty()) continue;
    QSqlQuery query(db);
    if (!query.prepare(*sql)) ThrowStorageError(query.lastError());
  }
}

void TStandingList::Close() {
  if (!open_) return;
  beginResetModel();
  open_ = false;
  data_ = TDataSet();
  visible_.clear();
  current_ = -1;
  endResetModel();
}

void TStandingList::Refresh() {
  if (!db_.isValid()) return;
  Open(db_);
}

void TStandingList::Rebuild() {
  visible_.clear();
  for (int r = 0; r < data_.RowCount(); ++r)
    if (!filtered_ || !filter_ || filter_->Accepts(data_.Row(r))) visible_.push_back(r);
  current_ = visible_.empty() ? -1 : 0;
}

void TStandingList::SetFilter(const QString& text) {
  if (open_ && filtered_) {
    FilterExpression parsed(text, data_.FieldNames());  // throws before anything changes
    filterText_ = text;
    beginResetModel();
    filter_.emplace(std::move(parsed));
    Rebuild();
    endResetModel();
    emit CurrentRowChanged();
  } else {
    if (open_) (void)FilterExpression(text, data_.FieldNames());  // validate now
    filterText_ = text;
    filter_.reset();
  }
}

void TStandingList::SetFiltered(bool on) {
  if (on == filtered_) return;
  if (open_ && on) filter_.emplace(filterText_, data_.FieldNames());
  filtered_ = on;
  if (!open_) return;
  beginResetModel();
  Rebuild();
  endResetModel();
  emit CurrentRowChanged();
}

void TStandingList::ApplyFilter(const QString& text) {
  SetFiltered(false);
  SetFilter(text);
  SetFiltered(!text.isEmpty());
}

void TStandingList::SetCurrentIndex(int index) {
  if (index < -1 || index >= RecordCount()) index = -1;
  if (index == current_) return;
  current_ = index;
  emit CurrentRowChanged();
}

bool TStandingList::Locate(const QString& field, const QVariant& value) {
  if (!open_) return false;
  const int f = data_.FieldIndexOrThrow(field);
  bool numeric = false;
  const double wanted = value.toDouble(&numeric);
  const bool asNumber = numeric && value.typeId() != QMetaType::QString;
  for (int i = 0; i < RecordCount(); ++i) {
    const QVariant v = data_.Value(SourceRow(i), f);
    if (v.isNull()) continue;
    bool ok = false;
    const bool match = asNumber ? (v.toDouble(&ok) == wanted && ok) : (v.toString() == value.toString());
    if (match) {
      if (i != current_) {
        current_ = i;
        emit CurrentRowChanged();
      }
      return true;
    }
  }
  return false;
}

QVariant TStandingList::ValueAt(int index, const QString& field) const {
  if (!open_) throw DataError(QStringLiteral("%1: the list is not open").arg(name_));
  const int f = data_.FieldIndexOrThrow(field);
  if (index < 0 || index >= RecordCount()) return QVariant();
  return data_.Value(SourceRow(index), f);
}

QString TStandingList::TextAt(int index, const QString& field) const {
  if (!open_) throw DataError(QStringLiteral("%1: the list is not open").arg(name_));
  const int f = data_.FieldIndexOrThrow(field);
  if (index < 0 || index >= RecordCount()) return QString();
  return data_.Text(SourceRow(index), f);
}

QVariant TStandingList::FieldByName(const QString& field) const { return ValueAt(current_, field); }
QString TStandingList::AsText(const QString& field) const { return TextAt(current_, field); }
double TStandingList::AsNumber(const QString& field) const {
  return gb::magnetics::dVal(AsText(field).toStdString());
}

int TStandingList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RecordCount(); }

int TStandingList::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : data_.FieldCount();
}

QVariant TStandingList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= RecordCount() || index.column() >= data_.FieldCount()) return QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  return data_.Text(SourceRow(index.row()), index.column());
}

QVariant TStandingList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= data_.FieldCount()) return QVariant();
  return data_.FieldNames()[section];
}

}  // namespace gb::data
