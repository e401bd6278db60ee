#include "UeT.h"

#include <algorithm>

#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

void TUeTInputs::SetSelection(const TRow& core, const TRow& material) {
  le = core.Number(QStringLiteral("le"));
  kerntyp = core.Text(QStringLiteral("Kerntyp"));
  materialName = material.Text(QStringLiteral("Name"));
  materialN = static_cast<int>(material.Number(QStringLiteral("N")));
}

namespace {
// A gap the formula can take: 0 ≤ s < le (a longer gap would put µe below 1).
bool RefuseGap(const TUeTInputs& in, TUeTResults& out) {
  if (in.le == 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("le [mm]")), {}});
    return true;
  }
  if (!(in.s >= 0)) {
    out.warnings.push_back({NegativeGapWarning(), {}});
    return true;
  }
  if (in.s >= in.le) {
    out.warnings.push_back({GapTooLongWarning(in.le), {}});
    return true;
  }
  return false;
}
}  // namespace

QString UeTCurveTitle(const TUeTInputs& in) {
  QString title = (in.relative ? QStringLiteral("dµe[%]") : QStringLiteral("µe ")) + in.kerntyp + QLatin1Char(' ') +
                  in.materialName + QStringLiteral(" s=") + in.sText + QStringLiteral("[mm]");
  // Curves of different reference temperatures must be told apart.
  if (in.relative) title += QStringLiteral(" T1=") + QString::number(in.T1) + QStringLiteral("[°C]");
  return title;
}

QString UeTLeftAxisTitle(bool relative) { return relative ? QStringLiteral("dµe/µe [%]") : QStringLiteral("µe [-]"); }

QString T1RangeWarning(double tMin, double tMax) {
  return QStringLiteral("The reference temperature T [°C] must lie between %1 and %2, where the material's µi is known!")
      .arg(tMin)
      .arg(tMax);
}

QString UeTChartTitle(bool relative) {
  return relative ? QStringLiteral("(µe - µe(T1))/µe vs. T)") : QStringLiteral("Effective permeability µe");
}

QString UeTReaderYLabel(bool relative) { return relative ? QStringLiteral("dµe/µe[%]") : QStringLiteral("µe"); }

TUeTResults DrawUeTCurve(const gb::data::TDm& dm, const TUeTInputs& in) {
  TUeTResults out;
  if (RefuseGap(in, out)) return out;
  const gb::data::TDataSet rows = dm.aqMuiT(in.materialName);  // T and µi where µi <> 0, by row key
  double mue1 = 0;
  if (in.relative) {
    // µi(T1) is read between table temperatures only: outside them there is
    // no µi to compare with (the lookup would give 0 and every point 100 %).
    double tMin = 0, tMax = 0;
    for (int r = 0; r < rows.RowCount(); ++r) {
      const double t = rows.Number(r, QStringLiteral("T"));
      tMin = r == 0 ? t : std::min(tMin, t);
      tMax = r == 0 ? t : std::max(tMax, t);
    }
    if (rows.RowCount() > 0 && !(in.T1 >= tMin && in.T1 <= tMax)) {
      out.warnings.push_back({T1RangeWarning(tMin, tMax), QStringLiteral("neUeTemp")});
      return out;
    }
    mue1 = gb::magnetics::GetMue(dm.GetMuiT(in.materialName, in.T1), in.s, in.le);
  }

  TCurve curve;
  curve.title = UeTCurveTitle(in);
  curve.tag = in.materialN;
  for (int r = 0; r < rows.RowCount(); ++r) {
    const double t = rows.Number(r, QStringLiteral("T"));
    const double mui = rows.Number(r, QStringLiteral("UI"));
    double y = gb::magnetics::GetMue(mui, in.s, in.le);
    if (in.relative) {
      if (y > 0) y = (y - mue1) / y * 100;
      // Past the Curie point µe collapses and the change runs to −1000 % and
      // beyond: such points are left out (the curve ends there), not drawn
      // as a change of 0 %.
      if (y < -1000) continue;
    }
    curve.points.push_back({t, y});
  }
  out.curve = std::move(curve);
  return out;
}

TUeTResults CalculateUe25(const gb::data::TDm& dm, const TUeTInputs& in) {
  TUeTResults out;
  if (RefuseGap(in, out)) return out;
  out.mue25 = gb::magnetics::RoundHalfEven(gb::magnetics::GetMue(dm.GetMuiT(in.materialName, 25), in.s, in.le), 1);
  return out;
}

TUeTResults CalculateUeT(const gb::data::TDm& dm, const TUeTInputs& in) {
  TUeTResults out = DrawUeTCurve(dm, in);
  const TUeTResults ue25 = CalculateUe25(dm, in);
  out.mue25 = ue25.mue25;
  // A refusal both steps make (a gap, missing core data) is said once.
  for (const TWarning& w : ue25.warnings)
    if (std::find(out.warnings.begin(), out.warnings.end(), w) == out.warnings.end()) out.warnings.push_back(w);
  return out;
}

}  // namespace gb::calc
