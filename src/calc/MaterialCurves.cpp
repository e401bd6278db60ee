#include "MaterialCurves.h"

#include <algorithm>

#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::RoundHalfEven;

QStringList ZeroSpecificationFields(const gb::data::TDataSet& row) {
  QStringList zero;
  if (row.IsEmpty()) return zero;
  for (int f = 0; f < row.FieldCount(); ++f)
    if (row.Text(0, f) == QLatin1String("0")) zero << row.FieldNames()[f];
  return zero;
}

QString TemperatureTag(bool t100) { return t100 ? QStringLiteral("T100") : QStringLiteral("T25"); }

int HysteresisCurveTag(int materialN, bool t100) { return t100 ? materialN * 1000 : materialN; }

TCurve HysteresisCurve(const gb::data::TDm& dm, const QString& materialName, int materialN, bool t100) {
  const QString tag = TemperatureTag(t100);
  TCurve curve;
  curve.title = materialName + QLatin1Char('_') + tag;
  curve.tag = HysteresisCurveTag(materialN, t100);
  // Both columns must exist; aqHysterese refuses a loop the table does not hold.
  const gb::data::TDataSet rows =
      dm.aqHysterese(QLatin1Char('H') + materialName + tag, QLatin1Char('B') + materialName + tag);
  curve.points.reserve(static_cast<std::size_t>(rows.RowCount()));
  for (int r = 0; r < rows.RowCount(); ++r)
    curve.points.push_back({rows.Number(r, QStringLiteral("H")), rows.Number(r, QStringLiteral("B"))});
  return curve;
}

TCurve MuiTCurve(const gb::data::TDm& dm, const QString& materialName, int materialN) {
  TCurve curve;
  curve.title = materialName;
  curve.tag = materialN;
  const gb::data::TDataSet rows = dm.aqMuiT(materialName);
  for (int r = 0; r < rows.RowCount(); ++r)
    curve.points.push_back({rows.Number(r, QStringLiteral("T")), rows.Number(r, QStringLiteral("UI"))});
  return curve;
}

namespace {
// The second line of "No valid value!": the span of the table's abscissa.
QString SpanHelp(const TCurve& curve, const QString& label, const QString& what) {
  if (curve.points.empty()) return QStringLiteral("\nThe catalogue has no %1: choose another material.").arg(what);
  double lo = curve.points.front().X, hi = lo;
  for (const auto& p : curve.points) {
    lo = std::min(lo, p.X);
    hi = std::max(hi, p.X);
  }
  return QStringLiteral("\n%1 must be from %2 to %3 (the %4).")
      .arg(label, QString::number(lo, 'g', 6), QString::number(hi, 'g', 6), what);
}
}  // namespace

TMuiTReading MuiTReading(const gb::data::TDm& dm, const QString& materialName, double T) {
  TMuiTReading out;
  out.mui = RoundHalfEven(dm.GetMuiT(materialName, T), 2);
  if (!(out.mui > 0)) {
    out.mui = 0;
    out.warnings.push_back({kNoValidValue + SpanHelp(MuiTCurve(dm, materialName, 0), QStringLiteral("T [°C]"),
                                                     QStringLiteral("temperatures of the µi table of ") + materialName),
                            QStringLiteral("neuiT")});
  }
  return out;
}

QString MuaColumn(const QString& materialName, bool t100) { return materialName + TemperatureTag(t100); }

TCurve MuaCurve(const gb::data::TDm& dm, const QString& materialName, int materialN, bool t100, bool overH) {
  const QString table = overH ? QStringLiteral("MUAH") : QStringLiteral("MUAB");
  const QString x = overH ? QStringLiteral("H") : QStringLiteral("B");
  TCurve curve;
  curve.title = MuaColumn(materialName, t100);
  curve.tag = materialN;
  const QString column = dm.CurveColumn(table, curve.title);
  gb::data::TDataSet rows;
  try {
    rows = dm.Query(QStringLiteral("SELECT %1, %2\nFROM %3\nWHERE %2 > 0\nORDER BY %1")
                        .arg(x, column, dm.CurveTable(table, curve.title)));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  for (int r = 0; r < rows.RowCount(); ++r)
    curve.points.push_back({rows.Number(r, x), gb::magnetics::dVal(rows.Text(r, 1).toStdString())});
  return curve;
}

double FluxDensityFromField(double H, double mua) { return H * 1000 * gb::magnetics::Mu0 * mua; }

std::optional<double> FieldFromFluxDensity(double B, double mua) {
  const double k = 1000 * gb::magnetics::Mu0 * mua;
  if (!(k > 0)) return std::nullopt;
  return B / k;
}

std::optional<double> MuaConvert(double x, double mua, bool overH) {
  if (!(mua > 0)) return std::nullopt;
  if (overH) return RoundHalfEven(FluxDensityFromField(x, mua), 1);
  return RoundHalfEven(*FieldFromFluxDensity(x, mua), 3);
}

TMuaReading MuaReading(gb::data::TDm& dm, const QString& materialName, bool t100, bool overH, double value) {
  TMuaReading out;
  const QString column = MuaColumn(materialName, t100);
  out.mua = overH ? dm.GetMuaH(column, value, true) : dm.FasterGetMuaB(column, value, true);
  out.other = MuaConvert(value, out.mua, overH);
  // Over H a field of 0 gives B = 0: no operating point either.
  if (!out.other || (overH && !(*out.other > 0))) {
    out.other.reset();
    const QString what = QStringLiteral("%1 of the µa table of %2 at %3")
                             .arg(overH ? QStringLiteral("fields") : QStringLiteral("flux densities"), materialName,
                                  t100 ? QStringLiteral("100 °C") : QStringLiteral("25 °C"));
    out.warnings.push_back({kNoValidValue + SpanHelp(MuaCurve(dm, materialName, 0, t100, overH),
                                                     overH ? QStringLiteral("H [A/m]") : QStringLiteral("B [mT]"), what),
                            QStringLiteral("neMuaB")});
  }
  return out;
}

}  // namespace gb::calc
