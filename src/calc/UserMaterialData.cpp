#include "UserMaterialData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ComplexPermeability.h"
#include "MaterialCurves.h"
#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/Constants.h"

namespace gb::calc {

namespace {

using gb::data::TComplexPoint;
using gb::data::TLossPoint;
using gb::data::TRealPoint;
using gb::data::TSteinmetzRange;

QString Figure(double v) { return QString::number(v, 'g', 6); }

// Four significant digits, as the catalogue rounds its loss figures.
double Round4(double v) {
  if (!(v > 0) || !std::isfinite(v)) return v;
  const double scale = std::pow(10.0, 3 - static_cast<int>(std::floor(std::log10(v))));
  return std::round(v * scale) / scale;
}

bool Finite(const TRealPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Checks a curve of (x, y) points: numbers, x rising, y above 0 (or any sign).
void CheckCurve(TMaterialCheck& c, const std::vector<TRealPoint>& points, const QString& field, const QString& x,
                const QString& y, bool rising, bool positive) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const TRealPoint& p = points[i];
    if (!Finite(p)) {
      c.faults << QStringLiteral("%1, row %2: not a number.").arg(field).arg(row);
      continue;
    }
    if (rising && i > 0 && !(p.X > points[i - 1].X))
      c.faults << QStringLiteral("%1, row %2: %3 must rise from row to row (%4 after %5).")
                      .arg(field)
                      .arg(row)
                      .arg(x, Figure(p.X), Figure(points[i - 1].X));
    if (positive && !(p.Y > 0))
      c.faults << QStringLiteral("%1, row %2: %3 must be above 0 (%4).").arg(field).arg(row).arg(y, Figure(p.Y));
  }
}

// ∂ln y/∂ln x at each point of a rising, positive series: through both
// neighbours where there are two, else through the one there is.
std::vector<double> LocalExponents(const std::vector<std::pair<double, double>>& xy) {
  std::vector<double> k(xy.size(), 0.0);
  if (xy.size() < 2) return k;
  for (std::size_t i = 0; i < xy.size(); ++i) {
    const std::size_t a = i == 0 ? 0 : i - 1;
    const std::size_t b = i + 1 == xy.size() ? i : i + 1;
    k[i] = std::log(xy[b].second / xy[a].second) / std::log(xy[b].first / xy[a].first);
  }
  return k;
}

double BsAt(const TUserMaterial& m, double T) {
  if (m.Bs25 > 0 && m.Bs100 > 0) return m.Bs25 + (m.Bs100 - m.Bs25) * (T - 25) / 75;
  return m.Bs25 > 0 ? m.Bs25 : m.Bs100;
}

const TSteinmetzRange* RangeAt(const std::vector<TSteinmetzRange>& ranges, double f) {
  for (const TSteinmetzRange& r : ranges)
    if ((r.fmin <= 0 || f >= r.fmin * (1 - 1e-12)) && (r.fmax <= 0 || f <= r.fmax * (1 + 1e-12))) return &r;
  return nullptr;
}

}  // namespace

const std::vector<TScalarField>& ScalarFields() {
  using M = TUserMaterial;
  static const std::vector<TScalarField> fields = {
      {"mui", &M::mui, "µi", "", 1, 100000, 0},
      {"Bs25", &M::Bs25, "Bs at 25 °C", "mT", 10, 1000, 0},
      {"Bs100", &M::Bs100, "Bs at 100 °C", "mT", 10, 1000, 0},
      {"Hc25", &M::Hc25, "Hc at 25 °C", "A/m", 0.01, 1000, 2},
      {"Hc100", &M::Hc100, "Hc at 100 °C", "A/m", 0.01, 1000, 2},
      {"Tc", &M::Tc, "Tc", "°C", 20, 600, 0},
      {"fmin", &M::fmin, "f min (optimum range)", "kHz", 0.001, 100000, 3},
      {"fmax", &M::fmax, "f max (optimum range)", "kHz", 0.001, 100000, 3},
      {"tandmuei", &M::tandmuei, "tan δ / µi at fmax", "10E-6", 0.001, 1e6, 3},
      {"hb", &M::hb, "ηB", "10E-6 / mT", 0.0001, 10000, 4},
      {"af", &M::af, "αF", "10E-6 / K", -100, 100, 3},
      {"Dichte", &M::Dichte, "Density", "kg/m3", 1000, 10000, 0},
      {"dcresist", &M::dcresist, "DC resistivity", "Ω·m", 1e-6, 1e9, 6},
      {"Pv", &M::Pv, "Pv (reference point)", "kW/m3", 0.001, 100000, 3},
      {"f", &M::f, "f of Pv", "kHz", 0.001, 100000, 3},
      {"B", &M::B, "B of Pv", "mT", 0.1, 1000, 1},
      {"T", &M::T, "T of Pv", "°C", -60, 300, 1},
      {"dT", &M::dT, "dTmax (permitted temperature rise)", "K", 1, 200, 1},
      {"SteinmetzBmax", &M::steinmetzBmax, "B max of the Steinmetz table", "mT", 1, 1000, 1},
      {"SteinmetzTmin", &M::steinmetzTmin, "T min of the Steinmetz table", "°C", -60, 300, 1},
      {"SteinmetzTmax", &M::steinmetzTmax, "T max of the Steinmetz table", "°C", -60, 300, 1},
  };
  return fields;
}

const TScalarField* FindScalarField(const QString& column) {
  for (const TScalarField& f : ScalarFields())
    if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const std::vector<double>& LossGridF() {
  static const std::vector<double> grid = {25, 50, 100, 200, 300, 500, 700, 1000, 2000, 3000};
  return grid;
}
const std::vector<double>& LossGridB() {
  static const std::vector<double> grid = {13, 25, 50, 100, 141, 200, 300};
  return grid;
}
const std::vector<double>& LossGridT() {
  static const std::vector<double> grid = {25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
  return grid;
}

TMaterialCheck CheckUserMaterial(const TUserMaterial& m) {
  TMaterialCheck c;
  for (const TScalarField& f : ScalarFields()) {
    const double v = m.*f.member;
    const QString unit = *f.unit ? QStringLiteral(" ") + QString::fromUtf8(f.unit) : QString();
    if (!std::isfinite(v))
      c.faults << QStringLiteral("%1: not a number.").arg(QString::fromUtf8(f.caption));
    else if (v != 0 && (v < f.minimum || v > f.maximum))
      c.faults << QStringLiteral("%1: %2 is outside %3 … %4%5 (0 or empty: not given).")
                      .arg(QString::fromUtf8(f.caption), Figure(v), Figure(f.minimum), Figure(f.maximum), unit);
  }
  if (m.fmin > 0 && m.fmax > 0 && m.fmin > m.fmax)
    c.faults
        << QStringLiteral("f min (optimum range): %1 kHz is above f max (%2 kHz).").arg(Figure(m.fmin), Figure(m.fmax));
  if (m.steinmetzTmin != 0 && m.steinmetzTmax != 0 && m.steinmetzTmin > m.steinmetzTmax)
    c.faults << QStringLiteral("T min of the Steinmetz table: above T max.");
  if (m.Bs25 > 0 && m.Bs100 > m.Bs25)
    c.warnings << QStringLiteral(
                      "Bs at 100 °C (%1 mT) is above Bs at 25 °C (%2 mT): a ferrite saturates lower when hot.")
                      .arg(Figure(m.Bs100), Figure(m.Bs25));
  if (m.Tc != 0 && (m.Tc < 80 || m.Tc > 350))
    c.warnings << QStringLiteral("Tc = %1 °C lies outside 80 … 350 °C, where ferrites have their Curie point.")
                      .arg(Figure(m.Tc));

  CheckCurve(c, m.muiT, QStringLiteral("µi(T)"), QStringLiteral("T"), QStringLiteral("µi"), true, true);
  CheckCurve(c, m.muaB25, QStringLiteral("µa(B) at 25 °C"), QStringLiteral("B"), QStringLiteral("µa"), true, true);
  CheckCurve(c, m.muaB100, QStringLiteral("µa(B) at 100 °C"), QStringLiteral("B"), QStringLiteral("µa"), true, true);
  CheckCurve(c, m.loop25, QStringLiteral("Hysteresis loop at 25 °C"), QStringLiteral("H"), QStringLiteral("B"), false,
             false);
  CheckCurve(c, m.loop100, QStringLiteral("Hysteresis loop at 100 °C"), QStringLiteral("H"), QStringLiteral("B"),
             false, false);
  CheckCurve(c, m.hbT, QStringLiteral("ηB(T)"), QStringLiteral("T"), QStringLiteral("ηB"), true, true);
  for (const auto* curve : {&m.muaB25, &m.muaB100})
    for (std::size_t i = 0; i < curve->size(); ++i)
      if ((*curve)[i].X < 0)
        c.faults << QStringLiteral("%1, row %2: B must not be negative.")
                        .arg(curve == &m.muaB25 ? QStringLiteral("µa(B) at 25 °C") : QStringLiteral("µa(B) at 100 °C"))
                        .arg(i + 1);
  for (const auto* loop : {&m.loop25, &m.loop100})
    if (!loop->empty() && loop->size() < 4)
      c.faults << QStringLiteral("%1: a loop needs at least 4 points.")
                      .arg(loop == &m.loop25 ? QStringLiteral("Hysteresis loop at 25 °C")
                                             : QStringLiteral("Hysteresis loop at 100 °C"));

  const QString cp = QStringLiteral("Complex permeability");
  for (std::size_t i = 0; i < m.complex.size(); ++i) {
    const TComplexPoint& p = m.complex[i];
    const int row = static_cast<int>(i) + 1;
    if (!std::isfinite(p.f) || !std::isfinite(p.mu1) || !std::isfinite(p.mu2)) {
      c.faults << QStringLiteral("%1, row %2: not a number.").arg(cp).arg(row);
      continue;
    }
    if (!(p.f > 0)) c.faults << QStringLiteral("%1, row %2: f must be above 0.").arg(cp).arg(row);
    if (i > 0 && !(p.f > m.complex[i - 1].f))
      c.faults << QStringLiteral("%1, row %2: f must rise from row to row (%3 after %4).")
                      .arg(cp)
                      .arg(row)
                      .arg(Figure(p.f), Figure(m.complex[i - 1].f));
    if (p.mu2 < 0)
      c.faults << QStringLiteral("%1, row %2: µ'' must not be negative (%3).").arg(cp).arg(row).arg(Figure(p.mu2));
    if (p.mu1 < 0)
      c.warnings << QStringLiteral("%1, row %2: µ' is negative (%3): right only past a resonance.")
                        .arg(cp)
                        .arg(row)
                        .arg(Figure(p.mu1));
  }

  // Losses: a table or the law, not both.
  const QString lt = QStringLiteral("Loss table");
  if (!m.losses.empty() && !m.steinmetz.empty())
    c.faults << QStringLiteral("Losses: give the loss table or the Steinmetz coefficients, not both.");
  std::map<std::tuple<double, double, double>, int> seen;
  for (std::size_t i = 0; i < m.losses.size(); ++i) {
    const TLossPoint& p = m.losses[i];
    const int row = static_cast<int>(i) + 1;
    if (!std::isfinite(p.f) || !std::isfinite(p.B) || !std::isfinite(p.T) || !std::isfinite(p.pv)) {
      c.faults << QStringLiteral("%1, row %2: not a number.").arg(lt).arg(row);
      continue;
    }
    if (!(p.f > 0) || !(p.B > 0)) c.faults << QStringLiteral("%1, row %2: f and B must be above 0.").arg(lt).arg(row);
    if (!(p.pv > 0))
      c.faults << QStringLiteral("%1, row %2: Pv must be above 0 (%3).").arg(lt).arg(row).arg(Figure(p.pv));
    const auto key = std::make_tuple(p.f, p.B, p.T);
    if (const auto it = seen.find(key); it != seen.end())
      c.faults << QStringLiteral("%1, row %2: f, B, T as in row %3.").arg(lt).arg(row).arg(it->second);
    else
      seen.emplace(key, row);
  }
  // Pv rises with f and with B: a fall is shown, real measurements can have one.
  for (std::size_t i = 0; i < m.losses.size(); ++i)
    for (std::size_t j = 0; j < m.losses.size(); ++j) {
      const TLossPoint& a = m.losses[i];
      const TLossPoint& b = m.losses[j];
      if (a.T != b.T || !(b.pv < a.pv)) continue;
      const bool alongF = a.B == b.B && b.f > a.f;
      const bool alongB = a.f == b.f && b.B > a.B;
      if (alongF || alongB)
        c.warnings << QStringLiteral("%1, row %2: Pv falls with %3 (%4 kW/m3 after %5 in row %6).")
                          .arg(lt)
                          .arg(j + 1)
                          .arg(alongF ? QStringLiteral("f") : QStringLiteral("B"), Figure(b.pv), Figure(a.pv))
                          .arg(i + 1);
    }
  const QString sc = QStringLiteral("Steinmetz coefficients");
  for (std::size_t i = 0; i < m.steinmetz.size(); ++i) {
    const TSteinmetzRange& s = m.steinmetz[i];
    const int row = static_cast<int>(i) + 1;
    for (double v : {s.fmin, s.fmax, s.k, s.alpha, s.beta, s.ct0, s.ct1, s.ct2})
      if (!std::isfinite(v)) {
        c.faults << QStringLiteral("%1, row %2: not a number.").arg(sc).arg(row);
        break;
      }
    if (!(s.k > 0) || !(s.alpha > 0) || !(s.beta > 0))
      c.faults << QStringLiteral("%1, row %2: k, α and β must be above 0.").arg(sc).arg(row);
    if (s.fmin < 0 || s.fmax < 0 || (s.fmax > 0 && s.fmin > s.fmax))
      c.faults << QStringLiteral("%1, row %2: the frequency range must run from f min up to f max.").arg(sc).arg(row);
  }

  // Plausibility.
  if (m.mui > 0 && !m.muaB25.empty() && Finite(m.muaB25.front()) && m.muaB25.front().Y > 0) {
    const double ratio = m.muaB25.front().Y / m.mui;
    if (ratio < 0.7 || ratio > 1.0 / 0.7)
      c.warnings << QStringLiteral("µa(B) at 25 °C starts at %1 (B = %2 mT), far from µi = %3.")
                        .arg(Figure(m.muaB25.front().Y), Figure(m.muaB25.front().X), Figure(m.mui));
  }
  const double bs = m.Bs25 > 0 ? m.Bs25 : m.Bs100;
  if (!m.complex.empty() && bs > 0) {
    const auto peak = std::max_element(m.complex.begin(), m.complex.end(),
                                       [](const TComplexPoint& a, const TComplexPoint& b) { return a.mu2 < b.mu2; });
    const double mui = m.mui > 0 ? m.mui : m.complex.front().mu1;
    // Snoek: (µi − 1)·fr ≤ (2/3)·(γ/2π)·Bs for a spinel ferrite, γ/2π = 28.0 GHz/T.
    const double product = (mui - 1) * peak->f * 1e3;
    const double limit = 2.0 / 3.0 * 28.0e9 * bs * 1e-3;
    if (peak->mu2 > 0 && product > limit)
      c.warnings << QStringLiteral(
                        "Snoek's limit: (µi − 1)·f at the µ'' peak (%1 kHz) is %2 GHz, above "
                        "(2/3)·γ/2π·Bs = %3 GHz. Check µi, the frequencies or Bs.")
                        .arg(Figure(peak->f), Figure(product / 1e9), Figure(limit / 1e9));
  }
  return c;
}

TMaterialTables MakeMaterialTables(const TUserMaterial& m) {
  TMaterialTables t;
  // µa over H: the same points as over B, H = B/(µ0·µa).
  auto overH = [](const std::vector<TRealPoint>& overB) {
    std::vector<TRealPoint> h;
    for (const TRealPoint& p : overB)
      if (p.Y > 0) h.push_back({p.X * 1e-3 / (gb::magnetics::Mu0 * p.Y), p.Y});
    std::sort(h.begin(), h.end(), [](const TRealPoint& a, const TRealPoint& b) { return a.X < b.X; });
    return h;
  };
  t.muaH25 = overH(m.muaB25);
  t.muaH100 = overH(m.muaB100);

  // The loss table: as entered, or from the law on the catalogue's grid.
  std::map<std::tuple<double, double, double>, std::pair<double, double>> law;  // (T, f, B) -> (α, β)
  if (!m.steinmetz.empty()) {
    for (double T : LossGridT()) {
      if ((m.steinmetzTmin != 0 || m.steinmetzTmax != 0) && (T < m.steinmetzTmin || T > m.steinmetzTmax)) continue;
      const double bLimit = m.steinmetzBmax > 0 ? m.steinmetzBmax : BsAt(m, T) > 0 ? 0.85 * BsAt(m, T) : 0;
      for (double f : LossGridF()) {
        const TSteinmetzRange* r = RangeAt(m.steinmetz, f);
        if (!r) continue;
        const double theta = r->ct0 - r->ct1 * T + r->ct2 * T * T;
        if (!(theta > 0)) continue;
        for (double B : LossGridB()) {
          if (bLimit > 0 && B > bLimit) continue;
          const double pv = Round4(r->k * std::pow(f, r->alpha) * std::pow(B, r->beta) * theta);
          if (!(pv > 0) || !std::isfinite(pv)) continue;
          t.pvt.push_back({f, B, T, pv});
          law[{T, f, B}] = {r->alpha, r->beta};
        }
      }
    }
  } else {
    for (const TLossPoint& p : m.losses)
      if (p.pv > 0) t.pvt.push_back(p);
  }
  std::sort(t.pvt.begin(), t.pvt.end(), [](const TLossPoint& a, const TLossPoint& b) {
    return std::tie(a.T, a.f, a.B) < std::tie(b.T, b.f, b.B);
  });
  t.power = !t.pvt.empty();

  // Local exponents at each point: the law's own, or along the table.
  std::map<std::tuple<double, double, double>, double> alpha, beta;  // (T, f, B)
  if (!law.empty()) {
    for (const auto& [key, ab] : law) {
      alpha[key] = ab.first;
      beta[key] = ab.second;
    }
  } else {
    std::map<std::pair<double, double>, std::vector<std::pair<double, double>>> byF, byB;  // (T,B)->(f,pv), (T,f)->(B,pv)
    for (const TLossPoint& p : t.pvt) {
      byF[{p.T, p.B}].push_back({p.f, p.pv});
      byB[{p.T, p.f}].push_back({p.B, p.pv});
    }
    for (auto& [key, series] : byF) {
      std::sort(series.begin(), series.end());
      const std::vector<double> k = LocalExponents(series);
      if (series.size() >= 2)
        for (std::size_t i = 0; i < series.size(); ++i) alpha[{key.first, series[i].first, key.second}] = k[i];
    }
    for (auto& [key, series] : byB) {
      std::sort(series.begin(), series.end());
      const std::vector<double> k = LocalExponents(series);
      if (series.size() >= 2)
        for (std::size_t i = 0; i < series.size(); ++i) beta[{key.first, key.second, series[i].first}] = k[i];
    }
  }
  for (const TLossPoint& p : t.pvt) {
    const auto key = std::make_tuple(p.T, p.f, p.B);
    const auto a = alpha.find(key);
    const auto b = beta.find(key);
    if (a == alpha.end() || b == beta.end() || !std::isfinite(a->second) || !std::isfinite(b->second)) continue;
    t.pvSteinmetz.push_back({p.T, p.f, p.B, p.pv, a->second, b->second});
  }

  // The frequency exponent at each B, T: at the reference frequency, or at
  // the tabulated frequency nearest to it (on a log scale).
  if (m.f > 0) {
    std::map<std::pair<double, double>, std::pair<double, double>> best;  // (B, T) -> (distance, x)
    for (const auto& s : t.pvSteinmetz) {
      const double d = std::fabs(std::log(s.F / m.f));
      auto it = best.find({s.B, s.T});
      if (it == best.end() || d < it->second.first) best[{s.B, s.T}] = {d, s.a};
    }
    for (const auto& [key, v] : best)
      if (v.second > 0) t.pvd.push_back({key.first, key.second, v.second});
  }

  // Pv = e^C·B^X at each f, T with two flux densities or more: least squares.
  std::map<std::pair<double, double>, std::vector<std::pair<double, double>>> fits;  // (F, T) -> (ln B, ln Pv)
  for (const TLossPoint& p : t.pvt) fits[{p.f, p.T}].push_back({std::log(p.B), std::log(p.pv)});
  for (const auto& [key, xy] : fits) {
    if (xy.size() < 2) continue;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : xy) {
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double n = static_cast<double>(xy.size());
    const double d = n * sxx - sx * sx;
    if (!(std::fabs(d) > 0)) continue;
    const double X = (n * sxy - sx * sy) / d;
    t.pvexpo.push_back({key.first, key.second, X, (sy - X * sx) / n});
  }
  return t;
}

QString CompleteLossReference(TUserMaterial& m, const TMaterialTables& t) {
  if (m.Pv > 0 || t.pvt.empty()) return QString();
  auto at = [&](double f, double B, double T) -> double {
    for (const TLossPoint& p : t.pvt)
      if (p.f == f && p.B == B && p.T == T) return p.pv;
    return 0;
  };
  double f = m.f, B = m.B, T = m.T;
  double pv = f > 0 && B > 0 ? at(f, B, T) : 0;
  if (!(pv > 0) && !(f > 0 && B > 0)) {
    f = B = T = 100;
    pv = at(f, B, T);
  }
  if (!(pv > 0))
    return QStringLiteral(
               "No loss reference point: give Pv with its f, B and T (the loss table has no value at %1 kHz, "
               "%2 mT, %3 °C). Without it the loss pages and \"Ptrans\" do not list the material.")
        .arg(Figure(f), Figure(B), Figure(T));
  m.Pv = pv;
  m.f = f;
  m.B = B;
  m.T = T;
  return QStringLiteral("Loss reference point taken from the loss table: Pv = %1 kW/m3 at %2 kHz, %3 mT, %4 °C.")
      .arg(Figure(pv), Figure(f), Figure(B), Figure(T));
}

TUserMaterial ReadMaterialAsEntered(const gb::data::TDm& dm, const QString& name) {
  if (const auto own = gb::data::ReadUserMaterial(dm, name)) return *own;
  const gb::data::TDataSet row =
      dm.Query(QStringLiteral("SELECT * FROM Material WHERE Name = :name"), {{QStringLiteral("name"), name}});
  if (row.IsEmpty()) throw gb::data::NoDataError();
  TUserMaterial m;
  m.name = name;
  for (const TScalarField& f : ScalarFields())
    if (row.FieldNames().contains(QLatin1String(f.column), Qt::CaseInsensitive))
      m.*f.member = row.Value(0, QLatin1String(f.column)).toDouble();
  // Each curve the grade has; a missing one stays empty.
  auto points = [](auto read) -> std::vector<TRealPoint> {
    try {
      return read();
    } catch (const gb::data::DataError&) {
      return {};
    }
  };
  m.muiT = points([&] {
    std::vector<TRealPoint> out;
    const gb::data::TDataSet set = dm.aqMuiT(name);
    for (int r = 0; r < set.RowCount(); ++r)
      out.push_back({set.Value(r, QStringLiteral("T")).toDouble(), set.Value(r, QStringLiteral("UI")).toDouble()});
    return out;
  });
  m.muaB25 = points([&] { return MuaCurve(dm, name, 0, false, false).points; });
  m.muaB100 = points([&] { return MuaCurve(dm, name, 0, true, false).points; });
  m.loop25 = points([&] { return HysteresisCurve(dm, name, 0, false).points; });
  m.loop100 = points([&] { return HysteresisCurve(dm, name, 0, true).points; });
  m.hbT = points([&] {
    std::vector<TRealPoint> out;
    const gb::data::TDataSet set =
        dm.Query(QStringLiteral("SELECT T, %1 FROM %2 WHERE %1 <> 0 ORDER BY T")
                     .arg(dm.CurveColumn(QStringLiteral("HBT"), name), dm.CurveTable(QStringLiteral("HBT"), name)));
    for (int r = 0; r < set.RowCount(); ++r) out.push_back({set.Value(r, 0).toDouble(), set.Value(r, 1).toDouble()});
    return out;
  });
  try {
    for (const TComplexRow& r : ComplexRows(dm, name))
      if (r.mu1 != 0 || r.mu2 != 0) m.complex.push_back({r.f, r.mu1, r.mu2});
  } catch (const gb::data::DataError&) {
  }
  try {
    const gb::data::TDataSet set =
        dm.Query(QStringLiteral("SELECT F, B, T, %1 FROM %2 WHERE %1 > 0 ORDER BY T, F, B")
                     .arg(dm.CurveColumn(QStringLiteral("PVT"), name), dm.CurveTable(QStringLiteral("PVT"), name)));
    for (int r = 0; r < set.RowCount(); ++r)
      m.losses.push_back({set.Value(r, 0).toDouble(), set.Value(r, 1).toDouble(), set.Value(r, 2).toDouble(),
                          set.Value(r, 3).toDouble()});
  } catch (const gb::data::DataError&) {
  }
  return m;
}

TPreparedMaterial PrepareUserMaterial(const gb::data::TDm& dm, TUserMaterial m, const QString& replacing) {
  TMaterialCheck check = CheckUserMaterial(m);
  if (const QString fault = gb::data::UserMaterialNameFault(dm, m.name, replacing); !fault.isEmpty())
    check.faults.prepend(fault);
  if (!check.ok()) throw TMaterialRefused(check.faults);
  TPreparedMaterial out;
  out.tables = MakeMaterialTables(m);
  if (const QString note = CompleteLossReference(m, out.tables); !note.isEmpty()) out.notes << note;
  out.tables = MakeMaterialTables(m);  // the loss exponents are taken at the reference frequency
  if (!(m.dT > 0))
    out.notes << QStringLiteral("No permitted temperature rise (dT): \"Ptrans\" does not list the material, as it "
                                "does not list a grade without one (in a MAS file: gaussbench.permittedTemperatureRise "
                                "in K).");
  out.material = std::move(m);
  out.notes << check.warnings;
  return out;
}

QStringList SaveUserMaterial(gb::data::TDm& dm, TUserMaterial m, const QString& replacing) {
  const TPreparedMaterial prepared = PrepareUserMaterial(dm, std::move(m), replacing);
  gb::data::WriteUserMaterial(dm, prepared.material, prepared.tables, replacing);
  return prepared.notes;
}

}  // namespace gb::calc
