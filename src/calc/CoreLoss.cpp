#include "CoreLoss.h"

#include <cmath>

#include "calc/GapLimits.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/Igse.h"
#include "magnetics/MagneticsError.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

using gb::magnetics::Pi;
using gb::magnetics::RoundHalfEven;
using gb::magnetics::TFluxStretch;

const QStringList& ConverterItems() {
  static const QStringList items{"Sinusoidal", "Pushpull", "Cont. flyback", "Discont. flyback",
                                 "Zero current resonant switch", "Zero voltage resonant switch"};
  return items;
}
const QStringList& SinFrequencies() {
  static const QStringList items{"50", "100", "200", "300", "500", "700"};
  return items;
}
const QStringList& SinFluxDensities() {
  static const QStringList items{"25", "50", "100", "141", "200", "300"};
  return items;
}
const QStringList& SinTemperatures() {
  static const QStringList items{"25", "40", "60", "80", "100", "120"};
  return items;
}
const QStringList& SinXAxisItems() {
  static const QStringList items{QStringLiteral("f [kHz]"), QStringLiteral("B [mT]"), QStringLiteral("T [°C]")};
  return items;
}

QString DutyCycleHelp(const TCoreLossInputs& in) {
  const QString name = ConverterItems().value(in.converter);
  const QString from = QStringLiteral("\nDuty-Cycle [δ] must be from %1 to ").arg(kSinDeltaRange.min);
  switch (in.converter) {
    case kPushpull:
    case kContFlyback:
      return from + QStringLiteral("less than 1 for %1.").arg(name);
    case kDiscontFlyback:
      return from + QStringLiteral("less than the extinction cycle, Extin. cycle [x] = %1, for %2.")
                        .arg(QString::number(in.xe, 'g', 6), name);
    default:
      return from + QStringLiteral("1 for %1.").arg(name);
  }
}

TWarnings CheckCoreLossInput(const TCoreLossInputs& in) {
  const QString delta = QStringLiteral("neSinDelta");
  const QString invalid = kInvalidDutyCycle + DutyCycleHelp(in);
  if (!(in.delta > 0)) return {{kValueGreaterThanZero + DutyCycleHelp(in), delta}};
  if (in.converter == kPushpull && in.delta >= 1) return {{invalid, delta}};
  if (in.converter >= kContFlyback && in.converter <= kZeroVoltageSwitch && in.delta > 1) return {{invalid, delta}};
  // r = 2/(π²δ(1−δ)) has no value at δ = 1.
  if (in.converter == kContFlyback && in.delta >= 1) return {{invalid, delta}};
  if (in.converter == kDiscontFlyback) {
    if (!(in.xe < 1)) return {{kExtinctionCycleRange, QStringLiteral("neSinCicle")}};
    if (auto refused = RangeRefusal(kSinExtinctionRange, in.xe)) return {*refused};
    if (in.delta >= in.xe) return {{invalid, delta}};
  }
  if (in.converter != kSinusoidal)  // the sine ignores δ
    if (auto refused = RangeRefusal(kSinDeltaRange, in.delta)) return {*refused};
  return {};
}

QString NoSteinmetzText(const TCoreLossInputs& in) {
  return QStringLiteral("No iGSE estimate: no Steinmetz coefficients of %1 at f = %2 kHz, B = %3 mT, T = %4 °C!")
      .arg(in.materialName, in.f, in.B, in.T);
}

std::optional<double> EquivalentFrequencyRatio(int converter, double delta, double xe) {
  const double pi2 = std::pow(Pi, 2);
  double r = 0;
  switch (converter) {
    case kSinusoidal: return 1.0;
    case kPushpull: r = 8 / (pi2 * delta); break;
    case kContFlyback: r = 2 / (pi2 * delta * (1 - delta)); break;
    case kDiscontFlyback: r = 2 * xe / (pi2 * delta * (xe - delta)); break;
    case kZeroCurrentSwitch: r = 1 / delta; break;
    case kZeroVoltageSwitch: r = 0.903 / delta; break;
    default: return std::nullopt;
  }
  if (!std::isfinite(r)) return std::nullopt;
  return r;
}

std::vector<TFluxStretch> ConverterFlux(int converter, double delta, double xe, double B) {
  const double swing = 2 * B;
  std::vector<TFluxStretch> all;
  switch (converter) {
    case kSinusoidal: return gb::magnetics::SineFlux(B);
    case kPushpull:
      all = {{delta / 2, swing}, {(1 - delta) / 2, 0}, {delta / 2, -swing}, {(1 - delta) / 2, 0}};
      break;
    case kContFlyback: all = {{delta, swing}, {1 - delta, -swing}}; break;
    case kDiscontFlyback: all = {{delta, swing}, {xe - delta, -swing}, {1 - xe, 0}}; break;
    case kZeroCurrentSwitch: all = {{delta / 2, swing, true}, {delta / 2, -swing, true}, {1 - delta, 0}}; break;
    case kZeroVoltageSwitch: all = {{delta / 2, swing, false}, {delta / 2, -swing, true}, {1 - delta, 0}}; break;
    default: return {};
  }
  std::vector<TFluxStretch> stretches;
  for (const TFluxStretch& s : all)
    if (s.share > 0) stretches.push_back(s);  // δ = 1: no rest
  return stretches;
}

namespace {

double FirstNumber(const gb::data::TDataSet& set) {
  return set.IsEmpty() ? 0.0 : gb::magnetics::dVal(set.Text(0, 0).toStdString());
}

gb::data::TDataSet LossQuery(const gb::data::TDm& dm, const QString& sql, const QVariantMap& params) {
  try {
    return dm.Query(sql, params);
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
}

double InputValue(const QString& text) { return gb::magnetics::dVal(text.toStdString()); }

QString Fixed2(double v) { return QString::number(v, 'f', 2); }

}  // namespace

double GetSinePv(const gb::data::TDm& dm, const QString& name, double B, double f, double T) {
  const QString column = dm.CurveColumn(QStringLiteral("PVT"), name);
  const QString from = dm.CurveTable(QStringLiteral("PVT"), name);
  return FirstNumber(LossQuery(dm, QStringLiteral("SELECT %1 FROM %2\nWHERE B = :B\nAND T = :T\nAND F = :F").arg(column, from),
                               {{"B", B}, {"T", T}, {"F", f}}));
}

double GetLossExponent(const gb::data::TDm& dm, const QString& name, double B, double T) {
  const QString column = dm.CurveColumn(QStringLiteral("PVD"), name);
  const QString from = dm.CurveTable(QStringLiteral("PVD"), name);
  return FirstNumber(LossQuery(dm, QStringLiteral("SELECT %1 FROM %2\nWHERE B = :B\nAND T = :T").arg(column, from),
                               {{"B", B}, {"T", T}}));
}

std::optional<TSteinmetz> GetSteinmetz(const gb::data::TDm& dm, const QString& name, double f, double B, double T) {
  const QString table = QStringLiteral("PV_STEINMETZ");
  const QString pv = dm.CurveColumn(table, name + QStringLiteral("_pvsin"));
  const QString a = dm.CurveColumn(table, name + QStringLiteral("_a"));
  const QString b = dm.CurveColumn(table, name + QStringLiteral("_b"));
  const gb::data::TDataSet set = LossQuery(
      dm, QStringLiteral("SELECT %1, %2, %3 FROM %4\nWHERE T = :T AND F = :F AND B = :B")
              .arg(pv, a, b, dm.CurveTable(table, name + QStringLiteral("_pvsin"))),
      {{"T", T}, {"F", f}, {"B", B}});
  if (set.IsEmpty()) return std::nullopt;
  TSteinmetz s;
  s.pvSine = gb::magnetics::dVal(set.Text(0, 0).toStdString());
  s.alpha = gb::magnetics::dVal(set.Text(0, 1).toStdString());
  s.beta = gb::magnetics::dVal(set.Text(0, 2).toStdString());
  if (!(s.pvSine > 0) || !(s.alpha > 0) || !(s.beta > 0)) return std::nullopt;
  return s;
}

namespace {

TCurve LossCurve(const gb::data::TDm& dm, const TCoreLossInputs& in, double r) {
  const double f = InputValue(in.f), B = InputValue(in.B), T = InputValue(in.T);
  const QString converter = ConverterItems().value(in.converter);
  TCurve curve;
  curve.tag = in.materialN;
  curve.title = converter + QLatin1Char(';') + in.materialName;
  switch (in.xAxis) {
    case 1: curve.title += QStringLiteral(";f=") + in.f + QStringLiteral("[kHz];T=") + in.T + QStringLiteral("[°C]"); break;
    case 2: curve.title += QStringLiteral(";f=") + in.f + QStringLiteral("[kHz];B=") + in.B + QStringLiteral("[mT]"); break;
    default: curve.title += QStringLiteral(";B=") + in.B + QStringLiteral("[mT];T=") + in.T + QStringLiteral("[°C]"); break;
  }
  auto add = [&curve](double x, double y) {
    if (y != 0 && std::isfinite(y)) curve.points.push_back({x, y});
  };
  if (in.xAxis == 1) {
    for (const QString& b : SinFluxDensities()) {
      const double bi = InputValue(b);
      add(bi, GetSinePv(dm, in.materialName, bi, f, T) * std::pow(r, GetLossExponent(dm, in.materialName, bi, T) - 1));
    }
  } else if (in.xAxis == 2) {
    for (const QString& t : SinTemperatures()) {
      const double ti = InputValue(t);
      add(ti, GetSinePv(dm, in.materialName, B, f, ti) * std::pow(r, GetLossExponent(dm, in.materialName, B, ti) - 1));
    }
  } else {
    const double x0 = GetLossExponent(dm, in.materialName, B, T);
    const QString column = dm.CurveColumn(QStringLiteral("PVT"), in.materialName);
    const gb::data::TDataSet rows =
        LossQuery(dm, QStringLiteral("SELECT F, %1 FROM %2\nWHERE T = :T\nAND B = :B\nORDER BY F")
                          .arg(column, dm.CurveTable(QStringLiteral("PVT"), in.materialName)),
                  {{"T", T}, {"B", B}});
    for (int i = 0; i < rows.RowCount(); ++i)
      add(rows.Number(i, QStringLiteral("F")), gb::magnetics::dVal(rows.Text(i, 1).toStdString()) * std::pow(r, x0 - 1));
  }
  return curve;
}

TCurve DutyCycleCurve(const TCoreLossInputs& in, double x) {
  TCurve curve;
  curve.tag = in.materialN;
  curve.title = ConverterItems().value(in.converter) + QLatin1Char(';') + in.materialName;
  std::vector<double> deltas;
  switch (in.converter) {
    case kPushpull:
      for (int k = 1; k <= 10; ++k) deltas.push_back(k / 10.0);
      break;
    case kDiscontFlyback:
      for (double d = 0.1; d <= in.xe - 0.1; d += 0.1) deltas.push_back(d);
      break;
    default:
      for (int k = 1; k <= 9; ++k) deltas.push_back(k / 10.0);
      break;
  }
  for (double d : deltas)
    if (const auto r = EquivalentFrequencyRatio(in.converter, d, in.xe)) curve.points.push_back({d, std::pow(*r, x - 1)});
  return curve;
}

}  // namespace

TCoreLossResults CalculateCoreLossDensity(const gb::data::TDm& dm, const TCoreLossInputs& in) {
  TCoreLossResults out;
  out.warnings = CheckCoreLossInput(in);
  if (!out.warnings.empty()) return out;

  const auto exact = EquivalentFrequencyRatio(in.converter, in.delta, in.xe);
  if (!exact) {
    out.warnings.push_back({kInvalidDutyCycle + DutyCycleHelp(in), QStringLiteral("neSinDelta")});
    return out;
  }
  const double r = in.converter == kSinusoidal ? 1.0 : RoundHalfEven(*exact, 2);
  out.r = r;

  const double f = InputValue(in.f), B = InputValue(in.B), T = InputValue(in.T);
  const double x = GetLossExponent(dm, in.materialName, B, T);
  const double pv = GetSinePv(dm, in.materialName, B, f, T);
  if (pv > 0) out.pvSine = RoundHalfEven(pv, 2);
  if (x > 0 && pv > 0) {
    const double ratio = std::pow(r, x - 1);
    out.ratio = RoundHalfEven(ratio, 2);
    out.pvConverter = RoundHalfEven(ratio * pv, 1);
  } else {
    out.warnings.push_back({QStringLiteral("No loss data for %1 at f = %2 kHz, B = %3 mT, T = %4 °C!")
                                .arg(in.materialName, in.f, in.B, in.T),
                            {}});
  }
  if (const auto s = GetSteinmetz(dm, in.materialName, f, B, T)) {
    const double k = s->pvSine / (std::pow(f, s->alpha) * std::pow(B, s->beta));
    const double igse =
        gb::magnetics::IgseLoss(k, s->alpha, s->beta, f, ConverterFlux(in.converter, in.delta, in.xe, B));
    if (igse > 0 && std::isfinite(igse))
      out.pvIgse = RoundHalfEven(igse, 1);
    else
      out.warnings.push_back({ResultOutOfRangeWarning(), QStringLiteral("neSinDelta")});
  } else if (out.pvSine) {  // without any loss figure here, the warning above says it already
    out.warnings.push_back({NoSteinmetzText(in), {}});
  }

  out.lossCurve = LossCurve(dm, in, r);
  if (in.converter > kSinusoidal && x > 0) out.dutyCurve = DutyCycleCurve(in, x);
  return out;
}

QStringList SinPvReaderTexts(int xAxis, double x, double y) {
  auto reading = [](const QString& caption, double value) {
    const qsizetype k = caption.indexOf(QLatin1Char('['));
    if (k <= 0) return QString();
    return caption.left(k) + QStringLiteral("= ") + Fixed2(value) + caption.mid(k);
  };
  return {reading(SinXAxisItems().value(xAxis), x), reading(QStringLiteral("Pv [kW/m3]"), y)};
}

QStringList DutyCycleReaderTexts(double x, double y) {
  return {QStringLiteral("d = ") + Fixed2(x), QStringLiteral("r^x-1 = ") + Fixed2(y)};
}

}  // namespace gb::calc
