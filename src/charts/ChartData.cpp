#include "ChartData.h"

#include <QXYSeries>
#include <algorithm>
#include <cmath>

#include "TChartView.h"

namespace gb::charts {

TChartData ChartData(const TChartView& chart) {
  TChartData data;
  data.title = chart.Title();
  data.xTitle = chart.BottomTitle();
  data.yTitle = chart.LeftTitle();
  for (const QXYSeries* series : chart.Curves()) {
    TChartData::Curve curve;
    curve.title = series->name();
    curve.colour = series->color();
    // Only the loop kind is drawn without point marks.
    curve.typeName = series->pointsVisible() ? kLineTypeName : kLoopTypeName;
    const QList<QPointF> points = series->points();
    curve.points.reserve(static_cast<std::size_t>(points.size()));
    for (const QPointF& p : points) curve.points.push_back({p.x(), p.y()});
    data.curves.push_back(std::move(curve));
  }
  return data;
}

bool XIsPointIndex(const std::vector<gb::magnetics::TRealPoint>& points) {
  if (points.empty()) return false;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].X != static_cast<double>(i)) return false;
  return true;
}

std::size_t LongestCurve(const TChartData& data) {
  std::size_t rows = 0;
  for (const auto& curve : data.curves) rows = std::max(rows, curve.points.size());
  return rows;
}

TSheet ChartTable(const TChartData& data, const QString& sheetName, TNumberFormat format) {
  TSheet sheet;
  sheet.name = sheetName;
  if (data.curves.empty()) return sheet;

  const bool several = data.curves.size() > 1;
  std::vector<TCell> header;
  for (std::size_t c = 0; c < data.curves.size(); ++c) {
    const QString prefix = several ? kCurveWord + QString::number(c + 1) + QLatin1Char('.') : QString();
    header.emplace_back(prefix + QStringLiteral("X"));
    header.emplace_back(prefix + QStringLiteral("Y"));
  }
  sheet.rows.push_back(std::move(header));

  auto cell = [format](double value) -> TCell {
    if (!std::isfinite(value)) return std::monostate{};
    return NumberCell(value, format);
  };
  const std::size_t rows = LongestCurve(data);
  for (std::size_t r = 0; r < rows; ++r) {
    std::vector<TCell> row;
    for (const auto& curve : data.curves) {
      if (r < curve.points.size()) {
        row.push_back(cell(curve.points[r].X));
        row.push_back(cell(curve.points[r].Y));
      } else {
        row.emplace_back(std::monostate{});
        row.emplace_back(std::monostate{});
      }
    }
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

}  // namespace gb::charts
