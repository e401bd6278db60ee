#include "DataSetLists.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>
#include <cmath>
#include <limits>

#include "data/DataErrors.h"
#include "data/TDataSet.h"

namespace gb::widgets {

namespace {

// The key of a row: NULL reads as 0, a whole number as itself.
int ReadKey(const gb::data::TDataSet& set, int row, int field) {
  const QVariant value = set.Value(row, field);
  if (value.isNull()) return 0;
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (ok && std::isfinite(number) && number == std::floor(number) &&
      number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
    return static_cast<int>(number);
  throw gb::data::DataError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
}

}  // namespace

void PopulateStrings(TStringItems& PopStrings, const gb::data::TDataSet& DataSet, const QString& DescrField,
                     const QString& IDField) {
  const qsizetype separator = DescrField.indexOf(QLatin1Char(';'));
  const bool twoFields = separator >= 0;
  const QString firstName = twoFields ? DescrField.left(separator) : DescrField;
  const QString secondName = twoFields ? DescrField.mid(separator + 1) : QString();
  const bool withKeys = !IDField.isEmpty() && IDField != NoIdField();

  PopStrings.clear();
  if (DataSet.RowCount() == 0) return;
  const int first = DataSet.FieldIndexOrThrow(firstName);
  const int second = twoFields ? DataSet.FieldIndexOrThrow(secondName) : -1;
  const int key = withKeys ? DataSet.FieldIndexOrThrow(IDField) : -1;

  for (int row = 0; row < DataSet.RowCount(); ++row) {
    QString text = DataSet.Text(row, first);
    if (twoFields) text += QStringLiteral(" - ") + DataSet.Text(row, second);
    if (!withKeys) {
      PopStrings.append({text, QVariant()});
      continue;
    }
    const int id = ReadKey(DataSet, row, key);
    if (id != -1) PopStrings.append({text, id});
  }
}

void PopulateCombo(QComboBox* Combo, const gb::data::TDataSet& DataSet, const QString& DescrField,
                   const QString& IDField) {
  TStringItems items;
  PopulateStrings(items, DataSet, DescrField, IDField);
  const QSignalBlocker blocker(Combo);
  Combo->clear();
  for (const TStringItem& item : items) Combo->addItem(item.Text, item.Id);
  Combo->setCurrentIndex(-1);
}

}  // namespace gb::widgets
