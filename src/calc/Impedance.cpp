#include "Impedance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/ComplexPermeability.h"
#include "calc/InputRange.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/AxisRange.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

void TImpedanceInputs::SetSelection(const TRow& core, const TRow& material) {
  Ae = core.Number(QStringLiteral("Ae"));
  le = core.Number(QStringLiteral("le"));
  kerntyp = core.Text(QStringLiteral("Kerntyp"));
  materialName = material.Text(QStringLiteral("Name"));
  materialN = static_cast<int>(material.Number(QStringLiteral("N")));
}

QString ImpedanceCurveTitle(const TImpedanceInputs& in) {
  return in.materialName + QLatin1Char('_') + in.kerntyp + QStringLiteral("_N=") + in.turnsText;
}

double ImpedanceAtRow(double F, double mu1, double mu2, int turns, double le, double Ae) {
  const double n = turns;
  return n * n * std::fabs(gb::magnetics::GetZn(mu1, mu2, F)) / (le / Ae);
}

TImpedanceResults CalculateImpedance(gb::data::TDm& dm, const TImpedanceInputs& in, bool draw, double f) {
  TImpedanceResults out;
  if (in.materialName.isEmpty()) return out;
  if (gb::magnetics::dVal(dm.GetMaterialData(in.materialName, QStringLiteral("mui")).toStdString()) == 0) return out;
  if (in.Ae == 0 || in.le == 0 || !in.turnsShown) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return out;
  }

  const QString mu1 = dm.CurveColumn(QStringLiteral("MU_MU__F"), QStringLiteral("mu_") + in.materialName);
  const QString mu2 = dm.CurveColumn(QStringLiteral("MU_MU__F"), QStringLiteral("mu__") + in.materialName);
  gb::data::TDataSet rows;
  try {
    rows = dm.Query(QStringLiteral("SELECT F, %1, %2\nFROM %3\nWHERE F > 0\nORDER BY F")
                        .arg(mu1, mu2, dm.CurveTable(QStringLiteral("MU_MU__F"), QStringLiteral("mu_") + in.materialName)));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  auto zAt = [&](int r) {
    return ImpedanceAtRow(rows.Number(r, QStringLiteral("F")), gb::magnetics::dVal(rows.Text(r, 1).toStdString()),
                          gb::magnetics::dVal(rows.Text(r, 2).toStdString()), in.turns, in.le, in.Ae);
  };

  if (draw) {
    TCurve curve;
    curve.title = ImpedanceCurveTitle(in);
    curve.tag = in.materialN;
    for (int r = 0; r < rows.RowCount(); ++r) {
      const double z = zAt(r);
      if (z > 0) curve.points.push_back({rows.Number(r, QStringLiteral("F")), z});
      out.largest = std::max(out.largest, z);  // a row without data still counts here (as 0)
    }
    out.curve = std::move(curve);
    return out;
  }

  for (int r = 1; r < rows.RowCount() && InRange(kImpedanceFrequencyRange, f); ++r) {
    const double F1 = rows.Number(r - 1, QStringLiteral("F"));
    const double F2 = rows.Number(r, QStringLiteral("F"));
    if (!(F1 <= f && f <= F2)) continue;
    const double z1 = zAt(r - 1);
    const double z2 = zAt(r);
    // A row without µ data has no impedance to interpolate from.
    if (!(z1 > 0) || !(z2 > 0)) break;
    out.z = F1 == F2 ? z2 : gb::magnetics::LinInterpolate({F1, z1}, {F2, z2}, f);
    return out;
  }
  // No two rows with data around f: say where the table has values.
  std::vector<double> covered;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (zAt(r) > 0) covered.push_back(rows.Number(r, QStringLiteral("F")));
  out.warnings.push_back({covered.size() < 2 ? NoComplexTableText(in.materialName)
                                             : OutsideComplexTableText(f, covered.front(), covered.back(), in.materialName),
                          QString::fromLatin1(kImpedanceFrequencyRange.box)});
  return out;
}

}  // namespace gb::calc
