#include "DcBias.h"

#include <cmath>

#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

namespace m = gb::magnetics;

namespace {

// Closes the µa(B) curve on every way out of the calculation.
class MuaBCurve {
 public:
  explicit MuaBCurve(gb::data::TDm& dm) : dm_(dm) {}
  ~MuaBCurve() { dm_.CloseMuaB(); }
  MuaBCurve(const MuaBCurve&) = delete;
  MuaBCurve& operator=(const MuaBCurve&) = delete;

 private:
  gb::data::TDm& dm_;
};

QString Text(double v) { return QString::fromStdString(m::FormatGeneral(v)); }

}  // namespace

void TDcBiasInputs::SetSelection(const TRow& core, const TRow& material) {
  Ae = core.Number(QStringLiteral("Ae"));
  le = core.Number(QStringLiteral("le"));
  An = core.Number(QStringLiteral("An"));
  mui = material.Number(QStringLiteral("mui"));
  Bs25 = material.Number(QStringLiteral("Bs25"));
  Bs100 = material.Number(QStringLiteral("Bs100"));
  materialName = material.Text(QStringLiteral("Name"));
  materialN = static_cast<int>(material.Number(QStringLiteral("N")));
}

QString DcBiasXTitle(int xAxis) { return xAxis == 0 ? QStringLiteral("Hdc[A/m]") : QStringLiteral("Idc[A]"); }

QString DcBiasYTitle(int yAxis) {
  switch (yAxis) {
    case 0:
      return QStringLiteral("µrev [-]");
    case 2:
      return QStringLiteral("LI2/2 [mJ]");
    case 3:
      return QStringLiteral("µrev/µe [%]");
    default:
      return QStringLiteral("Lrev [mH]");
  }
}

QString DcBiasChartTitle(int yAxis) {
  switch (yAxis) {
    case 0:
      return QStringLiteral("Reversible permeability");
    case 2:
      return QStringLiteral("Magnetic energy");
    case 3:
      return QStringLiteral("Permeability roll-off");
    default:
      return QStringLiteral("Reversible inductance");
  }
}

QString DcBiasReaderText(const QString& title, double value, int decimals) {
  const qsizetype k = title.indexOf(QLatin1Char('['));
  if (k <= 0) return QString();
  return title.left(k) + QLatin1Char('=') + QString::number(value, 'f', decimals) + title.mid(k);
}

QString FindBiasWireSize(const gb::data::TDm& dm, double An, double N) {
  if (An == 0) return QString();
  gb::data::TDataSet rows;
  try {
    rows = dm.Query(QStringLiteral("SELECT AWG, GROESSE, N_PRO_MM2 FROM DRAHT\nORDER BY AWG"));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  for (int r = 0; r < rows.RowCount(); ++r) {
    const double v = rows.Number(r, QStringLiteral("N_PRO_MM2"));  // turns per mm²
    if (v != 0 && N / v < An)
      return rows.Text(r, QStringLiteral("GROESSE")) + QStringLiteral(" (AWG ") + rows.Text(r, QStringLiteral("AWG")) +
             QLatin1Char(')');
  }
  return QString();
}

TWarnings CheckDcBiasInput(const TDcBiasInputs& in) {
  // The plot group must describe a core: a current through zero turns or a
  // core of AL 0 has no curve.
  if (!in.copyToPlot) {
    if (!(in.plotAl > 0)) return {{kPlotAlPositive, QStringLiteral("neBiasPlotAl")}};
    if (auto refused = RangeRefusal(kBiasPlotAlRange, in.plotAl)) return {*refused};
    if (!(in.plotN > 0)) return {{kPlotNPositive, QStringLiteral("neBiasPlotN")}};
    if (auto refused = RangeRefusal(kBiasPlotNRange, in.plotN)) return {*refused};
  }
  // The model divides by the drop and by 1 − drop; without a current there is no bias.
  if (auto refused = RangeRefusal(kBiasDropRange, in.dmurev)) return {*refused};
  if (auto refused = RangeRefusal(kBiasLRange, in.L)) return {*refused};
  if (!(in.Idc > 0)) return {{kBiasNeedsCurrent, QStringLiteral("neBiasIdc")}};
  if (auto refused = RangeRefusal(kBiasIdcRange, in.Idc)) return {*refused};
  return {};
}

QString BiasOverloadText(double L, double Idc, double dmurev) {
  return QStringLiteral("No design: for L = %1 mH at Idc = %2 A with a drop of %3 % the working point lies beyond "
                        "the magnetisation curve this page models. Take a larger core, a smaller L or a smaller Idc!")
      .arg(QString::number(L, 'g', 6), QString::number(Idc, 'g', 6), QString::number(dmurev, 'g', 6));
}

QString NoBiasWireText(double n, double An) {
  return QStringLiteral("No wire of the wire table lets %1 turns fit the winding cross-section An = %2 mm²!")
      .arg(QString::number(n, 'g', 6), QString::number(An, 'g', 4));
}

TDcBiasPoint DesignDcBias(double Ae, double le, double mui, double Bs, double mua0, double L, double Idc,
                          double dmurev) {
  TDcBiasPoint p;
  const double Ve = Ae * le;
  p.X0 = m::FindXnull(Bs, mua0, L, mui, Ve, Idc, dmurev);
  const double d = dmurev * 0.01;
  const double g = m::Getgx(p.X0);
  p.mue = 1.0 / (1.0 / mui + (1.0 - d - g) / (d * mui * g));
  p.s = le * (1.0 / p.mue - 1.0 / mui);
  p.al = m::Mu0 * p.mue * (Ae * 1e-6) / (le * 1e-3) / 1e-9;
  p.n = 1000.0 * std::sqrt(L / std::fabs(p.al));
  p.shown.mue = m::RoundHalfEven(p.mue, 0);
  p.shown.s = RoundShown(p.s, 2);
  p.shown.al = m::RoundHalfEven(p.al, 0);
  p.shown.n = m::RoundHalfEven(p.n, 0);
  // A working point is where the magnetisation balance changes sign: the
  // working point and a grid neighbour lie on either side of 0.  Without one
  // the formulas above give a gap for no working point at all: with the
  // current side ahead everywhere, the current asks for more than the core
  // gives at any gap within the drop; with the flux side ahead, the core
  // without gap keeps the drop (as a negative gap says).
  const long k = std::lround(p.X0 * 1000.0);
  auto negative = [&](long at) { return m::BiasBalance(at / 1000.0, Bs, mua0, L, mui, Ve, Idc, dmurev) < 0; };
  const bool here = negative(k);
  const bool balanced = (p.X0 > m::kXnullMin && negative(k - 1) != here) ||
                        (p.X0 < m::kXnullMax && negative(k + 1) != here);
  // None but kShown is a design: not shown and not plotted (a typed plot
  // core is still drawn).  A negative gap means µe above µi.
  if (!balanced && here)
    p.verdict = TDcBiasPoint::kOverloaded;
  else if (p.s < 0 || !balanced)
    p.verdict = TDcBiasPoint::kNegativeGap;
  else if (!std::isfinite(p.mue) || !std::isfinite(p.n) || p.shown.al == 0 || p.shown.n == 0 || p.shown.mue < 1)
    p.verdict = TDcBiasPoint::kNoDesign;
  else
    p.verdict = TDcBiasPoint::kShown;
  return p;
}

TDcBiasResults CalculateDCBias(gb::data::TDm& dm, const TDcBiasInputs& in) {
  TDcBiasResults out;
  auto refuse = [&out](const QString& text, const QString& focus) {
    out.warnings.push_back({text, focus});
    return out;
  };

  const bool t100 = in.temperature == 1;
  const QString column = in.materialName + (t100 ? QStringLiteral("T100") : QStringLiteral("T25"));
  const double Bs = t100 ? in.Bs100 : in.Bs25;

  if (const TWarnings refused = CheckDcBiasInput(in); !refused.empty())
    return refuse(refused.front().text, refused.front().focus);
  out.plotL = m::RoundHalfEven(m::GetL2(in.plotAl, in.plotN), 4);

  if (in.Ae == 0 || in.le == 0) return refuse(InvalidCoreInputData(kCoreAeLe), {});
  // The model divides by µi and by µa(0).
  if (!(in.mui > 0) || !(Bs > 0)) return refuse(kNoMaterialData, QStringLiteral("dblkcbbMaterial"));
  // A typed AL above that of the core without gap would need a negative gap:
  // the curve would run through negative field strengths.  (Half a nanohenry
  // is the rounding of the shown AL.)  Below the air path's AL, µe would be
  // less than 1.
  if (!in.copyToPlot && in.plotAl > m::GetAl(in.le, in.Ae, 0, in.mui) + 0.5)
    return refuse(kPlotAlTooHigh, QStringLiteral("neBiasPlotAl"));
  if (!in.copyToPlot && in.plotAl < AirPathAl(in.Ae, in.le))
    return refuse(AlBelowAirPathWarning(AirPathAl(in.Ae, in.le)), QStringLiteral("neBiasPlotAl"));

  const MuaBCurve closeCurve(dm);
  const double mua0 = dm.FasterGetMuaB(column, 0, true);
  if (!(mua0 > 0)) return refuse(kNoMaterialData, QStringLiteral("dblkcbbMaterial"));

  // Working point and design.
  const TDcBiasPoint point = DesignDcBias(in.Ae, in.le, in.mui, Bs, mua0, in.L, in.Idc, in.dmurev);
  TDcBiasDesign design = point.shown;
  if (point.verdict == TDcBiasPoint::kOverloaded) {
    out.warnings.push_back({BiasOverloadText(in.L, in.Idc, in.dmurev), QStringLiteral("neBiasL")});
  } else if (point.verdict == TDcBiasPoint::kNegativeGap) {
    out.warnings.push_back({kNegativeGap + kNegativeGapHelp, QStringLiteral("neBiasL")});
  } else if (point.verdict == TDcBiasPoint::kNoDesign) {
    out.warnings.push_back({kNoBiasDesign, QStringLiteral("neBiasL")});
  } else {
    if (in.copyToPlot) {
      out.plotAl = design.al;
      out.plotN = design.n;
      out.plotL = in.L;
    }
    const double wireTurns = in.copyToPlot ? design.n : in.plotN;
    design.wire = FindBiasWireSize(dm, in.An, wireTurns);
    if (design.wire.isEmpty()) out.warnings.push_back({NoBiasWireText(wireTurns, in.An), {}});
    // The gap comes from the plain gap model; beyond the fringe-flux model's
    // range the fringe flux it leaves out is no longer small.
    if (point.s > kFringeGapMax) out.warnings.push_back({GapBeyondModelsWarning(design.s), QStringLiteral("neBiasDmurev")});
    out.design = design;
  }
  if (!out.design && in.copyToPlot) return out;
  const double Alp = in.copyToPlot ? design.al : in.plotAl;
  const double Np = in.copyToPlot ? design.n : in.plotN;

  // The curve of the plotted core.
  const double Lp = Np * Np * Alp * 1e-6;
  const double muep = m::GetMue2(Alp, in.le, in.Ae);
  if (muep == 0) return out;
  TCurve curve;
  curve.title = QStringLiteral("µrev ") + in.materialName + QStringLiteral(" Al=") + Text(Alp) + QStringLiteral("[nH]");
  curve.tag = in.materialN;
  double H = 0;
  for (int k = 1; k <= 100; ++k) {
    const double x = k / 10.0;
    const double B = m::GetBx(x, Bs);
    const double mua = dm.FasterGetMuaB(column, B, false);
    if (mua == 0) break;  // beyond the µa(B) table
    const double muea = m::GetmueAl(mua, in.Ae, in.le, in.mui, Alp);
    if (muea != 0) H = B / (1000.0 * m::Mu0 * muea);
    const double I = H * in.le / (Np * 1000.0);
    const double murevE = m::GetmueAl(m::Getmurevx(x, in.mui), in.Ae, in.le, in.mui, Alp);
    double y = 0;
    switch (in.yAxis) {
      case 0:
        y = murevE;
        break;
      case 2:
        y = I * I * (murevE / muep * Lp) / 2;
        break;
      case 3:
        y = murevE / muep * 100;
        break;
      default:
        y = murevE / muep * Lp;
        break;
    }
    curve.points.push_back({in.xAxis == 0 ? H : I, y});
  }
  out.curve = std::move(curve);
  return out;
}

}  // namespace gb::calc
