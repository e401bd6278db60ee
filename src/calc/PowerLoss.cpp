#include "PowerLoss.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/AxisRange.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

namespace {

using gb::data::DataError;
using gb::data::NoDataError;
using gb::data::TDataSet;
using gb::magnetics::dVal;

double TextValue(const QString& text) { return dVal(text.toStdString()); }

// A query whose failure means the material has no data here.
TDataSet Read(const gb::data::TDm& dm, const QString& sql, const QVariantMap& params) {
  try {
    return dm.Query(sql, params);
  } catch (const NoDataError&) {
    throw;
  } catch (const DataError&) {
    throw NoDataError();
  }
}

QStringList Numbers(std::initializer_list<int> values) {
  QStringList list;
  for (int v : values) list << QString::number(v);
  return list;
}

double Density(gb::data::TDm& dm, const QString& name) {
  return dVal(dm.GetMaterialData(name, QStringLiteral("dichte")).toStdString());
}

// The grid values of one column at temperature T where the material has data.
std::vector<double> Grid(const gb::data::TDm& dm, const QString& table, const QString& axis, const QString& column,
                         const QString& valueColumn, double T) {
  const TDataSet set = Read(dm,
                            QStringLiteral("SELECT DISTINCT %1 FROM %2\nWHERE T = :T\nAND %3 > 0\nORDER BY 1")
                                .arg(axis, dm.CurveTable(table, valueColumn), column),
                            {{QStringLiteral("T"), T}});
  std::vector<double> grid;
  for (int r = 0; r < set.RowCount(); ++r) grid.push_back(set.Number(r, 0));
  return grid;
}

// Interpolation of a power law between (lo, q1) and (hi, q2): log q linear in log x.
double PowerLawBetween(const TGridBracket& b, double q1, double q2, double x) {
  if (b.exact) return q1;
  if (!(q1 > 0) || !(q2 > 0) || !(b.lo > 0)) return 0;
  const double t = std::log(x / b.lo) / std::log(b.hi / b.lo);
  return std::exp((1 - t) * std::log(q1) + t * std::log(q2));
}

}  // namespace

std::optional<TGridBracket> BracketOnGrid(const std::vector<double>& grid, double x) {
  if (grid.empty() || x < grid.front() || x > grid.back()) return std::nullopt;
  for (double v : grid)
    if (v == x) return TGridBracket{x, x, true};
  for (std::size_t i = 0; i + 1 < grid.size(); ++i)
    if (grid[i] < x && x < grid[i + 1]) return TGridBracket{grid[i], grid[i + 1], false};
  return std::nullopt;
}

TPvCaptions PvCaptions(int abscissa, int ordinate) {
  TPvCaptions c;
  switch (abscissa) {
    case kPvF:
      c = {"B [mT]", "T[°C]", "Power loss vs. f", "f [kHz]", {}, {}, {}};
      break;
    case kPvB:
      c = {"f [kHz]", "T[°C]", "Power loss vs. B", "B [mT]", {}, {}, {}};
      break;
    default:
      c = {"f [kHz]", "B [mT]", "Power loss vs. T", "T[°C]", {}, {}, {}};
      break;
  }
  switch (ordinate) {
    case kPvMass:
      c.leftTitle = "Pl [mW/g]";
      c.lblPvPv = "Plm [mW/g]";
      c.lblPvB = "B [mT]";
      break;
    case kPvPerformance:
      c.leftTitle = "f*Bmax [kHz*mT]";
      c.lblPvPv = "f*B [kHz*mT]";
      c.lblPvB = "Pl [kW/m3]";
      c.chartTitle = "Perform. fact. vs. f";
      c.lblFreq = "Pl [kW/m3]";
      break;
    default:
      c.leftTitle = "Pl [kW/m3]";
      c.lblPvPv = "Plm [kW/m3]";
      c.lblPvB = "B [mT]";
      break;
  }
  return c;
}

QStringList PvF10() { return Numbers({25, 50, 100, 200, 300, 500, 700, 1000, 2000, 3000}); }
QStringList PvF8() { return Numbers({25, 50, 100, 200, 300, 500, 700, 1000}); }
QStringList PvB6() { return Numbers({13, 25, 50, 100, 200, 300}); }
QStringList PvT14() { return Numbers({25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}); }
QStringList PvP11() { return Numbers({50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550}); }

QStringList PvFirstList(int abscissa, int ordinate) {
  if (ordinate == kPvPerformance) return PvP11();
  switch (abscissa) {
    case kPvF:
      return PvB6();
    case kPvB:
      return PvF8();
    default:
      return PvF10();
  }
}

QStringList PvSecondList(const gb::data::TDm& dm, const QString& materialName, int abscissa, int ordinate,
                         const QString& e1) {
  if (materialName.isEmpty()) return {};
  if (ordinate == kPvPerformance) return PvT14();  // the abscissa is f; the temperatures are fixed
  const QString column = dm.CurveColumn(QStringLiteral("PVT"), materialName);
  const QString from = dm.CurveTable(QStringLiteral("PVT"), materialName);
  const QVariantMap e{{QStringLiteral("e1"), TextValue(e1)}};
  if (abscissa == kPvT) {
    const TDataSet set = dm.Query(
        QStringLiteral("SELECT DISTINCT B FROM %2\nWHERE F = :e1\nAND T = 30\nAND %1 > 0\nORDER BY B").arg(column, from), e);
    QStringList list;
    for (int r = 0; r < set.RowCount(); ++r) list << set.Text(r, 0);
    return list;
  }
  const QString fixed = abscissa == kPvF ? QStringLiteral("B") : QStringLiteral("F");
  const TDataSet set =
      dm.Query(QStringLiteral("SELECT COUNT(*) FROM %3\nWHERE %1 = :e1\nAND %2 > 0").arg(fixed, column, from), e);
  return set.Number(0, 0) > 0 ? PvT14() : QStringList{};
}

double PvMassScale(double density) { return density != 0 ? 1000 / density : 0; }

double PerformanceFactor(double f, double P, double X, double C) {
  if (!(X > 0) || !(P > 0)) return 0;
  return f * std::pow(P / std::exp(C), 1 / X);
}

TPvFixed PvFixed(int abscissa, int ordinate, const QString& e1, const QString& e2) {
  const double v1 = TextValue(e1), v2 = TextValue(e2);
  if (ordinate == kPvPerformance) return {QString(), QString(), e2, std::nullopt, v1, v2};
  switch (abscissa) {
    case kPvF:
      return {QString(), e1, e2, std::nullopt, v1, v2};
    case kPvB:
      return {e1, QString(), e2, v1, std::nullopt, v2};
    default:
      return {e1, e2, QString(), v1, v2, std::nullopt};
  }
}

QString PvCurveTitle(const QString& materialName, int abscissa, int ordinate, const QString& e1, const QString& e2) {
  if (ordinate == kPvPerformance) return materialName + QStringLiteral("Pl") + e1 + QLatin1Char('T') + e2;
  switch (abscissa) {
    case kPvF:
      return materialName + QLatin1Char('B') + e1 + QLatin1Char('T') + e2;
    case kPvB:
      return materialName + QLatin1Char('F') + e1 + QLatin1Char('T') + e2;
    default:
      return materialName + QLatin1Char('F') + e1 + QLatin1Char('B') + e2;
  }
}

TPvCurveResult PvCurve(gb::data::TDm& dm, const QString& materialName, int materialN, int abscissa, int ordinate,
                       const QString& e1, const QString& e2) {
  TPvCurveResult out;
  const double v1 = TextValue(e1), v2 = TextValue(e2);
  const bool performance = ordinate == kPvPerformance;
  if (performance) abscissa = kPvF;  // the performance factor is always drawn over f
  out.fixed = PvFixed(abscissa, ordinate, e1, e2);
  out.curve.title = PvCurveTitle(materialName, abscissa, ordinate, e1, e2);
  out.curve.tag = materialN;
  QString sql;
  QVariantMap params{{QStringLiteral("e1"), v1}, {QStringLiteral("e2"), v2}};
  if (performance) {
    const QString cx = dm.CurveColumn(QStringLiteral("PVEXPO"), materialName + QLatin1Char('X'));
    const QString cc = dm.CurveColumn(QStringLiteral("PVEXPO"), materialName + QLatin1Char('C'));
    sql = QStringLiteral("SELECT F, T, %1, %2 FROM %3\nWHERE T = :e2\nORDER BY F")
              .arg(cx, cc, dm.CurveTable(QStringLiteral("PVEXPO"), materialName + QLatin1Char('X')));
    params.remove(QStringLiteral("e1"));
  } else {
    switch (abscissa) {
      case kPvF:
        sql = QStringLiteral("SELECT F, %1 FROM %2\nWHERE T = :e2\nAND B = :e1\nAND %1 > 0\nORDER BY F");
        break;
      case kPvB:
        sql = QStringLiteral("SELECT B, %1 FROM %2\nWHERE T = :e2\nAND F = :e1\nAND %1 > 0\nORDER BY B");
        break;
      default:
        sql = QStringLiteral("SELECT T, %1 FROM %2\nWHERE F = :e1\nAND B = :e2\nAND %1 > 0\nORDER BY T");
        break;
    }
    sql = sql.arg(dm.CurveColumn(QStringLiteral("PVT"), materialName),
                  dm.CurveTable(QStringLiteral("PVT"), materialName));
  }
  double k = 1;
  if (ordinate == kPvMass) {
    k = PvMassScale(Density(dm, materialName));
    if (k == 0) out.warnings.push_back({QStringLiteral("No density for this material!"), {}});
  }
  const TDataSet rows = Read(dm, sql, params);
  for (int r = 0; r < rows.RowCount(); ++r) {
    const double x = rows.Number(r, 0);
    const double y =
        performance ? PerformanceFactor(x, v1, rows.Number(r, 2), rows.Number(r, 3)) : rows.Number(r, 1) * k;
    if (y > 0 && std::isfinite(y)) out.curve.points.push_back({x, y});
    if (std::isfinite(y)) out.maximum = std::max(out.maximum, y);
  }
  return out;
}

std::optional<double> PvAxisMaximum(double M, bool logarithmic, double axisMaximum) {
  if (logarithmic) {
    const double m = gb::magnetics::CalculateMaximum(M);
    if (M != 0 && axisMaximum < m) return m;
    return std::nullopt;
  }
  if (axisMaximum < M) return M + M * 0.05;
  return std::nullopt;
}

std::optional<double> PvAxisMinimum(const TCurve& curve, bool logarithmic, double axisMinimum) {
  if (!logarithmic || curve.points.empty()) return std::nullopt;
  double lowest = curve.points.front().Y;
  for (const auto& p : curve.points) lowest = std::min(lowest, p.Y);
  const double n = gb::magnetics::CalculateMinimum(lowest);
  if (n != 0 && axisMinimum > n) return n;
  return std::nullopt;
}

TSteinmetzTable SteinmetzCoefficients(const gb::data::TDm& dm, const QString& materialName, int abscissa,
                                      const QString& F, const QString& B, const QString& T) {
  const QString table = QStringLiteral("PV_STEINMETZ");
  const QString pv = dm.CurveColumn(table, materialName + QStringLiteral("_pvsin"));
  const QString a = dm.CurveColumn(table, materialName + QStringLiteral("_a"));
  const QString b = dm.CurveColumn(table, materialName + QStringLiteral("_b"));
  TSteinmetzTable out;
  QString parameter, where;
  QVariantMap params;
  switch (abscissa) {
    case kPvF:
      parameter = QStringLiteral("F");
      out.parameterHeader = QStringLiteral("f [kHz]");
      where = QStringLiteral("WHERE T = :T");
      params = {{QStringLiteral("T"), TextValue(T)}};
      if (!B.isEmpty()) {
        where += QStringLiteral("\nAND B = :B");
        params.insert(QStringLiteral("B"), TextValue(B));
      }
      break;
    case kPvB:
      parameter = QStringLiteral("B");
      out.parameterHeader = QStringLiteral("B [mT]");
      where = QStringLiteral("WHERE T = :T\nAND F = :F");
      params = {{QStringLiteral("T"), TextValue(T)}, {QStringLiteral("F"), TextValue(F)}};
      break;
    default:
      parameter = QStringLiteral("T");
      out.parameterHeader = QStringLiteral("T [°C]");
      where = QStringLiteral("WHERE F = :F\nAND B = :B");
      params = {{QStringLiteral("F"), TextValue(F)}, {QStringLiteral("B"), TextValue(B)}};
      break;
  }
  const TDataSet set = Read(dm,
                            QStringLiteral("SELECT %1 / 1.0 AS PARAMETER, %2 / 1.0 AS PV_SIN, %3 / 1.0 AS ALFA, "
                                           "%4 / 1.0 AS BETA FROM %5\n%6\nAND %2 > 0\nORDER BY 1")
                                .arg(parameter, pv, a, b,
                                     dm.CurveTable(table, materialName + QStringLiteral("_pvsin")), where),
                            params);
  for (int r = 0; r < set.RowCount(); ++r)
    out.rows.push_back({set.Number(r, 0), set.Number(r, 1), set.Number(r, 2), set.Number(r, 3)});
  return out;
}

QStringList SteinmetzHeaders(const QString& parameterHeader) {
  return {parameterHeader, QStringLiteral("Pvsin [kW/m3]"), QStringLiteral("α [-]"), QStringLiteral("β [-]")};
}

double LookupPvValue(const gb::data::TDm& dm, const QString& materialName, double f, double B, double T) {
  const QString column = dm.CurveColumn(QStringLiteral("PVT"), materialName);
  const TDataSet set = Read(dm,
                            QStringLiteral("SELECT %1 FROM %2\nWHERE T = :T\nAND F = :F\nAND B = :B\nAND %1 > 0")
                                .arg(column, dm.CurveTable(QStringLiteral("PVT"), materialName)),
                            {{QStringLiteral("T"), T}, {QStringLiteral("F"), f}, {QStringLiteral("B"), B}});
  if (set.IsEmpty() || set.Text(0, 0).isEmpty()) return 0;
  return set.Number(0, 0);
}

double PvValueAt(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double B, double T) {
  switch (ordinate) {
    case kPvMass: {
      const double k = PvMassScale(Density(dm, materialName));
      return k != 0 ? LookupPvValue(dm, materialName, f, B, T) * k : 0;
    }
    case kPvPerformance: {
      const QString cx = dm.CurveColumn(QStringLiteral("PVEXPO"), materialName + QLatin1Char('X'));
      const QString cc = dm.CurveColumn(QStringLiteral("PVEXPO"), materialName + QLatin1Char('C'));
      const TDataSet set =
          Read(dm,
               QStringLiteral("SELECT F, T, %1, %2 FROM %3\nWHERE T = :T\nAND F = :F")
                   .arg(cx, cc, dm.CurveTable(QStringLiteral("PVEXPO"), materialName + QLatin1Char('X'))),
               {{QStringLiteral("T"), T}, {QStringLiteral("F"), f}});
      if (set.IsEmpty()) return 0;
      return PerformanceFactor(set.Number(0, 0), B, set.Number(0, 2), set.Number(0, 3));
    }
    default:
      return LookupPvValue(dm, materialName, f, B, T);
  }
}

double InterpolatePvValue(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double T, double B) {
  if (materialName.isEmpty()) return 0;
  if (ordinate == kPvPerformance) {
    const QString cx = dm.CurveColumn(QStringLiteral("PVEXPO"), materialName + QLatin1Char('X'));
    const auto bf =
        BracketOnGrid(Grid(dm, QStringLiteral("PVEXPO"), QStringLiteral("F"), cx, materialName + QLatin1Char('X'), T), f);
    if (!bf) return 0;
    // The performance factor at the bracketing frequencies, each from its own fit.
    const double q1 = PvValueAt(dm, materialName, ordinate, bf->lo, B, T);
    const double q2 = bf->exact ? q1 : PvValueAt(dm, materialName, ordinate, bf->hi, B, T);
    return PowerLawBetween(*bf, q1, q2, f);
  }
  const QString column = dm.CurveColumn(QStringLiteral("PVT"), materialName);
  return InterpolateOnPvGrid(Grid(dm, QStringLiteral("PVT"), QStringLiteral("F"), column, materialName, T),
                             Grid(dm, QStringLiteral("PVT"), QStringLiteral("B"), column, materialName, T),
                             [&](double fx, double bx) { return PvValueAt(dm, materialName, ordinate, fx, bx, T); }, f,
                             B);
}

double InterpolateOnPvGrid(const std::vector<double>& fGrid, const std::vector<double>& bGrid,
                           const std::function<double(double, double)>& at, double f, double B) {
  const auto bf = BracketOnGrid(fGrid, f);
  const auto bb = BracketOnGrid(bGrid, B);
  if (!bf || !bb) return 0;
  // Along B at f1 (and f2), then along f.
  auto alongB = [&](double fx) {
    const double q1 = at(fx, bb->lo);
    const double q2 = bb->exact ? q1 : at(fx, bb->hi);
    return PowerLawBetween(*bb, q1, q2, B);
  };
  const double r1 = alongB(bf->lo);
  const double r2 = bf->exact ? r1 : alongB(bf->hi);
  return PowerLawBetween(*bf, r1, r2, f);
}

TPvTable TPvTable::Read(const gb::data::TDm& dm, const QString& materialName) {
  const QString column = dm.CurveColumn(QStringLiteral("PVT"), materialName);
  const TDataSet set = gb::calc::Read(
      dm,
      QStringLiteral("SELECT T, F, B, %1 FROM %2\nWHERE %1 > 0\nORDER BY T, F, B")
          .arg(column, dm.CurveTable(QStringLiteral("PVT"), materialName)),
      {});
  TPvTable table;
  // Grids per temperature first, then the values into them.
  std::map<double, std::pair<std::set<double>, std::set<double>>> grids;
  for (int r = 0; r < set.RowCount(); ++r) {
    auto& g = grids[set.Number(r, 0)];
    g.first.insert(set.Number(r, 1));
    g.second.insert(set.Number(r, 2));
  }
  for (const auto& [T, g] : grids) {
    TAtT at;
    at.f.assign(g.first.begin(), g.first.end());
    at.b.assign(g.second.begin(), g.second.end());
    at.pv.assign(at.f.size() * at.b.size(), 0.0);
    table.byT_.emplace_back(T, std::move(at));
  }
  for (int r = 0; r < set.RowCount(); ++r) {
    const double T = set.Number(r, 0);
    TAtT& at = std::lower_bound(table.byT_.begin(), table.byT_.end(), T,
                                [](const std::pair<double, TAtT>& e, double t) { return e.first < t; })
                   ->second;
    const auto i = std::lower_bound(at.f.begin(), at.f.end(), set.Number(r, 1)) - at.f.begin();
    const auto j = std::lower_bound(at.b.begin(), at.b.end(), set.Number(r, 2)) - at.b.begin();
    at.pv[static_cast<std::size_t>(i) * at.b.size() + static_cast<std::size_t>(j)] = set.Number(r, 3);
  }
  return table;
}

std::vector<double> TPvTable::Temperatures() const {
  std::vector<double> list;
  for (const auto& e : byT_) list.push_back(e.first);
  return list;
}

const TPvTable::TAtT* TPvTable::At(double T) const {
  const auto it = std::lower_bound(byT_.begin(), byT_.end(), T,
                                   [](const std::pair<double, TAtT>& e, double t) { return e.first < t; });
  return it != byT_.end() && it->first == T ? &it->second : nullptr;
}

double TPvTable::Value(double f, double B, double T) const {
  const TAtT* at = At(T);
  if (!at) return 0;
  const auto fi = std::lower_bound(at->f.begin(), at->f.end(), f);
  const auto bi = std::lower_bound(at->b.begin(), at->b.end(), B);
  if (fi == at->f.end() || *fi != f || bi == at->b.end() || *bi != B) return 0;
  return at->pv[static_cast<std::size_t>(fi - at->f.begin()) * at->b.size() +
                static_cast<std::size_t>(bi - at->b.begin())];
}

double TPvTable::Estimate(double f, double B, double T) const {
  const double v = Value(f, B, T);
  if (v > 0) return v;
  const TAtT* at = At(T);
  if (!at) return 0;
  return InterpolateOnPvGrid(at->f, at->b, [&](double fx, double bx) { return Value(fx, bx, T); }, f, B);
}

TPvReading PvReading(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double B, double T) {
  using gb::magnetics::RoundHalfEven;
  TPvReading out;
  f = RoundHalfEven(f, 0);
  B = RoundHalfEven(B, 0);
  T = RoundHalfEven(T, 0);
  double v = PvValueAt(dm, materialName, ordinate, f, B, T);
  if (v == 0) v = InterpolatePvValue(dm, materialName, ordinate, f, T, B);
  if (!(v > 0) || !std::isfinite(v)) {
    out.warnings.push_back({kNoValidValues, {}});
    return out;
  }
  out.value = RoundHalfEven(v, 2);
  return out;
}

}  // namespace gb::calc
