/*
 * Helpers shared by the material commands. PickMaterial resolves a --material name against one
 * page's material list. The other three functions turn a calculated curve and its warnings into
 * JSON or CSV for the command's output.
 */
#include "CliMaterialSupport.h"


#include "CliSelection.h"
#include "data/TDataSet.h"
#include "magnetics/Numeric.h"

namespace gb::cli {

// Scans the rows in order and returns the first exact match, with its N truncated to int. The
// names gathered along the way fill the refusal, so when nothing matches it lists every row's name
// in list order.
PickedMaterial PickMaterial(const gb::data::TDataSet& list, const QString& name, const QString& what) {
  if (name.isEmpty()) throw Refused(QStringLiteral("--material is required"));
  QStringList names;
  for (int r = 0; r < list.RowCount(); ++r) {
    const QString n = list.Text(r, QStringLiteral("Name"));
    if (n == name) return {n, static_cast<int>(list.Number(r, QStringLiteral("N")))};
    names << n;
  }
  throw Refused(QStringLiteral("'%1' is not one of the %2 (%3)").arg(name, what, names.join(QStringLiteral(", "))));
}

QJsonValue CurveJson(const gb::calc::TCurve& curve, const QString& x, const QString& y) {
  QJsonArray points;
  for (const auto& p : curve.points) points.append(QJsonArray{p.X, p.Y});
  return QJsonObject{{"title", curve.title}, {"tag", curve.tag}, {"x", x}, {"y", y}, {"points", points}};
}

QByteArray CurveCsv(const gb::calc::TCurve& curve, const QString& x, const QString& y) {
  QByteArray csv = (x + QLatin1Char(',') + y + QLatin1Char('\n')).toUtf8();
  for (const auto& p : curve.points)
    csv += QByteArray::fromStdString(gb::magnetics::FormatGeneral(p.X) + "," + gb::magnetics::FormatGeneral(p.Y) + "\n");
  return csv;
}

QJsonArray WarningsJson(const gb::calc::TWarnings& warnings) {
  QJsonArray array;
  for (const auto& w : warnings) array.append(w.text);
  return array;
}


}  // namespace gb::cli
