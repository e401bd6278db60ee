#include "HarmDist.h"

#include <cmath>

#include "calc/TRow.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::Mu0;
using gb::magnetics::Pi;
using gb::magnetics::RoundHalfEven;

void THarmDistInputs::SetSelection(const TRow& core, const TRow& material) {
  Ae = core.Number(QStringLiteral("Ae"));
  le = core.Number(QStringLiteral("le"));
  An = core.Number(QStringLiteral("An"));
  Ln = core.Number(QStringLiteral("Ln"));
  CDF = core.Number(QStringLiteral("CDF"));
  materialName = material.Text(QStringLiteral("Name"));
}

QString FcuOutOfRangeText() {
  return QStringLiteral("fCu out of range (%1 - %2). Please check your design!")
      .arg(QString::number(kFcuMin, 'f', 2), QString::number(kFcuMax, 'f', 2));
}

QString GetNextAwgLabel(const gb::data::TDm& dm, double d) {
  gb::data::TDataSet set;
  try {
    set = dm.Query(QStringLiteral("SELECT ' (' || printf('%.15g', AWG) || ')' AS AWG1\n"
                                  "FROM DRAHT\n"
                                  "WHERE GROESSE = (SELECT MIN(GROESSE) FROM DRAHT WHERE GROESSE > :d)"),
                   {{QStringLiteral("d"), d}});
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  return set.IsEmpty() ? QString() : set.Text(0, 0);
}

double GetHysteresisConstant(const gb::data::TDm& dm, const QString& name, double T) {
  QString column, from;
  try {
    column = dm.CurveColumn(QStringLiteral("HBT"), name);
    from = dm.CurveTable(QStringLiteral("HBT"), name);
  } catch (const gb::data::DataError&) {
    throw NoMaterialData();
  }
  auto pointAt = [&](bool below, gb::magnetics::TRealPoint& point) {
    gb::data::TDataSet set;
    try {
      set = dm.Query(QStringLiteral("SELECT T, %1 FROM %4\nWHERE T = (SELECT %2(T) FROM %4 WHERE T %3 :T)\nAND %1 <> 0")
                         .arg(column, below ? QStringLiteral("MAX") : QStringLiteral("MIN"),
                              below ? QStringLiteral("<=") : QStringLiteral(">="), from),
                     {{QStringLiteral("T"), T}});
    } catch (const gb::data::DataError&) {
      throw NoMaterialData();
    }
    if (set.IsEmpty()) return false;
    point.X = set.Number(0, QStringLiteral("T"));
    point.Y = gb::magnetics::dVal(set.Text(0, 1).toStdString());
    return true;
  };
  gb::magnetics::TRealPoint p1, p2;
  if (!pointAt(true, p1)) return 0.0;
  if (p1.X == T) return p1.Y;
  if (!pointAt(false, p2)) return 0.0;
  return gb::magnetics::LinInterpolate(p1, p2, T);
}

QString WireText(const gb::data::TDm& dm, double d) {
  return QString::number(RoundShown(d, 2), 'f', DecimalsShown(d, 2)) + GetNextAwgLabel(dm, d);
}

TWarnings CheckHarmDistInput(const THarmDistInputs& in) {
  std::vector<std::pair<const TInputRange*, double>> typed = {
      {&kHarmFrequencyRange, in.f}, {&kHarmRsRange, in.Rs}, {&kHarmURange, in.U}, {&kHarmRlRange, in.Rl},
      {&kHarmTRange, gb::magnetics::dVal(in.T.toStdString())}};
  if (in.input1) {
    const THarmGroup1& g = in.g1;
    typed.insert(typed.end(), {{&kHarmRatioN1Range, g.N1}, {&kHarmRatioN2Range, g.N2}, {&kHarmL1Range, g.L1},
                               {&kHarmR1Range, g.R1}, {&kHarmR2Range, g.R2}, {&kHarmFcuRange, g.fCu}});
  } else {
    const THarmGroup2& g = in.g2;
    if (g.d1.trimmed().isEmpty()) return {{kFieldMustBeFilled, QStringLiteral("cbInput2D1")}};
    if (g.d2.trimmed().isEmpty()) return {{kFieldMustBeFilled, QStringLiteral("cbInput2D2")}};
    typed.insert(typed.end(), {{&kHarmN1Range, g.N1}, {&kHarmN2Range, g.N2}, {&kHarmAlRange, g.Al},
                               {&kHarmD1Range, WireDiameter(g.d1)}, {&kHarmD2Range, WireDiameter(g.d2)}});
  }
  for (const auto& [range, value] : typed)
    if (auto refused = RangeRefusal(*range, value)) return {*refused};
  return {};
}

double WireDiameter(const QString& text) {
  const qsizetype bracket = text.indexOf(QLatin1Char('('));
  return gb::magnetics::dVal((bracket < 0 ? text : text.left(bracket)).toStdString());
}

namespace {

// A value the formulas divide by or take a root of: refused when not positive.
bool Positive(double value, const char* focus, TWarnings& warnings) {
  if (value > 0) return true;
  const QString box = QString::fromLatin1(focus);
  // The second line names the box as labelled and its range.
  const TInputRange* range = RangeOfBox(kHarmDistRanges, box);
  warnings.push_back({range ? kMustBePositive + QLatin1Char('\n') + OutOfRangeText(*range) : kMustBePositive, box});
  return false;
}

enum class Step { Done, Refused, Stop };

// The second line of a refusal for want of table data at T: the temperatures
// the material's table covers (its rows with a value), or that it has none.
QString TemperatureHelp(const gb::data::TDm& dm, const QString& table, const QString& name, const QString& quantity) {
  gb::data::TDataSet span;
  try {
    span = dm.Query(QStringLiteral("SELECT MIN(T) AS Tmin, MAX(T) AS Tmax FROM %1 WHERE %2 <> 0")
                        .arg(table, dm.CurveColumn(table, name)));
  } catch (const gb::data::DataError&) {
    return QStringLiteral("\nThe catalogue has no %1 of %2: choose another material.").arg(quantity, name);
  }
  if (span.IsEmpty() || span.Value(0, 0).isNull())
    return QStringLiteral("\nThe catalogue has no %1 of %2: choose another material.").arg(quantity, name);
  return QStringLiteral("\nT [°C] must be from %1 to %2 for %3 (the temperatures of its %4 table).")
      .arg(QString::number(span.Number(0, QStringLiteral("Tmin")), 'g', 6),
           QString::number(span.Number(0, QStringLiteral("Tmax")), 'g', 6), name, quantity);
}

// Input 1 → input 2.  Refused: the design check failed (no bobbin data, no
// turns, fill factor out of range); k3c still runs on the fields as they are.
// Stop: an input no formula can take; k3c keeps its value.
Step CalcTurnsFromResistances(const gb::data::TDm& dm, const THarmDistInputs& in, THarmDistResults& out) {
  const THarmGroup1& g = in.g1;
  if (in.An == 0 || in.Ln == 0) {
    out.warnings.push_back({kNoBobbin, {}});
    return Step::Refused;
  }
  if (!Positive(g.N2, "neInput1N2", out.warnings) || !Positive(g.N1, "neInput1N1", out.warnings)) return Step::Refused;
  if (!Positive(g.L1, "neInput1L1", out.warnings) || !Positive(g.R1, "neInput1R1", out.warnings) ||
      !Positive(g.R2, "neInput1R2", out.warnings) || !Positive(g.fCu, "neInput1fCu", out.warnings))
    return Step::Stop;
  if (in.An < 0 || in.Ln < 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("valid An [mm²] or Ln [mm]")), {}});
    return Step::Stop;
  }

  const double n = g.N2 / g.N1;
  // The copper section fCu·An is shared by both windings, Ri = ρ·Ni·Ln/Ai.
  const double n1 = std::sqrt((g.fCu * in.An * 1e6 / (in.Ln * kCopperRho)) / (n * n / g.R2 + 1 / g.R1));
  THarmGroup2 g2;
  g2.N1 = RoundHalfEven(n1, 0);
  const double n2 = g2.N1 * n;
  g2.N2 = RoundHalfEven(n2, 0);
  if (g2.N1 < 1 || g2.N2 < 1) {
    out.warnings.push_back({kLessThanOneTurn, QStringLiteral("neInput1R1")});
    return Step::Stop;
  }
  g2.Al = RoundShown(g.L1 / (n1 * n1) * 1e6, 0);
  const double d1 = std::sqrt(4 * kCopperRho * n1 * in.Ln / (Pi * g.R1 * 1e6));
  const double d2 = std::sqrt(4 * kCopperRho * n2 * in.Ln / (Pi * g.R2 * 1e6));
  g2.d1 = WireText(dm, d1);
  g2.d2 = WireText(dm, d2);
  out.group2 = g2;
  return Step::Done;
}

// Input 2 → input 1.
Step CalcResistancesFromTurns(const THarmDistInputs& in, THarmDistResults& out) {
  const THarmGroup2& g = in.g2;
  if (in.An == 0 || in.Ln == 0) {
    out.warnings.push_back({kNoBobbin, {}});
    return Step::Refused;
  }
  if (g.d1.trimmed().isEmpty()) {
    out.warnings.push_back({kFieldMustBeFilled, QStringLiteral("cbInput2D1")});
    return Step::Refused;
  }
  if (g.d2.trimmed().isEmpty()) {
    out.warnings.push_back({kFieldMustBeFilled, QStringLiteral("cbInput2D2")});
    return Step::Refused;
  }
  const double d1 = WireDiameter(g.d1), d2 = WireDiameter(g.d2);
  if (!Positive(g.N1, "neInput2N1", out.warnings) || !Positive(g.N2, "neInput2N2", out.warnings) ||
      !Positive(g.Al, "neInput2Al", out.warnings) || !Positive(d1, "cbInput2D1", out.warnings) ||
      !Positive(d2, "cbInput2D2", out.warnings))
    return Step::Stop;
  if (in.An < 0 || in.Ln < 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("valid An [mm²] or Ln [mm]")), {}});
    return Step::Stop;
  }

  const double r1 = 4 * kCopperRho * in.Ln * g.N1 / (d1 * d1 * Pi * 1e6);
  const double r2 = 4 * kCopperRho * in.Ln * g.N2 / (d2 * d2 * Pi * 1e6);
  const double fCu = (Pi / 4) * (d1 * d1 * g.N1 + d2 * d2 * g.N2) / in.An;
  if (fCu < kFcuMin || fCu > kFcuMax) {
    out.warnings.push_back({FcuOutOfRangeText(), {}});
    return Step::Refused;
  }
  const double l1 = g.N1 * g.N1 * g.Al * 1e-6;
  THarmGroup1 g1;
  if (g.N1 > g.N2) {
    g1.N1 = RoundHalfEven(g.N1 / g.N2, 2);
    g1.N2 = 1;
  } else {
    g1.N1 = 1;
    g1.N2 = RoundHalfEven(g.N2 / g.N1, 2);
  }
  // Rounded as the fields show them; a small value keeps two significant
  // digits (the R2 of a thick single-turn secondary is some 10⁻⁵ Ω, not 0).
  g1.R1 = RoundShown(r1, r1 > 1 ? 1 : 3);
  g1.R2 = RoundShown(r2, r2 > 1 ? 1 : 3);
  g1.fCu = RoundShown(fCu, fCu > 1 ? 2 : 4);
  g1.L1 = RoundShown(l1, l1 > 1 ? 1 : 4);
  out.group1 = g1;
  return Step::Done;
}

void CalculateK3c(const gb::data::TDm& dm, const THarmDistInputs& in, const THarmGroup1& g1, const THarmGroup2& g2,
                  THarmDistResults& out) {
  const double T = gb::magnetics::dVal(in.T.toStdString());
  if (in.Ae == 0 || in.le == 0) {
    out.warnings.push_back({InvalidCoreInputData(kCoreAeLe), {}});
    return;
  }
  if (in.CDF == 0) {
    out.warnings.push_back({kNoCdf, {}});
    return;
  }
  // Inputs the formulas divide by (the group's own checks may have been
  // skipped by a refusal in the conversion).
  if (!Positive(g1.R1, "neInput1R1", out.warnings) || !Positive(g1.R2, "neInput1R2", out.warnings) ||
      !Positive(g1.fCu, "neInput1fCu", out.warnings) || !Positive(g1.L1, "neInput1L1", out.warnings) ||
      !Positive(g2.N1, "neInput2N1", out.warnings) || !Positive(g2.N2, "neInput2N2", out.warnings) ||
      !Positive(in.Rs, "neccRs", out.warnings) || !Positive(in.Rl, "neccRl", out.warnings))
    return;
  if (in.Ae < 0 || in.le < 0 || in.CDF < 0) {
    out.warnings.push_back({InvalidCoreInputData(QStringLiteral("valid Ae [mm²], le [mm] or CDF")), {}});
    return;
  }

  const double muiT = dm.GetMuiT(in.materialName, T);
  const double mui25 = dm.GetMuiT(in.materialName, 25);
  const double L1 = g1.L1;
  const double L0 = g2.N1 * g2.N1 * Mu0 * in.Ae / in.le;  // mH
  const double D = L0 * muiT * mui25 + L1 * mui25 - L1 * muiT;
  if (!(muiT > 0) || !(mui25 > 0)) {  // no permeability at T: like no ηB
    const double at = muiT > 0 ? 25.0 : T;
    out.warnings.push_back({QStringLiteral("k3c not computed: the catalogue has no µi of %1 at T = %2 °C.")
                                    .arg(in.materialName, QString::number(at, 'g', 6)) +
                                TemperatureHelp(dm, QStringLiteral("MUIT"), in.materialName, QStringLiteral("µi")),
                            QStringLiteral("cbccTemp")});
    return;
  }
  if (!(D > 0)) {
    out.warnings.push_back({kL1AboveUngapped, QStringLiteral("neInput1L1")});
    return;
  }
  const double LT = L0 * muiT * mui25 * L1 / D;

  const double etaB = GetHysteresisConstant(dm, in.materialName, T);
  if (etaB == 0) {
    out.warnings.push_back(
        {QStringLiteral("k3c not computed: the catalogue has no hysteresis constant ηB of %1 at T = %2 °C.")
                 .arg(in.materialName, QString::number(T, 'g', 6)) +
             TemperatureHelp(dm, QStringLiteral("HBT"), in.materialName, QStringLiteral("ηB")),
         QStringLiteral("cbccTemp")});
    return;
  }

  const double V = etaB * (0.6 / (Mu0 * 1e7)) * (in.U / (2 * Pi * in.f)) * LT;
  const double n2 = std::pow(g2.N2 / g2.N1, 2);
  const double W = std::pow((n2 / g1.R2 + 1 / g1.R1) * (kCopperRho / g1.fCu), 1.5);
  const double K0 = V * W * in.CDF * 0.01;
  const double G = n2 / in.Rl + 1 / in.Rs;
  const double K = K0 / std::sqrt(1 + std::pow(6 * Pi * in.f * LT * G, 2));
  if (K > 0 && std::isfinite(K))
    out.k3c = RoundHalfEven(20 * std::log10(K), 0) + 0.0;  // never "-0"
  else
    out.warnings.push_back({kNoDistortionFactor, {}});
}

}  // namespace

THarmDistResults CalculateHarmonicDistortion(const gb::data::TDm& dm, const THarmDistInputs& in) {
  THarmDistResults out;
  out.warnings = CheckHarmDistInput(in);
  if (!out.warnings.empty()) {
    out.refused = true;
    return out;
  }
  const Step step = in.input1 ? CalcTurnsFromResistances(dm, in, out) : CalcResistancesFromTurns(in, out);
  if (step == Step::Stop) return out;
  // k3c reads R1, R2, fCu, L1 from group 1 and N1, N2 from group 2, as the
  // fields hold them after the conversion.
  const THarmGroup1 g1 = out.group1.value_or(in.g1);
  const THarmGroup2 g2 = out.group2.value_or(in.g2);
  CalculateK3c(dm, in, g1, g2, out);
  return out;
}

}  // namespace gb::calc
