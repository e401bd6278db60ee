// What a chart holds, as plain data: the titles and every curve's points.
// The file writers work on this, so they can be used and tested without a
// window.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "SheetTable.h"
#include "magnetics/Numeric.h"

namespace gb::charts {

class TChartView;

// The curve type names written into the XML export.  A curve's type follows
// from how AddNewSeries drew it: kinds 1 and 2 show point marks ("Line"),
// the loop kind 3 does not ("Horizontal Line").
inline const QString kLineTypeName = QStringLiteral("Line");
inline const QString kLoopTypeName = QStringLiteral("Horizontal Line");

// The word that names a curve in the spreadsheet columns ("Series1.X", ...).
inline const QString kCurveWord = QStringLiteral("Series");

struct TChartData {
  struct Curve {
    QString title;
    QColor colour;
    QString typeName = kLineTypeName;
    // A point whose Y is not finite counts as a point without value.
    std::vector<gb::magnetics::TRealPoint> points;
  };
  QString title, xTitle, yTitle;
  std::vector<Curve> curves;  // in chart order, hidden curves included
};

// The chart's titles and all its curves in chart order.
TChartData ChartData(const TChartView& chart);

// True when the points' x values are exactly 0, 1, 2, ... (the x column is
// then left out of the text, HTML and XML exports).  False for no points.
bool XIsPointIndex(const std::vector<gb::magnetics::TRealPoint>& points);

// Number of rows of the tabular forms: the point count of the longest curve.
std::size_t LongestCurve(const TChartData& data);

// The chart table of the spreadsheet exports: only the x and y column of
// every curve, named "X" and "Y" for a single curve and "Series<n>.X",
// "Series<n>.Y" (n = position from 1) for several; one row per point index
// after the header row, empty cells where a curve is shorter than the
// longest.  Numbers carry `format`.  A chart without curves gives a table
// without columns (no rows at all).
TSheet ChartTable(const TChartData& data, const QString& sheetName,
                  TNumberFormat format = TNumberFormat::Float);

}  // namespace gb::charts
