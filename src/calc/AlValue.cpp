#include "AlValue.h"

#include <cmath>

#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::RoundHalfEven;

void TAlInputs::SetSelection(const TRow& core, const TRow& material) {
  Ae = core.Number(QStringLiteral("Ae"));
  le = core.Number(QStringLiteral("le"));
  K1 = core.Number(QStringLiteral("K1"));
  K2 = core.Number(QStringLiteral("K2"));
  mui = material.Number(QStringLiteral("mui"));
  materialName = material.Text(QStringLiteral("Name"));
}

QString TurnsRangeWarning() {
  return QStringLiteral("N must be a whole number of turns from 1 to %1!").arg(kMaxTurns, 0, 'f', 0);
}

QString FringeInputWarning(int item) {
  return QStringLiteral("%1 of \"Al - Air gap with fringe flux\" must be greater than 0!")
      .arg(item == 0 ? QStringLiteral("Al [nH]") : QStringLiteral("s [mm]"));
}

QString AlRangeLine(double airPathAl, std::optional<double> ungappedAl) {
  const auto nh = [](double al) { return al >= 10 ? QString::number(al, 'f', 0) : QString::number(al, 'g', 3); };
  if (!ungappedAl) return QStringLiteral("\nAl [nH] must be at least %1 for this core.").arg(nh(airPathAl));
  return QStringLiteral("\nAl [nH] must be from %1 to %2 for this core and material (a gap as long as le to no gap).")
      .arg(nh(airPathAl), nh(*ungappedAl));
}

bool IsFringeFluxGrade(const QString& materialName) {
  return materialName == QLatin1String("KX1") || materialName == QLatin1String("KX3");
}

namespace {

// µe of a gapped core lies between 1 (a gap as long as the path) and µi (no
// gap); with no µi in the catalogue only the lower bound is known.
bool MueIsPossible(double mue, double mui) { return std::isfinite(mue) && mue >= 1 && (mui <= 1 || mue <= mui); }

// An AL the core can have with some gap: between the air path's AL and the
// ungapped core's AL.  Otherwise the warning that says why not.
std::optional<QString> ImpossibleAl(const TAlInputs& in, double al) {
  if (!std::isfinite(al)) return ResultOutOfRangeWarning();
  const double air = AirPathAl(in.Ae, in.le);
  // The second line: the range of AL this core and material can have.
  const QString range = in.mui > 1 ? AlRangeLine(air, UngappedAl(in.Ae, in.le, in.mui)) : AlRangeLine(air);
  if (in.mui > 1) {
    const double ungapped = UngappedAl(in.Ae, in.le, in.mui);
    if (al > ungapped) return AlAboveUngappedWarning(ungapped) + range;
  }
  if (al < air) return AlBelowAirPathWarning(air) + range;
  return std::nullopt;
}

void WithoutFringeFlux(const TAlInputs& in, TAlResults& out) {
  if (in.Ae == 0 || in.le == 0) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return;
  }
  double result = 0, mue = 0;
  if (in.rgAlInput1 == 0) {
    if (const auto why = ImpossibleAl(in, in.neAl1)) {
      out.warnings.push_back({*why, {}});
      out.gbAl1.withheld = true;
      return;
    }
    // µe of the gap that gives this AL, not of the gap as rounded for the
    // box (0.0757 mm shown as 0.08 must not turn µe 796 into 769; a gap
    // shown as 0 must not give µe = µi).
    const double s = gb::magnetics::GetS(in.le, in.Ae, in.neAl1, in.mui);
    result = RoundHalfEven(s, 2);
    mue = RoundHalfEven(gb::magnetics::GetMue(in.mui, s, in.le), 0);
  } else {
    const double s = in.neAl1;
    if (s < 0 || s >= in.le) {
      out.warnings.push_back({s < 0 ? NegativeGapWarning() : GapTooLongWarning(in.le), {}});
      out.gbAl1.withheld = true;
      return;
    }
    result = RoundHalfEven(gb::magnetics::GetAl(in.le, in.Ae, s, in.mui), 1);
    mue = RoundHalfEven(gb::magnetics::GetMue(in.mui, s, in.le), 0);
  }
  if (!std::isfinite(result) || !MueIsPossible(mue, in.mui)) {
    out.warnings.push_back({ResultOutOfRangeWarning(), {}});
    out.gbAl1.withheld = true;
    return;
  }
  out.gbAl1.result = result;
  out.gbAl1.mue = mue;
}

void InductanceFromAl(const TAlInputs& in, TAlResults& out) {
  const double n = in.neLN;
  if (n == 0 && in.neAlL == 0) return;  // the group is not in use
  if (!(n >= 1 && n <= kMaxTurns && n == std::floor(n))) {
    out.warnings.push_back({TurnsRangeWarning(), QStringLiteral("neLN")});
    out.gbAl3.withheld = true;
    return;
  }
  if (in.Ae == 0 || in.le == 0) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return;
  }
  // L = AL·N² is plain arithmetic and stays; µe only where some gap gives
  // this AL on this core.
  const double al = in.rgAlInput3 == 0 ? in.neAlL : RoundHalfEven(in.neAlL / (n * n) * 1e6, 1);
  const double result = in.rgAlInput3 == 0 ? RoundHalfEven(in.neAlL * n * n / 1e6, 3) : al;
  if (!std::isfinite(result)) {
    out.warnings.push_back({ResultOutOfRangeWarning(), {}});
    out.gbAl3.withheld = true;
    return;
  }
  out.gbAl3.result = result;
  if (const auto why = ImpossibleAl(in, al)) {
    out.warnings.push_back({*why, {}});
    out.gbAl3.withheld = true;
    return;
  }
  out.gbAl3.mue = RoundHalfEven(gb::magnetics::GetMue2(al, in.le, in.Ae), 0);
}

void WithFringeFlux(const TAlInputs& in, TAlResults& out) {
  const double input = in.neAlFringeFlux;
  if (input == 0) return;  // the group is not in use
  if (!(input > 0)) {
    out.warnings.push_back({FringeInputWarning(in.rgAlInput2), QStringLiteral("neAlFringeFlux")});
    out.gbAl2.withheld = true;
    return;
  }
  out.noteRed = true;
  if (in.K1 == 0 || in.K2 == 0) {
    out.warnings.push_back({kNoKFactors, {}});
    return;
  }
  if (!IsFringeFluxGrade(in.materialName)) {
    out.warnings.push_back({kKFactorGrades, {}});
    return;
  }
  out.noteRed = false;

  double alHenry = 0;
  if (in.rgAlInput2 == 0) {
    // The fitted law holds for gaps of 0.1 … 3.5 mm only.
    const double s = RoundHalfEven(gb::magnetics::GetsWithFringeFlux(input, in.K1, in.K2), 2);
    if (!std::isfinite(s) || s < kFringeGapMin || s > kFringeGapMax) {
      out.warnings.push_back({FringeAlRangeWarning(gb::magnetics::GetAlWithFringeFlux(kFringeGapMax, in.K1, in.K2),
                                                   gb::magnetics::GetAlWithFringeFlux(kFringeGapMin, in.K1, in.K2)),
                              {}});
      out.gbAl2.withheld = true;
      return;
    }
    out.gbAl2.result = s;
    alHenry = input / 1e9;
  } else {
    if (input < kFringeGapMin || input > kFringeGapMax) {
      out.warnings.push_back({kFringeGapRange, QStringLiteral("neAlFringeFlux")});
      return;
    }
    const double al = RoundHalfEven(gb::magnetics::GetAlWithFringeFlux(input, in.K1, in.K2), 1);
    out.gbAl2.result = al;
    alHenry = al / 1e9;
  }
  if (*out.gbAl2.result == 0) return;
  const double leM = in.le / 1000;
  const double aeM = in.Ae / 1e6;
  if (leM == 0 || aeM == 0) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return;
  }
  const double mue = RoundHalfEven(leM * alHenry / (gb::magnetics::Mu0 * aeM), 0);
  if (!MueIsPossible(mue, in.mui)) {
    out.gbAl2.result.reset();
    out.gbAl2.withheld = true;
    out.warnings.push_back({MueOutOfRangeWarning(mue, in.mui), {}});
    return;
  }
  out.gbAl2.mue = mue;
}

}  // namespace

TAlResults CalculateAl(const TAlInputs& in) {
  TAlResults out;
  WithoutFringeFlux(in, out);
  InductanceFromAl(in, out);
  WithFringeFlux(in, out);
  return out;
}

}  // namespace gb::calc
