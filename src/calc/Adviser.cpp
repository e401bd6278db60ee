#include "Adviser.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>

#include "calc/CoreLoss.h"
#include "calc/DcBias.h"
#include "calc/PowerLoss.h"
#include "calc/Ptrans.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"
#include "magnetics/CoreFormulas.h"
#include "magnetics/Igse.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

namespace m = gb::magnetics;

// A grade's loss tables: the sinusoidal loss (the Pv page's reader), the
// loss exponent x of the equivalent-frequency method and the Steinmetz
// coefficients of the iGSE, each per temperature on its own grid.
struct TAdviserLosses {
  TPvTable pv;
  struct TExponents {
    std::vector<double> b, x;  // ascending B
  };
  std::map<double, TExponents> exponents;  // PVD by T
  struct TSteinmetz {
    std::vector<double> f, b;           // ascending
    std::vector<double> alpha, beta;    // [i·b.size() + j], 0 = none
  };
  std::map<double, TSteinmetz> steinmetz;  // PV_STEINMETZ by T
};

namespace {

using gb::data::TDataSet;

QString FamilyOf(const QString& kerntyp) {
  const qsizetype blank = kerntyp.indexOf(QLatin1Char(' '));
  return blank > 0 ? kerntyp.left(blank) : kerntyp;
}

// The loss tables of a grade; null when it has no sinusoidal loss table.
std::shared_ptr<const TAdviserLosses> ReadLosses(const gb::data::TDm& dm, const QString& name) {
  auto losses = std::make_shared<TAdviserLosses>();
  try {
    losses->pv = TPvTable::Read(dm, name);
  } catch (const gb::data::DataError&) {
    return nullptr;
  }
  if (losses->pv.IsEmpty()) return nullptr;
  try {
    const QString x = dm.CurveColumn(QStringLiteral("PVD"), name);
    const TDataSet set = dm.Query(QStringLiteral("SELECT T, B, %1 FROM %2\nWHERE %1 > 0\nORDER BY T, B")
                                      .arg(x, dm.CurveTable(QStringLiteral("PVD"), name)));
    for (int r = 0; r < set.RowCount(); ++r) {
      auto& e = losses->exponents[set.Number(r, 0)];
      e.b.push_back(set.Number(r, 1));
      e.x.push_back(set.Number(r, 2));
    }
  } catch (const gb::data::DataError&) {
    losses->exponents.clear();
  }
  try {
    const QString table = QStringLiteral("PV_STEINMETZ");
    const QString pv = dm.CurveColumn(table, name + QStringLiteral("_pvsin"));
    const QString a = dm.CurveColumn(table, name + QStringLiteral("_a"));
    const QString b = dm.CurveColumn(table, name + QStringLiteral("_b"));
    const TDataSet set = dm.Query(
        QStringLiteral("SELECT T, F, B, %2, %3 FROM %4\nWHERE %1 > 0 AND %2 > 0 AND %3 > 0")
            .arg(pv, a, b, dm.CurveTable(table, name + QStringLiteral("_pvsin"))));
    std::map<double, std::pair<std::set<double>, std::set<double>>> grids;
    for (int r = 0; r < set.RowCount(); ++r) {
      auto& g = grids[set.Number(r, 0)];
      g.first.insert(set.Number(r, 1));
      g.second.insert(set.Number(r, 2));
    }
    for (const auto& [T, g] : grids) {
      TAdviserLosses::TSteinmetz s;
      s.f.assign(g.first.begin(), g.first.end());
      s.b.assign(g.second.begin(), g.second.end());
      s.alpha.assign(s.f.size() * s.b.size(), 0.0);
      s.beta.assign(s.f.size() * s.b.size(), 0.0);
      losses->steinmetz.emplace(T, std::move(s));
    }
    for (int r = 0; r < set.RowCount(); ++r) {
      auto& s = losses->steinmetz[set.Number(r, 0)];
      const auto i = static_cast<std::size_t>(std::lower_bound(s.f.begin(), s.f.end(), set.Number(r, 1)) - s.f.begin());
      const auto j = static_cast<std::size_t>(std::lower_bound(s.b.begin(), s.b.end(), set.Number(r, 2)) - s.b.begin());
      s.alpha[i * s.b.size() + j] = set.Number(r, 3);
      s.beta[i * s.b.size() + j] = set.Number(r, 4);
    }
  } catch (const gb::data::DataError&) {
    losses->steinmetz.clear();
  }
  return losses;
}

// Where t lies between the bracket's ends on a logarithmic axis (0 at lo).
double LogShare(const TGridBracket& b, double v) {
  return b.exact ? 0.0 : std::log(v / b.lo) / std::log(b.hi / b.lo);
}

// The loss exponent x at (B, T): the PVD value, between its flux densities
// linear in ln B.
std::optional<double> LossExponent(const TAdviserLosses& losses, double B, double T) {
  const auto it = losses.exponents.find(T);
  if (it == losses.exponents.end()) return std::nullopt;
  const auto& e = it->second;
  const auto br = BracketOnGrid(e.b, B);
  if (!br) return std::nullopt;
  auto at = [&e](double b) {
    const auto k = static_cast<std::size_t>(std::lower_bound(e.b.begin(), e.b.end(), b) - e.b.begin());
    return e.x[k];
  };
  const double t = LogShare(*br, B);
  return br->exact ? at(br->lo) : (1 - t) * at(br->lo) + t * at(br->hi);
}

// α and β at (f, B, T): bilinear in ln f and ln B between the four
// PV_STEINMETZ points around (f, B) (two or one on a grid line).
std::optional<std::pair<double, double>> SteinmetzExponents(const TAdviserLosses& losses, double f, double B,
                                                            double T) {
  const auto it = losses.steinmetz.find(T);
  if (it == losses.steinmetz.end()) return std::nullopt;
  const auto& s = it->second;
  const auto bf = BracketOnGrid(s.f, f);
  const auto bb = BracketOnGrid(s.b, B);
  if (!bf || !bb) return std::nullopt;
  const double tf = LogShare(*bf, f), tb = LogShare(*bb, B);
  double alpha = 0, beta = 0;
  for (const auto& [fx, wf] : {std::pair{bf->lo, 1 - tf}, std::pair{bf->hi, tf}})
    for (const auto& [bx, wb] : {std::pair{bb->lo, 1 - tb}, std::pair{bb->hi, tb}}) {
      const double w = wf * wb;
      if (w == 0) continue;
      const auto i = static_cast<std::size_t>(std::lower_bound(s.f.begin(), s.f.end(), fx) - s.f.begin());
      const auto j = static_cast<std::size_t>(std::lower_bound(s.b.begin(), s.b.end(), bx) - s.b.begin());
      const double a = s.alpha[i * s.b.size() + j], b = s.beta[i * s.b.size() + j];
      if (!(a > 0) || !(b > 0)) return std::nullopt;  // a corner without figures
      alpha += w * a;
      beta += w * b;
    }
  return std::pair{alpha, beta};
}

// ---- inductor -----------------------------------------------------------

struct TInductorContext {
  const TInductorRequirement& req;
  const std::vector<TAdviserWire>& wires;
  double T = 0;      // core temperature for the loss: Ta + ΔT
  double ratio = 0;  // r as "Non-sinusoidal core loss density" shows it
};

// The thickest wire whose N turns fit (see the header); nothing when none does.
std::optional<TAdviserWire> ChooseAdviserWire(const TInductorContext& ctx, const TAdviserCore& core, double N,
                                              double& layers) {
  const double build = core.An / core.hWickel;  // room for the layers
  for (const TAdviserWire& w : ctx.wires) {
    if (N * m::Pi / 4 * w.d * w.d > ctx.req.fCu * core.An) continue;
    const double overall = w.d / std::sqrt(w.fcu);
    const double perLayer = std::floor(core.hWickel / overall);
    if (perLayer < 1) continue;
    layers = std::ceil(N / perLayer);
    if (layers * overall > build) continue;
    return w;
  }
  return std::nullopt;
}

// One candidate: the design, or the first test it fails.
int EvaluateInductor(const TInductorContext& ctx, const TAdviserCore& core, const TAdviserGrade& grade,
                     TInductorDesign& d) {
  const TInductorRequirement& req = ctx.req;
  if (!(core.Ae > 0) || !(core.le > 0) || !(core.An > 0) || !(core.hWickel > 0) || !(core.Ln > 0) ||
      !(core.Ve > 0) || !grade.dcBias || !(grade.mui > 0) || !(grade.Bs100 > 0) || !(grade.mua0 > 0))
    return kInductorNoData;

  // 1. "DC-BIAS" at 100 °C.
  const TDcBiasPoint p = DesignDcBias(core.Ae, core.le, grade.mui, grade.Bs100, grade.mua0, req.L, req.Idc, req.drop);
  if (p.verdict != TDcBiasPoint::kShown) return kInductorNoDesign;
  d.s = p.shown.s;
  d.al = p.shown.al;
  d.n = p.shown.n;
  d.mue = p.shown.mue;
  d.X0 = p.X0;
  const double N = d.n;

  // 2., 3. Winding and copper loss.
  const auto wire = ChooseAdviserWire(ctx, core, N, d.layers);
  if (!wire) return kInductorWinding;
  d.awg = wire->awg;
  d.d = wire->d;
  d.wire = QString::fromStdString(m::FormatGeneral(wire->d)) + QStringLiteral(" (AWG ") +
           QString::fromStdString(m::FormatGeneral(wire->awg)) + QLatin1Char(')');
  d.fCu = N * m::Pi * wire->d * wire->d / (4 * core.An);
  d.rdc = m::GetRdc(core.Ln, N, wire->d);
  d.racRdc = m::GetFr(wire->d, req.f, d.layers);
  if (!(d.racRdc > 0) || !std::isfinite(d.racRdc)) return kInductorWinding;  // beyond the Dowell formula's range
  d.rac = d.racRdc * d.rdc;
  const double rippleRms = req.ripple / (2 * std::sqrt(3.0));
  d.pCu = req.Idc * req.Idc * d.rdc + rippleRms * rippleRms * d.rac;

  // 4. Flux.
  d.bs = grade.Bs100;
  d.bdc = m::GetBx(p.X0, grade.Bs100);
  d.bac = req.L * req.ripple / (2 * N * core.Ae) * 1e6;
  d.bpk = d.bdc + d.bac;
  if (!(d.bpk < d.bs)) return kInductorSaturation;

  // 5. Core loss.
  d.ve = core.Ve;
  if (req.ripple == 0) {
    d.pvSine = 0.0;
    d.pv = 0.0;
    d.pCore = 0.0;
    d.pCoreIgse = 0.0;
  } else if (grade.losses) {
    const TAdviserLosses& losses = *grade.losses;
    const double sine = losses.pv.Estimate(req.f, d.bac, ctx.T);
    if (sine > 0) d.pvSine = sine;
    const auto x = LossExponent(losses, d.bac, ctx.T);
    if (sine > 0 && x && *x > 0) {
      d.pv = std::pow(ctx.ratio, *x - 1) * sine;
      d.pCore = *d.pv * core.Ve * 1e-6;  // kW/m³ · mm³ → W
    }
    if (sine > 0) {
      if (const auto ab = SteinmetzExponents(losses, req.f, d.bac, ctx.T)) {
        const double k = sine / (std::pow(req.f, ab->first) * std::pow(d.bac, ab->second));
        const double igse = m::IgseLoss(k, ab->first, ab->second, req.f,
                                        ConverterFlux(kContFlyback, req.duty, 0, d.bac));
        if (igse >= 0 && std::isfinite(igse)) d.pCoreIgse = igse * core.Ve * 1e-6;
      }
    }
  }
  if (d.pCore) d.pTotal = d.pCu + *d.pCore;

  // 6. Temperature rise.
  if (!(core.Rth > 0)) return kInductorNoRth;
  if (d.pTotal) {
    d.dT = core.Rth * *d.pTotal;
    if (*d.dT > req.dT) return kInductorTemperature;
  } else if (core.Rth * d.pCu > req.dT) {
    return kInductorTemperature;
  }
  return -1;
}

// ---- transformer --------------------------------------------------------

int EvaluateTransformer(const TTransformerRequirement& req, const TAdviserCore& core, const TAdviserGrade& grade,
                        TTransformerDesign& d) {
  if (!core.rthShown || !(core.Rth > 0)) return kTransformerNoRth;
  if (!(grade.dT > 0) || !(grade.Pv > 0)) return kTransformerNoData;
  TPtransInputs in;
  in.Ae = core.Ae;
  in.le = core.le;
  in.An = core.An;
  in.Ln = core.Ln;
  in.Pv = grade.Pv;
  in.fRef = grade.fRef;
  in.B = grade.Bref;
  in.Bs25 = grade.Bs25;
  in.nePRth = core.Rth;
  in.nePFreq = req.f;
  in.rgPConverterType = req.converter;
  in.nePTfCu = req.fCu;
  in.neRacRdc = 1;
  in.nePTCu = req.dT / 2;
  in.nePTFe = req.dT / 2;
  in.fmin = grade.fmin;
  in.fmax = grade.fmax;
  in.materialName = grade.name;
  // Only grades made for f: above the range of use "Ptrans" refuses it (the
  // power would be overstated), below it the page only estimates.
  if (FrequencyAboveUse(in) || (grade.fmin > 0 && req.f < grade.fmin)) return kTransformerFrequency;
  const TPtransResults r = CalculatePtrans(in);
  if (!r.P || !r.dB || !r.J) return kTransformerNoData;
  d.ptrans = *r.P;
  d.margin = d.ptrans / req.P;
  d.dB = *r.dB;
  d.J = *r.J;
  d.rth = core.Rth;
  d.ve = core.Ve;
  if (!(d.ptrans >= req.P)) return kTransformerPower;
  return -1;
}

// Code run before the sweep (seen with Qt 6 and the C library on processors
// with AVX-512) can leave the upper halves of the vector registers in use.
// Every SSE instruction of the double arithmetic then waits for them: the
// sweep ran five times slower.  VZEROUPPER clears them; the lower halves,
// which SSE code uses, stay as they are.
void ClearUpperVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx)
    __asm__ volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                     "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}

// ---- ranking ------------------------------------------------------------

template <class Design, class Key>
void RankAndMark(std::vector<Design>& designs, Key key) {
  std::vector<std::pair<double, double>> points;
  std::vector<std::size_t> index;
  for (std::size_t i = 0; i < designs.size(); ++i)
    if (const auto k = key(designs[i])) {
      points.push_back(*k);
      index.push_back(i);
    }
  const std::vector<bool> front = ParetoFront(points);
  for (std::size_t i = 0; i < index.size(); ++i) designs[index[i]].pareto = front[i];
}

}  // namespace

// ---- public -------------------------------------------------------------

TAdviserCatalogue ReadAdviserCatalogue(gb::data::TDm& dm) {
  TAdviserCatalogue c;
  const TDataSet cores = dm.Query(QStringLiteral(
      "SELECT Kerntyp, Ae, le, Ve, An, Ln, hWickel, Rth, RthAnzeige FROM Kernform\nWHERE Anzeige = 1\n"
      "ORDER BY CORE_SOURCE_ID = 2, Kerntyp COLLATE natural_order"));
  for (int r = 0; r < cores.RowCount(); ++r) {
    TAdviserCore core;
    core.kerntyp = cores.Text(r, 0);
    core.family = FamilyOf(core.kerntyp);
    core.Ae = cores.Number(r, 1);
    core.le = cores.Number(r, 2);
    core.Ve = cores.Number(r, 3);
    core.An = cores.Number(r, 4);
    core.Ln = cores.Number(r, 5);
    core.hWickel = cores.Number(r, 6);
    core.Rth = cores.Number(r, 7);
    core.rthShown = cores.Value(r, 8).toLongLong() != 0;
    c.cores.push_back(core);
  }

  const TDataSet grades = dm.Query(QStringLiteral(
      "SELECT Name, mui, Bs25, Bs100, Pv, f, B, dT, mua, fmin, fmax FROM Material\nWHERE Aktuell = 1\n"
      "ORDER BY Name COLLATE natural_order"));
  for (int r = 0; r < grades.RowCount(); ++r) {
    TAdviserGrade g;
    g.name = grades.Text(r, 0);
    g.mui = grades.Number(r, 1);
    g.Bs25 = grades.Number(r, 2);
    g.Bs100 = grades.Number(r, 3);
    g.Pv = grades.Number(r, 4);
    g.fRef = grades.Number(r, 5);
    g.Bref = grades.Number(r, 6);
    g.dT = grades.Number(r, 7);
    g.dcBias = grades.Value(r, 8).toLongLong() != 0;
    g.fmin = grades.Number(r, 9);
    g.fmax = grades.Number(r, 10);
    // µa at B = 0 as "DC-BIAS" reads it at 100 °C.
    try {
      g.mua0 = dm.FasterGetMuaB(g.name + QStringLiteral("T100"), 0, true);
    } catch (const gb::data::DataError&) {
      g.mua0 = 0;
    }
    dm.CloseMuaB();
    g.losses = ReadLosses(dm, g.name);
    c.grades.push_back(g);
  }

  const TDataSet wires = dm.Query(QStringLiteral("SELECT AWG, GROESSE, FCU FROM DRAHT\nORDER BY AWG"));
  for (int r = 0; r < wires.RowCount(); ++r) {
    const TAdviserWire w{wires.Number(r, 0), wires.Number(r, 1), wires.Number(r, 2)};
    if (w.d > 0 && w.fcu > 0) c.wires.push_back(w);
  }
  return c;
}

namespace {

std::optional<TAdviserRefusal> Refuse(const char* input, const QString& text) {
  return TAdviserRefusal{QString::fromLatin1(input), text};
}

}  // namespace

std::optional<TAdviserRefusal> CheckAdviserRequirement(const TAdviserInputs& in) {
  // A unit's first refusal, named by the option of the box it focuses.
  auto unit = [](const TWarnings& refused, TInputRanges ranges) -> std::optional<TAdviserRefusal> {
    if (refused.empty()) return std::nullopt;
    const TInputRange* range = RangeOfBox(ranges, refused.front().focus);
    return TAdviserRefusal{range ? QString::fromLatin1(range->option) : QString(), refused.front().text};
  };
  auto outside = [](const TInputRange& range, double value) -> std::optional<TAdviserRefusal> {
    if (const auto refused = RangeRefusal(range, value)) return TAdviserRefusal{QString::fromLatin1(range.option), refused->text};
    return std::nullopt;
  };
  double Ta = 0, dT = 0, fCu = 0, f = 0;
  if (in.mode == TAdviserMode::kInductor) {
    const TInductorRequirement& r = in.inductor;
    TDcBiasInputs bias;  // "Calculate": the plot group is the design's
    bias.copyToPlot = true;
    bias.L = r.L;
    bias.Idc = r.Idc;
    bias.dmurev = r.drop;
    if (auto refused = unit(CheckDcBiasInput(bias), kDcBiasRanges)) return refused;
    if (auto refused = outside(kAdviseRippleRange, r.ripple)) return refused;
    TCoreLossInputs loss;  // the ripple's waveform
    loss.converter = kContFlyback;
    loss.delta = r.duty;
    if (auto refused = unit(CheckCoreLossInput(loss), kCoreLossRanges)) return refused;
    f = r.f;
    Ta = r.Ta;
    dT = r.dT;
    fCu = r.fCu;
  } else {
    const TTransformerRequirement& r = in.transformer;
    if (auto refused = outside(kAdvisePowerRange, r.P)) return refused;
    if (ConverterFactor(r.converter) == 0)
      return Refuse("converter", QStringLiteral("The converter must be push-pull, single-ended or flyback!"));
    f = r.f;
    Ta = r.Ta;
    dT = r.dT;
    fCu = r.fCu;
  }
  const std::pair<const TInputRange&, double> common[] = {{kAdviseFrequencyRange, f},
                                                          {kAdviseAmbientRange, Ta},
                                                          {kAdviseRiseRange, dT},
                                                          {kAdviseCopperRange, fCu}};
  for (const auto& [range, value] : common)
    if (auto refused = outside(range, value)) return refused;
  return std::nullopt;
}

std::optional<TAdviserRefusal> CheckAdviserInputs(const TAdviserCatalogue& catalogue, const TAdviserInputs& in) {
  if (auto refused = CheckAdviserRequirement(in)) return refused;
  const TAdviserFilters& filters = in.filters;
  for (const QString& family : filters.families) {
    const bool known = std::any_of(catalogue.cores.begin(), catalogue.cores.end(), [&](const TAdviserCore& c) {
      return c.family.compare(family, Qt::CaseInsensitive) == 0;
    });
    if (!known) {
      QStringList all;
      for (const TAdviserCore& c : catalogue.cores)
        if (!all.contains(c.family)) all << c.family;
      return Refuse("families", QStringLiteral("The catalogue has no core family '%1' (the families: %2)!")
                                    .arg(family, all.join(QLatin1Char(','))));
    }
  }
  for (const QString& grade : filters.grades) {
    const bool known = std::any_of(catalogue.grades.begin(), catalogue.grades.end(), [&](const TAdviserGrade& g) {
      return g.name.compare(grade, Qt::CaseInsensitive) == 0;
    });
    if (!known) {
      QStringList all;
      for (const TAdviserGrade& g : catalogue.grades) all << g.name;
      return Refuse("grades", QStringLiteral("The catalogue has no current grade '%1' (the grades: %2)!")
                                  .arg(grade, all.join(QLatin1Char(','))));
    }
  }
  if (filters.maxVe && (!(*filters.maxVe > 0) || !std::isfinite(*filters.maxVe)))
    return Refuse("max-ve", QStringLiteral("The largest Ve [mm³] must be greater than 0!"));
  if (filters.top && *filters.top < 1)
    return Refuse("top", QStringLiteral("The number of designs must be a whole number of at least 1!"));
  if (in.threads < 0) return Refuse("threads", QStringLiteral("The number of threads must not be negative!"));
  return std::nullopt;
}

QString AdviserTestKey(TAdviserMode mode, int test) {
  static const char* const inductor[] = {"noData", "noDesign", "winding", "saturation", "noRth", "temperature"};
  static const char* const transformer[] = {"noRth", "noData", "frequency", "power"};
  if (mode == TAdviserMode::kInductor)
    return test >= 0 && test < kInductorTestCount ? QString::fromLatin1(inductor[test]) : QString();
  return test >= 0 && test < kTransformerTestCount ? QString::fromLatin1(transformer[test]) : QString();
}

QString AdviserTestText(const TAdviserInputs& in, int test) {
  const auto n = [](double v) { return QString::fromStdString(m::FormatGeneral(v)); };
  if (in.mode == TAdviserMode::kInductor) {
    switch (test) {
      case kInductorNoData: return QStringLiteral("lack the data of \"DC-BIAS\"");
      case kInductorNoDesign: return QStringLiteral("get no design on \"DC-BIAS\"");
      case kInductorWinding: return QStringLiteral("take no wire at fCu %1").arg(n(in.inductor.fCu));
      case kInductorSaturation: return QStringLiteral("saturate");
      case kInductorNoRth: return QStringLiteral("have no thermal resistance");
      case kInductorTemperature: return QStringLiteral("run hotter than %1 K").arg(n(in.inductor.dT));
      default: return QString();
    }
  }
  switch (test) {
    case kTransformerNoRth: return QStringLiteral("have no thermal resistance");
    case kTransformerNoData: return QStringLiteral("lack the data of \"Ptrans\"");
    case kTransformerFrequency:
      return QStringLiteral("are not made for %1 kHz (outside their range of use)").arg(n(in.transformer.f));
    case kTransformerPower: return QStringLiteral("transfer less than %1 W").arg(n(in.transformer.P));
    default: return QString();
  }
}

QString AdviserFailureSummary(const TAdviserInputs& in, const TAdviserResults& results) {
  if (results.feasible > 0) return QString();
  if (results.candidates == 0) return QStringLiteral("No core type and grade pass the filters.");
  QStringList parts;
  for (std::size_t t = 0; t < results.failures.size(); ++t)
    if (results.failures[t] > 0) parts << QStringLiteral("%1 %2").arg(results.failures[t]).arg(AdviserTestText(in, int(t)));
  return QStringLiteral("All %1 candidates fail: %2.").arg(results.candidates).arg(parts.join(QStringLiteral(", ")));
}

std::vector<bool> ParetoFront(const std::vector<std::pair<double, double>>& points) {
  // Sweep by a ascending: a point is on the front when its b is the least
  // of its a (ties in a share it) and below every b of a smaller a.
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return points[x] < points[y]; });
  std::vector<bool> front(points.size(), false);
  double bestBefore = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    const double a = points[order[i]].first;
    const double groupBest = points[order[i]].second;  // sorted: the least b of this a first
    while (j < order.size() && points[order[j]].first == a) {
      const double b = points[order[j]].second;
      front[order[j]] = b == groupBest && b < bestBefore;
      ++j;
    }
    bestBefore = std::min(bestBefore, groupBest);
    i = j;
  }
  return front;
}

TAdviserResults Advise(const TAdviserCatalogue& catalogue, const TAdviserInputs& in, TAdviserProgress* progress) {
  if (const auto refusal = CheckAdviserInputs(catalogue, in))
    throw std::invalid_argument(("--" + refusal->input + ": " + refusal->text).toStdString());
  const bool inductor = in.mode == TAdviserMode::kInductor;
  TAdviserResults out;
  out.mode = in.mode;
  out.failures.assign(inductor ? std::size_t(kInductorTestCount) : std::size_t(kTransformerTestCount), 0);

  // The candidates after the filters.
  const TAdviserFilters& f = in.filters;
  std::vector<int> cores, grades;
  for (int i = 0; i < int(catalogue.cores.size()); ++i) {
    const TAdviserCore& c = catalogue.cores[std::size_t(i)];
    if (!f.families.isEmpty() && !f.families.contains(c.family, Qt::CaseInsensitive)) continue;
    if (f.maxVe && !(c.Ve <= *f.maxVe)) continue;
    cores.push_back(i);
  }
  for (int i = 0; i < int(catalogue.grades.size()); ++i)
    if (f.grades.isEmpty() || f.grades.contains(catalogue.grades[std::size_t(i)].name, Qt::CaseInsensitive))
      grades.push_back(i);
  out.candidates = int(cores.size() * grades.size());
  if (progress) {
    progress->total = out.candidates;
    progress->done = 0;
  }

  TInductorContext ctx{in.inductor, catalogue.wires, in.inductor.Ta + in.inductor.dT, 0};
  if (inductor) {
    // r of "Cont. flyback" at D, rounded as the page shows it.
    const auto r = EquivalentFrequencyRatio(kContFlyback, in.inductor.duty, 0);
    ctx.ratio = r ? m::RoundHalfEven(*r, 2) : 0;
    // The loss tables are read at the core temperature itself: one they do
    // not hold leaves every core loss unknown, which the user should hear.
    std::set<double> held;
    for (int gi : grades)
      if (const auto& losses = catalogue.grades[std::size_t(gi)].losses)
        for (double T : losses->pv.Temperatures()) held.insert(T);
    if (in.inductor.ripple > 0 && !held.empty() && !held.count(ctx.T)) {
      QStringList list;
      for (double T : held) list << QString::fromStdString(m::FormatGeneral(T));
      out.warnings << QStringLiteral("The loss tables hold no values at Ta + ΔT = %1 °C (they hold %2 °C): every core "
                                     "loss is unknown.")
                          .arg(QString::fromStdString(m::FormatGeneral(ctx.T)), list.join(QStringLiteral(", ")));
    }
  }

  // Core types are shared out among the threads; each keeps its results
  // per core, so the merge below gives the same order whatever the timing.
  std::vector<std::vector<TInductorDesign>> inductorsByCore(inductor ? cores.size() : 0);
  std::vector<std::vector<TTransformerDesign>> transformersByCore(inductor ? 0 : cores.size());
  std::vector<std::vector<int>> failuresByCore(cores.size());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false}, aborted{false};
  std::mutex report;
  std::exception_ptr failure;  // the first exception of a worker, thrown again below
  auto sweep = [&] {
    for (;;) {
      ClearUpperVectorState();
      if (aborted) return;
      if (progress && progress->cancel) {
        stopped = true;
        return;
      }
      const std::size_t slot = next++;
      if (slot >= cores.size()) return;
      const TAdviserCore& core = catalogue.cores[std::size_t(cores[slot])];
      std::vector<int>& failures = failuresByCore[slot];
      failures.assign(out.failures.size(), 0);
      for (int gi : grades) {
        const TAdviserGrade& grade = catalogue.grades[std::size_t(gi)];
        int failed = -1;
        if (inductor) {
          TInductorDesign d;
          failed = EvaluateInductor(ctx, core, grade, d);
          if (failed < 0) {
            d.core = cores[slot];
            d.grade = gi;
            d.kerntyp = core.kerntyp;
            d.gradeName = grade.name;
            inductorsByCore[slot].push_back(std::move(d));
          }
        } else {
          TTransformerDesign d;
          failed = EvaluateTransformer(in.transformer, core, grade, d);
          if (failed < 0) {
            d.core = cores[slot];
            d.grade = gi;
            d.kerntyp = core.kerntyp;
            d.gradeName = grade.name;
            transformersByCore[slot].push_back(std::move(d));
          }
        }
        if (failed >= 0) ++failures[std::size_t(failed)];
      }
      if (progress) {
        progress->done += int(grades.size());
        const std::lock_guard<std::mutex> lock(report);
        if (inductor && progress->onInductors && !inductorsByCore[slot].empty())
          progress->onInductors(inductorsByCore[slot]);
        if (!inductor && progress->onTransformers && !transformersByCore[slot].empty())
          progress->onTransformers(transformersByCore[slot]);
      }
    }
  };
  auto work = [&] {
    try {
      sweep();
    } catch (...) {
      const std::lock_guard<std::mutex> lock(report);
      if (!failure) failure = std::current_exception();
      aborted = true;
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::min<std::size_t>(in.threads > 0 ? std::size_t(in.threads) : hardware, std::max<std::size_t>(1, cores.size()));
  {
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
  out.cancelled = stopped;

  for (std::size_t slot = 0; slot < cores.size(); ++slot) {
    for (std::size_t t = 0; t < failuresByCore[slot].size(); ++t) out.failures[t] += failuresByCore[slot][t];
    if (inductor)
      for (auto& d : inductorsByCore[slot]) out.inductors.push_back(std::move(d));
    else
      for (auto& d : transformersByCore[slot]) out.transformers.push_back(std::move(d));
  }

  if (inductor) {
    out.feasible = int(out.inductors.size());
    RankAndMark(out.inductors, [](const TInductorDesign& d) -> std::optional<std::pair<double, double>> {
      if (!d.pTotal) return std::nullopt;
      return std::pair{d.ve, *d.pTotal};
    });
    const double unknown = std::numeric_limits<double>::infinity();
    std::stable_sort(out.inductors.begin(), out.inductors.end(), [&](const TInductorDesign& a, const TInductorDesign& b) {
      if (a.ve != b.ve) return a.ve < b.ve;
      const double la = a.pTotal.value_or(unknown), lb = b.pTotal.value_or(unknown);
      if (la != lb) return la < lb;
      if (a.core != b.core) return a.core < b.core;
      return a.grade < b.grade;
    });
    if (f.top && int(out.inductors.size()) > *f.top) out.inductors.resize(std::size_t(*f.top));
    // Every figure a design lacks has its reason (unless the core temperature
    // warning above already gives it for all).
    int noLoss = 0, noIgse = 0;
    for (const TInductorDesign& d : out.inductors) {
      noLoss += !d.pCore;
      noIgse += d.pCore && !d.pCoreIgse;
    }
    const auto n = [](double v) { return QString::fromStdString(m::FormatGeneral(v)); };
    if (noLoss > 0 && out.warnings.isEmpty())
      out.warnings << QStringLiteral("%1 of the %2 designs have no core loss: their B̂ac lies outside the loss tables "
                                     "of their grade at f = %3 kHz and Ta + ΔT = %4 °C, or the grade has none. Their "
                                     "loss is unknown (no Pcore, Ptotal or ΔT), not 0.")
                          .arg(noLoss)
                          .arg(out.inductors.size())
                          .arg(n(in.inductor.f), n(ctx.T));
    if (noIgse > 0)
      out.warnings << QStringLiteral("%1 of the designs with a core loss have no iGSE estimate: their grade has no "
                                     "Steinmetz coefficients at f = %2 kHz, their B̂ac and Ta + ΔT = %3 °C.")
                          .arg(noIgse)
                          .arg(n(in.inductor.f), n(ctx.T));
  } else {
    out.feasible = int(out.transformers.size());
    RankAndMark(out.transformers, [](const TTransformerDesign& d) -> std::optional<std::pair<double, double>> {
      return std::pair{d.ve, -d.margin};
    });
    std::stable_sort(out.transformers.begin(), out.transformers.end(),
                     [](const TTransformerDesign& a, const TTransformerDesign& b) {
                       if (a.ve != b.ve) return a.ve < b.ve;
                       if (a.margin != b.margin) return a.margin > b.margin;
                       if (a.core != b.core) return a.core < b.core;
                       return a.grade < b.grade;
                     });
    if (f.top && int(out.transformers.size()) > *f.top) out.transformers.resize(std::size_t(*f.top));
  }
  return out;
}

}  // namespace gb::calc
