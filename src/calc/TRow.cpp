#include "TRow.h"

#include "data/TDataSet.h"
#include "data/TStandingList.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

TRow TRow::FromList(const gb::data::TStandingList& list) {
  TRow row;
  if (!list.IsOpen() || list.CurrentIndex() < 0) return row;
  for (const QString& name : list.FieldNames()) row.Set(name, list.AsText(name));
  return row;
}

TRow TRow::FromDataSet(const gb::data::TDataSet& set, int r) {
  TRow row;
  if (r < 0 || r >= set.RowCount()) return row;
  for (int f = 0; f < set.FieldCount(); ++f) row.Set(set.FieldNames()[f], set.Text(r, f));
  return row;
}

int TRow::Index(const QString& field) const {
  for (int i = 0; i < names_.size(); ++i)
    if (names_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TRow::Text(const QString& field) const {
  const int i = Index(field);
  return i < 0 ? QString() : texts_[i];
}

double TRow::Number(const QString& field) const { return gb::magnetics::dVal(Text(field).toStdString()); }

void TRow::Set(const QString& field, const QString& text) {
  const int i = Index(field);
  if (i >= 0) {
    texts_[i] = text;
  } else {
    names_ << field;
    texts_ << text;
  }
}

}  // namespace gb::calc
