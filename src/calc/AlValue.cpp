#include "AlValue.h"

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

bool IsFringeFluxGrade(const QString& materialName) {
  return materialName == QLatin1String("KX1") || materialName == QLatin1String("KX3");
}

namespace {

void WithoutFringeFlux(const TAlInputs& in, TAlResults& out) {
  if (in.Ae == 0 || in.le == 0) {
    out.warnings.push_back({kInvalidCoreInputData, {}});
    return;
  }
  if (in.rgAlInput1 == 0) {
    const double s = RoundHalfEven(gb::magnetics::GetS(in.le, in.Ae, in.neAl1, in.mui), 2);
    out.gbAl1.result = s;
    out.gbAl1.mue = RoundHalfEven(gb::magnetics::GetMue(in.mui, s, in.le), 0);
  } else {
    out.gbAl1.result = RoundHalfEven(gb::magnetics::GetAl(in.le, in.Ae, in.neAl1, in.mui), 1);
    out.gbAl1.mue = RoundHalfEven(gb::magnetics::GetMue(in.mui, in.neAl1, in.le), 0);
  }
}

void InductanceFromAl(const TAlInputs& in, TAlResults& out) {
  const double n = in.neLN;
  if (!(n > 0)) return;
  if (in.Ae == 0 || in.le == 0) {
    out.warnings.push_back({kInvalidCoreInputData, {}});
    return;
  }
  if (in.rgAlInput3 == 0) {
    out.gbAl3.result = RoundHalfEven(in.neAlL * n * n / 1e6, 3);
    out.gbAl3.mue = RoundHalfEven(gb::magnetics::GetMue2(in.neAlL, in.le, in.Ae), 0);
  } else {
    const double al = RoundHalfEven(in.neAlL / (n * n) * 1e6, 1);
    out.gbAl3.result = al;
    out.gbAl3.mue = RoundHalfEven(gb::magnetics::GetMue2(al, in.le, in.Ae), 0);
  }
}

void WithFringeFlux(const TAlInputs& in, TAlResults& out) {
  const double input = in.neAlFringeFlux;
  if (!(input > 0)) return;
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
    out.gbAl2.result = RoundHalfEven(gb::magnetics::GetsWithFringeFlux(input, in.K1, in.K2), 2);
    alHenry = input / 1e9;
  } else {
    if (input < 0.1 || input > 3.5) {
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
    out.warnings.push_back({kInvalidCoreInputData, {}});
    return;
  }
  out.gbAl2.mue = RoundHalfEven(leM * alHenry / (gb::magnetics::Mu0 * aeM), 0);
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
