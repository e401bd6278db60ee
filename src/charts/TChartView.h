// The chart every page draws on: a Qt Charts view with a title, a bottom and
// a left axis (linear or logarithmic), a legend, curves made by AddNewSeries
// in the fixed colour sequence, and a data-point reader (MouseMovedOverData).
#pragma once

#include <QChartView>
#include <QColor>
#include <QLineSeries>
#include <QPointF>
#include <utility>
#include <vector>

#include "magnetics/Numeric.h"

namespace gb::charts {

class TChartView : public QChartView {
  Q_OBJECT

 public:
  explicit TChartView(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  QString Title() const;

  // Axis set-up.  A logarithmic axis shows only positive values.
  void SetBottomAxis(const QString& title, bool logarithmic = false);
  void SetLeftAxis(const QString& title, bool logarithmic = false);
  QAbstractAxis* BottomAxis() const { return bottom_; }
  QAbstractAxis* LeftAxis() const { return left_; }
  bool BottomLogarithmic() const { return bottomLog_; }
  bool LeftLogarithmic() const { return leftLog_; }
  QString BottomTitle() const;
  QString LeftTitle() const;

  // Fixed axis ranges (nothing rescales them until ClearFixedRanges).
  void SetBottomRange(double min, double max);
  void SetLeftRange(double min, double max);
  void ClearFixedRanges();
  // Whether an axis keeps a range set by SetBottomRange/SetLeftRange, and
  // releasing one axis alone (it fits the curves again).
  bool BottomFixed() const { return bottomFixed_; }
  bool LeftFixed() const { return leftFixed_; }
  void SetBottomAutomatic();
  void SetLeftAutomatic();

  // The curves in the order they were added.
  std::vector<QXYSeries*> Curves() const;
  int CurveCount() const;

  // Appends points to a curve of this chart and fits the axes to the data.
  // A point without a finite value is left out.  The curve changes once for
  // all the points (Qt Charts lays a curve out again on every change).
  void AddPoints(QXYSeries* curve, const std::vector<gb::magnetics::TRealPoint>& points);
  // Fits the axes to the visible curves (keeping fixed ranges).
  void Rescale();

  // The axis values under a widget position, through the first curve's axes;
  // false while the chart has no curve.
  bool ValueAt(const QPoint& position, QPointF& value) const;

 signals:
  // The mouse moved over the chart while it holds at least one curve.
  void MouseMovedOverData(QPointF value);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The window's font (the program's font setting) reaches the chart's
  // texts: title, axis titles and labels, legend.
  void changeEvent(QEvent* event) override;

 public:
  // The left axis's current bounds.
  double LeftMinimum() const;
  double LeftMaximum() const;
  // One bound of the left axis set on its own: the other keeps its current
  // value and the axis keeps this range (as SetLeftRange) until released.
  // A maximum at or below the minimum becomes minimum + 1 (a minimum at or
  // above the maximum, maximum − 1; on a logarithmic axis a tenth of it).
  void SetLeftMaximum(double maximum);
  void SetLeftMinimum(double minimum);
  // Zooms the plot about its centre: percent above 100 enlarges the drawing
  // (110 shows 1/1.1 of the range), below 100 shrinks it.
  void ZoomByPercent(double percent);

 private:
  QAbstractAxis* MakeAxis(const QString& title, bool logarithmic, Qt::Alignment alignment, QAbstractAxis* old);
  // How many grid steps an axis has room for at the chart's present size.
  double TickParts(Qt::Orientation orientation) const;

  QAbstractAxis* bottom_ = nullptr;
  QAbstractAxis* left_ = nullptr;
  bool bottomLog_ = false;
  bool leftLog_ = false;
  bool rescalePending_ = false;
  bool bottomFixed_ = false;
  bool leftFixed_ = false;
  std::pair<double, double> bottomRange_{0, 1};  // the fixed ranges, kept for a resize
  std::pair<double, double> leftRange_{0, 1};
};

// Curve kinds of AddNewSeries.
inline constexpr int kLineWithPoints = 1;   // also 2
inline constexpr int kLoopLine = 3;         // points in drawing order, no marks, width 2 (hysteresis loops)

// Adds an empty curve: kinds 1 and 2 a line with point marks (width 1), kind 3
// a plain line of width 2.  Its colour is entry (number of curves already on
// the chart) mod 38 of the curve colours; its title is the legend text; MatId
// is kept as the curve's tag.  Any other kind adds nothing and returns nullptr.
QXYSeries* AddNewSeries(TChartView* Chart, int SerieType, const QString& SerieName, int MatId);
// Removes every curve; the next curve starts again with the first colour.
void DeleteSeriesFromChart(TChartView* Chart);

// The tag stored by AddNewSeries.
int SeriesTag(const QXYSeries* series);
// Entry i (0..37) of the curve colour sequence.
QColor CurveColour(int index);
inline constexpr int kCurveColourCount = 38;

}  // namespace gb::charts
