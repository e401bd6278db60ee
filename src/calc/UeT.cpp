#include "UeT.h"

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
    out.warnings.push_back({kInvalidCoreInputData, {}});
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
  return (in.relative ? QStringLiteral("dµe[%]") : QStringLiteral("µe ")) + in.kerntyp + QLatin1Char(' ') +
         in.materialName + QStringLiteral(" s=") + in.sText + QStringLiteral("[mm]");
}

QString UeTChartTitle(bool relative) {
  return relative ? QStringLiteral("(µe - µe(T1))/µe vs. T)") : QStringLiteral("Effective permeability µe");
}

QString UeTReaderYLabel(bool relative) { return relative ? QStringLiteral("dµe/µe[%]") : QStringLiteral("µe"); }

TUeTResults DrawUeTCurve(const gb::data::TDm& dm, const TUeTInputs& in) {
  TUeTResults out;
  if (RefuseGap(in, out)) return out;
  double mue1 = 0;
  if (in.relative) mue1 = gb::magnetics::GetMue(dm.GetMuiT(in.materialName, in.T1), in.s, in.le);

  const gb::data::TDataSet rows = dm.aqMuiT(in.materialName);  // T and µi where µi <> 0, by row key
  TCurve curve;
  curve.title = UeTCurveTitle(in);
  curve.tag = in.materialN;
  for (int r = 0; r < rows.RowCount(); ++r) {
    const double t = rows.Number(r, QStringLiteral("T"));
    const double mui = rows.Number(r, QStringLiteral("UI"));
    double y = gb::magnetics::GetMue(mui, in.s, in.le);
    if (in.relative) {
      if (y > 0) y = (y - mue1) / y * 100;
      if (y < -1000) y = 0;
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
  if (in.le != 0 && !out.warnings.empty()) return out;  // a refused gap: one warning for both steps
  TUeTResults ue25 = CalculateUe25(dm, in);
  out.mue25 = ue25.mue25;
  out.warnings.insert(out.warnings.end(), ue25.warnings.begin(), ue25.warnings.end());
  return out;
}

}  // namespace gb::calc
