// One catalogue row (a core variant or a material) as the calculations read
// it: every field as text, numbers through dVal, so an empty field counts as 0.
#pragma once

#include <QString>
#include <QStringList>

namespace gb::data {
class TDataSet;
class TStandingList;
}  // namespace gb::data

namespace gb::calc {

class TRow {
 public:
  TRow() = default;
  // The current row of a standing list (empty when it has none).
  static TRow FromList(const gb::data::TStandingList& list);
  // Row `row` of a query result.
  static TRow FromDataSet(const gb::data::TDataSet& set, int row);

  bool IsEmpty() const { return names_.isEmpty(); }
  bool Has(const QString& field) const { return Index(field) >= 0; }
  // The field as text; empty for a field the row does not have.
  QString Text(const QString& field) const;
  // dVal of Text(field).
  double Number(const QString& field) const;
  void Set(const QString& field, const QString& text);

  const QStringList& Names() const { return names_; }

 private:
  int Index(const QString& field) const;
  QStringList names_;
  QStringList texts_;
};

}  // namespace gb::calc
