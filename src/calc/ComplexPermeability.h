// Quantities derived from the complex permeability µ' − jµ'' of a material
// over frequency (table MU_MU__F): µs', µs'', tan δ/µi, µp', µp'', Z_N and gp.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "calc/Curve.h"
#include "calc/InputRange.h"
#include "calc/Warning.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

inline constexpr int kComplexParamCount = 7;
// Radio-group caption and curve-title suffix of parameter `index` (0..6).
QString ComplexParamCaption(int index);
QString ComplexTitleSuffix(int index);

// µp' (realPart) = S/µ', µp'' = S/µ'' with S = µ'² + µ''²; 0 when the divisor is 0.
double GetMuP(bool realPart, double mu2, double mu1);
// gp [ps] = 10⁹ · µ'' / (f · S) with f in kHz; 0 when f · S = 0.
double GetGp(double f, double mu1, double mu2);
// The value of parameter `index` at f [kHz] from µ', µ'' and the material's µi;
// 0 for an index outside 0..6 and where the quantity is undefined.
double ComplexParameterValue(int index, double f, double mu1, double mu2, double mui);

struct TComplexRow {
  double f = 0, mu1 = 0, mu2 = 0;
};
// The rows with F > 0 in order of F.  NoDataError without columns.
std::vector<TComplexRow> ComplexRows(const gb::data::TDm& dm, const QString& materialName);

struct TComplexCurve {
  TCurve curve;          // the points with a positive value
  double maximum = 1e-5;  // running maximum and minimum of all values (0 included)
  double minimum = 1e12;
};
TComplexCurve ComplexCurve(const std::vector<TComplexRow>& rows, const QString& materialName, int materialN,
                           int index, double mui);

// The left-axis bounds after a curve: the maximum rises to CalculateMaximum
// of the curve's maximum, the minimum falls to CalculateMinimum of its
// minimum; nothing where the axis already covers it.
struct TAxisBounds {
  std::optional<double> minimum, maximum;
};
TAxisBounds ComplexAxisBounds(const TComplexCurve& c, double axisMinimum, double axisMaximum);

// The reader: the value at frequency ft, linear between the two rows around
// it (each computed at its own frequency); nothing outside the table.
std::optional<double> ComplexReading(const std::vector<TComplexRow>& rows, int index, double mui, double ft);

// The reader's frequency: the frequencies of the material's table (the
// reader interpolates between its rows and never beyond them), which lie
// inside the common range 1 Hz … 100 MHz.
inline constexpr TInputRange kComplexReaderFrequencyRange{"neuiFreq", "at-f", "f [kHz]", kMinFrequencyKHz,
                                                          kMaxFrequencyKHz};
// Why the reader has no value at ft (naming the box and the table's
// frequencies); nothing when it has one.
std::optional<TWarning> ComplexReadingRefusal(const std::vector<TComplexRow>& rows, double ft,
                                              const QString& materialName);

// A frequency the table does not reach: what it covers, naming the box.
QString OutsideComplexTableText(double f, double first, double last, const QString& materialName);
// A material without complex permeability rows.
QString NoComplexTableText(const QString& materialName);

}  // namespace gb::calc
