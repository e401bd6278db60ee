#include "ComplexPermeability.h"

#include <QStringList>

#include "data/DataErrors.h"
#include "data/TDm.h"
#include "magnetics/AxisRange.h"
#include "magnetics/Numeric.h"

namespace gb::calc {

QString ComplexParamCaption(int index) {
  static const QStringList captions{"µs' [-]", "µs'' [-]", "tan δ/µi*10^6", "µp' [-]",
                                    "µp'' [-]", "Z_N[Ω/mm]", "gp[ps]"};
  return index >= 0 && index < captions.size() ? captions[index] : QString();
}

QString ComplexTitleSuffix(int index) {
  static const QStringList suffixes{" µ'", " µ''", " tan δ/µi", " µp'", " µp''", " Z_N", " gp"};
  return index >= 0 && index < suffixes.size() ? suffixes[index] : QString();
}

double GetMuP(bool realPart, double mu2, double mu1) {
  const double s = mu1 * mu1 + mu2 * mu2;
  const double d = realPart ? mu1 : mu2;
  return d != 0 ? s / d : 0;
}

double GetGp(double f, double mu1, double mu2) {
  const double d = f * (mu1 * mu1 + mu2 * mu2);
  return d != 0 ? 1e9 * mu2 / d : 0;
}

double ComplexParameterValue(int index, double f, double mu1, double mu2, double mui) {
  switch (index) {
    case 0:
      return mu1;
    case 1:
      return mu2;
    case 2:
      return mu1 > 0 && mui != 0 ? mu2 / mu1 / mui * 1e6 : 0;
    case 3:
      return GetMuP(true, mu2, mu1);
    case 4:
      return GetMuP(false, mu2, mu1);
    case 5:
      return gb::magnetics::GetZn(mu1, mu2, f);
    case 6:
      return GetGp(f, mu1, mu2);
    default:
      return 0;
  }
}

std::vector<TComplexRow> ComplexRows(const gb::data::TDm& dm, const QString& materialName) {
  const QString table = QStringLiteral("MU_MU__F");
  const QString c1 = dm.CurveColumn(table, QStringLiteral("mu_") + materialName);
  const QString c2 = dm.CurveColumn(table, QStringLiteral("mu__") + materialName);
  gb::data::TDataSet set;
  try {
    set = dm.Query(QStringLiteral("SELECT F, %1, %2\nFROM %3\nWHERE F > 0\nORDER BY F")
                       .arg(c1, c2, dm.CurveTable(table, QStringLiteral("mu_") + materialName)));
  } catch (const gb::data::DataError&) {
    throw gb::data::NoDataError();
  }
  std::vector<TComplexRow> rows;
  auto cell = [&](int r, int c) { return gb::magnetics::dVal(set.Text(r, c).toStdString()); };
  for (int r = 0; r < set.RowCount(); ++r) rows.push_back({cell(r, 0), cell(r, 1), cell(r, 2)});
  return rows;
}

TComplexCurve ComplexCurve(const std::vector<TComplexRow>& rows, const QString& materialName, int materialN,
                           int index, double mui) {
  TComplexCurve out;
  out.curve.title = materialName + ComplexTitleSuffix(index);
  out.curve.tag = materialN;
  for (const TComplexRow& row : rows) {
    const double v = ComplexParameterValue(index, row.f, row.mu1, row.mu2, mui);
    if (v > 0) out.curve.points.push_back({row.f, v});
    out.maximum = std::max(out.maximum, v);
    out.minimum = std::min(out.minimum, v);
  }
  return out;
}

TAxisBounds ComplexAxisBounds(const TComplexCurve& c, double axisMinimum, double axisMaximum) {
  TAxisBounds out;
  const double m = gb::magnetics::CalculateMaximum(c.maximum);
  if (m != 0 && axisMaximum < m) out.maximum = m;
  const double n = gb::magnetics::CalculateMinimum(c.minimum);
  if (n != 0 && axisMinimum > n) out.minimum = n;
  return out;
}

std::optional<double> ComplexReading(const std::vector<TComplexRow>& rows, int index, double mui, double ft) {
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const TComplexRow& a = rows[k - 1];
    const TComplexRow& b = rows[k];
    if (a.f <= ft && ft <= b.f) {
      const double y1 = ComplexParameterValue(index, a.f, a.mu1, a.mu2, mui);
      const double y2 = ComplexParameterValue(index, b.f, b.mu1, b.mu2, mui);
      if (a.f == b.f) return y1;
      return gb::magnetics::LinInterpolate({a.f, y1}, {b.f, y2}, ft);
    }
  }
  return std::nullopt;
}

QString OutsideComplexTableText(double f, double first, double last, const QString& materialName) {
  return QStringLiteral("No value at f = %1 kHz: the complex permeability table of %2 has none there.\n"
                        "f [kHz] must be from %3 to %4 for %2.")
      .arg(QString::number(f, 'g', 6), materialName, QString::number(first, 'g', 6), QString::number(last, 'g', 6));
}

QString NoComplexTableText(const QString& materialName) {
  return QStringLiteral("No value: the catalogue has no complex permeability of %1 to read from.\n"
                        "Choose another material.")
      .arg(materialName);
}

std::optional<TWarning> ComplexReadingRefusal(const std::vector<TComplexRow>& rows, double ft,
                                              const QString& materialName) {
  // The table's frequencies are the range that matters (they lie inside the
  // common range); a frequency outside the common range is outside them too.
  const QString box = QString::fromLatin1(kComplexReaderFrequencyRange.box);
  if (rows.size() < 2) return TWarning{NoComplexTableText(materialName), box};
  if (!InRange(kComplexReaderFrequencyRange, ft) || ft < rows.front().f || ft > rows.back().f)
    return TWarning{OutsideComplexTableText(ft, rows.front().f, rows.back().f, materialName), box};
  return std::nullopt;
}

}  // namespace gb::calc
