// Power loss of a material over T, f or B (tables PVT and PVEXPO), as loss
// per volume, loss per mass or performance factor, the Steinmetz
// coefficients of PV_STEINMETZ, and the reader's value at a typed point.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "calc/Curve.h"
#include "calc/Warning.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

// Abscissa (pvTypX) and ordinate (pvTypY) codes.
enum TPvAbscissa : int { kPvT = 1, kPvF = 2, kPvB = 3 };
enum TPvOrdinate : int { kPvVolume = 2, kPvMass = 3, kPvPerformance = 4 };

struct TPvCaptions {
  QString lblFreq;      // first list
  QString lblB;         // second list
  QString chartTitle;
  QString bottomTitle;
  QString leftTitle;
  QString lblPvPv;      // the reader's result
  QString lblPvB;       // the reader's third input (B, or Pl in performance-factor mode)
};
TPvCaptions PvCaptions(int abscissa, int ordinate);

// The fixed pick lists.
QStringList PvF10();
QStringList PvF8();
QStringList PvB6();
QStringList PvT14();
QStringList PvP11();
// The first list for an abscissa and ordinate: F10 (T), B6 (f), F8 (B), P11
// (performance factor).
QStringList PvFirstList(int abscissa, int ordinate);
// The second list once e1 is picked in the first: the B values measured at
// f = e1 and 30 °C (abscissa T), T14 when the material has values at B = e1
// (abscissa f) or f = e1 (abscissa B), T14 always for the performance factor.
QStringList PvSecondList(const gb::data::TDm& dm, const QString& materialName, int abscissa, int ordinate,
                         const QString& e1);

// mW/g per kW/m³ for a density in kg/m³; 0 when the density is unknown.
double PvMassScale(double density);
// f · B at which the fit Pv = e^C · B^X reaches the loss density P: f · (P / e^C)^(1/X);
// 0 when X ≤ 0 or P ≤ 0.
double PerformanceFactor(double f, double P, double X, double C);

// Texts the curve fixed, for the Steinmetz grid and the reader.
struct TPvFixed {
  QString F, B, T;  // the list texts (empty = the abscissa)
  std::optional<double> readerF, readerB, readerT;
};

// What the picks e1, e2 fix for an abscissa and ordinate.
TPvFixed PvFixed(int abscissa, int ordinate, const QString& e1, const QString& e2);
// The curve's title: Name + "F" + e1 + "B" + e2 (abscissa T), Name + "B" + e1 +
// "T" + e2 (f), Name + "Pl" + e1 + "T" + e2 (performance factor), Name + "F"
// + e1 + "T" + e2 (B).
QString PvCurveTitle(const QString& materialName, int abscissa, int ordinate, const QString& e1, const QString& e2);

struct TPvCurveResult {
  TCurve curve;
  double maximum = 0.01;  // the largest ordinate computed (at least 0.01)
  TPvFixed fixed;
  TWarnings warnings;
};
// One curve for the picks e1 (first list) and e2 (second list).  A material
// without data throws NoDataError.
TPvCurveResult PvCurve(gb::data::TDm& dm, const QString& materialName, int materialN, int abscissa, int ordinate,
                       const QString& e1, const QString& e2);

// The left-axis maximum after a curve whose largest ordinate is M: on a
// logarithmic axis CalculateMaximum(M), on a linear one M + 5 %; only ever
// raised (nothing when the axis already reaches it).
std::optional<double> PvAxisMaximum(double M, bool logarithmic, double axisMaximum);
// On a logarithmic axis the minimum falls to CalculateMinimum of the curve's
// smallest point, so a curve of low losses stays in view; only ever lowered.
std::optional<double> PvAxisMinimum(const TCurve& curve, bool logarithmic, double axisMinimum);

// Steinmetz coefficients at the fixed quantities: rows (parameter, Pvsin, α, β)
// ascending by the parameter, and the header of the parameter column.
struct TSteinmetzTable {
  QString parameterHeader;
  std::vector<std::array<double, 4>> rows;
};
// Throws DataError (NoDataError for a material without columns).
TSteinmetzTable SteinmetzCoefficients(const gb::data::TDm& dm, const QString& materialName, int abscissa,
                                      const QString& F, const QString& B, const QString& T);
QStringList SteinmetzHeaders(const QString& parameterHeader);
inline const QString kSteinmetzCaption = QStringLiteral("Steinmetz coefficients");
inline const QString kSteinmetzSheet = QStringLiteral("Steinmetz");

// The tabulated Pv [kW/m³] at a grid point; 0 when the table has none.
double LookupPvValue(const gb::data::TDm& dm, const QString& materialName, double f, double B, double T);
// The ordinate of the mode at a grid point (in performance-factor mode B
// carries the loss density P); 0 when there is none.
double PvValueAt(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double B, double T);
// The estimate between grid points at the exact temperature T: log-bilinear
// (log of the ordinate linear in log f and log B) between the four grid
// values around (f, B), since loss laws are power laws.  A typed f or B on
// a grid line uses the two values on that line.  In performance-factor mode
// only f is bracketed (P enters the fit exactly).  0 when (f, B) lies
// outside the grid measured at T or any value needed is missing.
double InterpolatePvValue(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double T, double B);

// The grid values around x on an ascending grid: x itself when it is a grid
// value, else its two neighbours; nothing outside the grid.
struct TGridBracket {
  double lo = 0, hi = 0;
  bool exact = false;
};
std::optional<TGridBracket> BracketOnGrid(const std::vector<double>& grid, double x);

// The estimate of InterpolatePvValue (loss per volume or mass) on grids
// already read: `fGrid` and `bGrid` the ascending frequencies and flux
// densities measured at the temperature, `at(f, B)` the grid value there (0
// where there is none).  0 outside the grids or where a value needed is
// missing.
double InterpolateOnPvGrid(const std::vector<double>& fGrid, const std::vector<double>& bGrid,
                           const std::function<double(double, double)>& at, double f, double B);

// A grade's sinusoidal loss table (PVT, the points with a positive value)
// held in memory, for a caller that reads many points: the same values as
// the reader of the page (Pl/V), without a query each.
class TPvTable {
 public:
  // One query.  A grade without a column in PVT throws NoDataError.
  static TPvTable Read(const gb::data::TDm& dm, const QString& materialName);
  bool IsEmpty() const { return byT_.empty(); }
  // The temperatures the table holds, ascending.
  std::vector<double> Temperatures() const;
  // The tabulated Pv [kW/m³] at a grid point; 0 where there is none.
  double Value(double f, double B, double T) const;
  // The grid value, or between grid points the reader's estimate at the
  // exact temperature T (InterpolateOnPvGrid); 0 where there is neither.
  double Estimate(double f, double B, double T) const;

 private:
  struct TAtT {
    std::vector<double> f, b;  // ascending
    std::vector<double> pv;    // pv[i·b.size() + j] at f[i], b[j]; 0 = none
  };
  const TAtT* At(double T) const;
  std::vector<std::pair<double, TAtT>> byT_;  // ascending T
};

inline const QString kNoValidValues = QStringLiteral("No valid values!");
struct TPvReading {
  double value = 0;  // rounded to 2 decimals; 0 with the warning
  TWarnings warnings;
};
// "Calculate": f, B, T rounded to integers; the grid value or the estimate.
TPvReading PvReading(gb::data::TDm& dm, const QString& materialName, int ordinate, double f, double B, double T);

}  // namespace gb::calc
