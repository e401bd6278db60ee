#include "TChartView.h"

#include <QEvent>
#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPalette>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gb::charts {

namespace {
constexpr const char* kTagProperty = "gbMatId";
// No axis ever holds more grid lines than this.
constexpr double kMaxTicks = 40;

QFont TitleFont(QFont font) {
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() + 1);
  font.setBold(true);
  return font;
}

// Grid steps of 1, 2, 2.5 or 5 times a power of ten, about `parts` of them
// over [min, max]; 0 when no finite step exists.
double NiceStep(double min, double max, double parts) {
  const double raw = (max - min) / parts;
  if (!std::isfinite(raw) || !(raw > 0)) return 0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  if (!std::isfinite(magnitude) || !(magnitude > 0)) return 0;
  const double norm = raw / magnitude;
  const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10) * magnitude;
  return std::isfinite(step) ? step : 0;
}

// Sets a linear axis to [lo, hi] with a tick every `step` from `anchor`.
// Qt Charts lays the ticks out on every single change, so the order matters:
// a new range under the old interval (or the other way round) can ask for
// tens of thousands of ticks.  The axis therefore holds two fixed ticks while
// range, anchor and interval change, and goes dynamic only when all three
// fit.  A step that would give more than kMaxTicks ticks (or none) falls back
// to a fixed count of ticks.
void SetLinearAxis(QValueAxis* axis, double lo, double hi, double step, double anchor) {
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setTickCount(2);
  axis->setRange(lo, hi);
  const double ticks = step > 0 ? (hi - lo) / step : 0;
  if (step > 0 && std::isfinite(anchor) && ticks >= 1 && ticks <= kMaxTicks) {
    axis->setTickAnchor(anchor);
    axis->setTickInterval(step);
    axis->setTickType(QValueAxis::TicksDynamic);
  } else {
    axis->setTickCount(5);
  }
}

// Sets a logarithmic axis to [lo, hi] (both > 0).  Ticks come once per power
// of the base; over many decades the base grows (10, 100, 1000 …) so that the
// axis holds at most about a dozen labels.  The base and the range change in
// the order that never passes through more ticks than before or after.
void SetLogAxis(QLogValueAxis* axis, double lo, double hi) {
  const double decades = std::log10(hi) - std::log10(lo);
  const double perLabel = std::isfinite(decades) ? std::max(1.0, std::ceil(decades / 12)) : 1;
  const double base = std::pow(10.0, perLabel);
  axis->setMinorTickCount(perLabel > 1 ? 0 : 8);
  if (base > axis->base()) {
    axis->setBase(base);
    axis->setRange(lo, hi);
  } else {
    axis->setRange(lo, hi);
    axis->setBase(base);
  }
}

// A range with some air, on decade bounds for logarithmic axes.
void FitAxis(QAbstractAxis* axis, bool logarithmic, double min, double max, double parts) {
  if (logarithmic) {
    if (!(max > 0) || !std::isfinite(max)) {
      min = 1;
      max = 10;
    }
    if (!(min > 0) || !std::isfinite(min)) min = max / 1000;
    double lo = std::pow(10.0, std::floor(std::log10(min)));
    double hi = std::pow(10.0, std::ceil(std::log10(max)));
    if (!(lo > 0)) lo = std::numeric_limits<double>::min();
    if (!std::isfinite(hi)) hi = std::numeric_limits<double>::max();
    if (lo == hi) hi = lo * 10;
    SetLogAxis(static_cast<QLogValueAxis*>(axis), lo, hi);
    return;
  }
  if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max)) {
    min = 0;
    max = 1;
  }
  if (min == max) {
    const double pad = min == 0 ? 1 : std::fabs(min) * 0.1;
    min -= pad;
    max += pad;
  }
  // About `parts` grid steps, the range widened to whole steps.
  const double step = NiceStep(min, max, parts);
  double lo = min, hi = max;
  if (step > 0) {
    lo = std::floor(min / step) * step;
    hi = std::ceil(max / step) * step;
  }
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) {
    lo = min;
    hi = max;
  }
  SetLinearAxis(static_cast<QValueAxis*>(axis), lo, hi, step, lo);
}

// A range the user fixed: kept exactly, with grid steps chosen for it and
// anchored on a whole step so the labels read well (−3 … 3 by 1).
void FixAxis(QAbstractAxis* axis, bool logarithmic, double min, double max, double parts) {
  if (logarithmic) {
    if (!(min > 0) || !(max > min)) return FitAxis(axis, true, min, max, parts);
    SetLogAxis(static_cast<QLogValueAxis*>(axis), min, max);
    return;
  }
  if (!(min < max) || !std::isfinite(min) || !std::isfinite(max)) return FitAxis(axis, false, min, max, parts);
  const double step = NiceStep(min, max, parts);
  const double anchor = step > 0 ? std::ceil(min / step) * step : min;
  SetLinearAxis(static_cast<QValueAxis*>(axis), min, max, step, anchor);
}
}  // namespace

TChartView::TChartView(QWidget* parent) : QChartView(new QChart(), parent) {
  setRenderHint(QPainter::Antialiasing);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  chart()->legend()->setVisible(true);
  chart()->legend()->setAlignment(Qt::AlignRight);
  chart()->setTitleFont(TitleFont(font()));
  chart()->legend()->setFont(font());
  chart()->setMargins(QMargins(4, 4, 4, 4));
  SetBottomAxis(QString());
  SetLeftAxis(QString());
}

void TChartView::changeEvent(QEvent* event) {
  QChartView::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  chart()->setTitleFont(TitleFont(font()));
  chart()->legend()->setFont(font());
  QFont bold = font();
  bold.setBold(true);
  for (QAbstractAxis* axis : chart()->axes()) {
    axis->setTitleFont(bold);
    axis->setLabelsFont(font());
  }
}

void TChartView::SetTitle(const QString& title) { chart()->setTitle(title); }
QString TChartView::Title() const { return chart()->title(); }

QAbstractAxis* TChartView::MakeAxis(const QString& title, bool logarithmic, Qt::Alignment alignment,
                                    QAbstractAxis* old) {
  QAbstractAxis* axis = nullptr;
  if (logarithmic) {
    auto* log = new QLogValueAxis();
    log->setBase(10);
    log->setLabelFormat(QStringLiteral("%g"));
    log->setMinorTickCount(8);
    axis = log;
  } else {
    auto* value = new QValueAxis();
    value->setLabelFormat(QStringLiteral("%g"));
    axis = value;
  }
  axis->setTitleText(title);
  QFont bold = font();
  bold.setBold(true);
  axis->setTitleFont(bold);
  axis->setLabelsFont(font());
  chart()->addAxis(axis, alignment);
  if (old) {
    for (QAbstractSeries* s : chart()->series()) {
      s->detachAxis(old);
      s->attachAxis(axis);
    }
    chart()->removeAxis(old);
    delete old;
  }
  return axis;
}

void TChartView::SetBottomAxis(const QString& title, bool logarithmic) {
  if (bottom_ && bottomLog_ == logarithmic) {
    bottom_->setTitleText(title);
    return;
  }
  bottom_ = MakeAxis(title, logarithmic, Qt::AlignBottom, bottom_);
  bottomLog_ = logarithmic;
  bottomFixed_ = false;  // a range of the other kind of axis means nothing here
  Rescale();
}

void TChartView::SetLeftAxis(const QString& title, bool logarithmic) {
  if (left_ && leftLog_ == logarithmic) {
    left_->setTitleText(title);
    return;
  }
  left_ = MakeAxis(title, logarithmic, Qt::AlignLeft, left_);
  leftLog_ = logarithmic;
  leftFixed_ = false;  // a range of the other kind of axis means nothing here
  Rescale();
}

QString TChartView::BottomTitle() const { return bottom_->titleText(); }
QString TChartView::LeftTitle() const { return left_->titleText(); }

void TChartView::SetBottomRange(double min, double max) {
  bottomFixed_ = true;
  bottomRange_ = {min, max};
  FixAxis(bottom_, bottomLog_, min, max, TickParts(Qt::Horizontal));
}

void TChartView::SetLeftRange(double min, double max) {
  leftFixed_ = true;
  leftRange_ = {min, max};
  FixAxis(left_, leftLog_, min, max, TickParts(Qt::Vertical));
}

double TChartView::TickParts(Qt::Orientation orientation) const {
  // Room for a label about every 70 pixels across and 32 pixels up, two to
  // eight steps, so that labels never crowd into "…" on a small chart.
  const QRectF plot = chart()->plotArea();
  const double room = orientation == Qt::Horizontal ? plot.width() / 70 : plot.height() / 32;
  if (!(room > 0)) return 8;
  return std::clamp(std::floor(room), 2.0, 8.0);
}

void TChartView::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  // The legend goes under a narrow chart so that the curves keep the width.
  const Qt::Alignment legend = width() < 640 ? Qt::AlignBottom : Qt::AlignRight;
  if (chart()->legend()->alignment() != legend) chart()->legend()->setAlignment(legend);
  // Grid steps follow the room there is (the plot area is known after a
  // layout pass); once for the resizes of one pass (a window opening
  // maximized gets several).
  if (rescalePending_) return;
  rescalePending_ = true;
  QTimer::singleShot(0, this, [this] {
    rescalePending_ = false;
    Rescale();
    if (bottomFixed_) FixAxis(bottom_, bottomLog_, bottomRange_.first, bottomRange_.second, TickParts(Qt::Horizontal));
    if (leftFixed_) FixAxis(left_, leftLog_, leftRange_.first, leftRange_.second, TickParts(Qt::Vertical));
  });
}

void TChartView::SetBottomAutomatic() {
  bottomFixed_ = false;
  Rescale();
}

void TChartView::SetLeftAutomatic() {
  leftFixed_ = false;
  Rescale();
}

void TChartView::ClearFixedRanges() {
  bottomFixed_ = leftFixed_ = false;
  Rescale();
}

std::vector<QXYSeries*> TChartView::Curves() const {
  std::vector<QXYSeries*> curves;
  for (QAbstractSeries* s : chart()->series())
    if (auto* xy = qobject_cast<QXYSeries*>(s)) curves.push_back(xy);
  return curves;
}

int TChartView::CurveCount() const { return static_cast<int>(chart()->series().size()); }

void TChartView::AddPoints(QXYSeries* curve, const std::vector<gb::magnetics::TRealPoint>& points) {
  // One replace instead of an append per point: each appended point makes
  // Qt Charts lay the whole curve out again (a curve of n points cost n
  // layouts).  The points append would refuse (NaN, infinite) stay out.
  QList<QPointF> list = curve->points();
  list.reserve(list.size() + static_cast<qsizetype>(points.size()));
  for (const auto& p : points)
    if (std::isfinite(p.X) && std::isfinite(p.Y)) list.append(QPointF(p.X, p.Y));
  curve->replace(list);
  Rescale();
}

void TChartView::Rescale() {
  const double inf = std::numeric_limits<double>::infinity();
  double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
  for (QXYSeries* s : Curves()) {
    if (!s->isVisible()) continue;
    for (const QPointF& p : s->points()) {
      if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
      if (bottomLog_ && p.x() <= 0) continue;
      if (leftLog_ && p.y() <= 0) continue;
      xMin = std::min(xMin, p.x());
      xMax = std::max(xMax, p.x());
      yMin = std::min(yMin, p.y());
      yMax = std::max(yMax, p.y());
    }
  }
  if (!bottomFixed_ && bottom_) FitAxis(bottom_, bottomLog_, xMin, xMax, TickParts(Qt::Horizontal));
  if (!leftFixed_ && left_) FitAxis(left_, leftLog_, yMin, yMax, TickParts(Qt::Vertical));
}

bool TChartView::ValueAt(const QPoint& position, QPointF& value) const {
  const auto curves = Curves();
  if (curves.empty()) return false;
  const QPointF scene = mapToScene(position);
  const QPointF item = chart()->mapFromScene(scene);
  value = chart()->mapToValue(item, curves.front());
  return true;
}

void TChartView::mouseMoveEvent(QMouseEvent* event) {
  QPointF value;
  if (ValueAt(event->pos(), value)) emit MouseMovedOverData(value);
  QChartView::mouseMoveEvent(event);
}

namespace {
double AxisMin(const QAbstractAxis* axis) {
  if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) return log->min();
  return static_cast<const QValueAxis*>(axis)->min();
}
double AxisMax(const QAbstractAxis* axis) {
  if (const auto* log = qobject_cast<const QLogValueAxis*>(axis)) return log->max();
  return static_cast<const QValueAxis*>(axis)->max();
}
}  // namespace

double TChartView::LeftMinimum() const { return AxisMin(left_); }
double TChartView::LeftMaximum() const { return AxisMax(left_); }

void TChartView::SetLeftMaximum(double maximum) {
  const double minimum = LeftMinimum();
  if (!(maximum > minimum)) maximum = minimum + 1;
  SetLeftRange(minimum, maximum);
}

void TChartView::SetLeftMinimum(double minimum) {
  const double maximum = LeftMaximum();
  if (!(minimum < maximum)) minimum = leftLog_ ? maximum / 10 : maximum - 1;
  if (leftLog_ && !(minimum > 0)) return;
  SetLeftRange(minimum, maximum);
}

void TChartView::ZoomByPercent(double percent) {
  if (!(percent > 0)) return;
  // About the centre, each axis through the same safe path as every other
  // range change (Qt's own zoom would keep the old tick interval).
  const double factor = percent / 100.0;
  const auto zoomed = [factor](double min, double max, bool logarithmic) {
    if (logarithmic && min > 0 && max > 0) {
      const double lo = std::log10(min), hi = std::log10(max);
      const double centre = (lo + hi) / 2, half = (hi - lo) / 2 / factor;
      return std::pair<double, double>{std::pow(10.0, centre - half), std::pow(10.0, centre + half)};
    }
    const double centre = (min + max) / 2, half = (max - min) / 2 / factor;
    return std::pair<double, double>{centre - half, centre + half};
  };
  const auto x = zoomed(AxisMin(bottom_), AxisMax(bottom_), bottomLog_);
  const auto y = zoomed(AxisMin(left_), AxisMax(left_), leftLog_);
  FixAxis(bottom_, bottomLog_, x.first, x.second, TickParts(Qt::Horizontal));
  FixAxis(left_, leftLog_, y.first, y.second, TickParts(Qt::Vertical));
}

QColor CurveColour(int index) {
  static const unsigned colours[kCurveColourCount] = {
      0x0000FF, 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x808080, 0xC0C0C0, 0x008080,
      0xFF0000, 0x00FF00, 0xFFFF00, 0xFF00FF, 0xCCCCCC, 0xE4E4E4, 0x00FFFF, 0xFFCC00, 0x98CC00, 0xFFFF98,
      0x00CCFF, 0xCC98FF, 0xD8D8D8, 0xF0F0F0, 0xDCFFFF, 0xFFE4CA, 0xCCFFCC, 0xFFFFCC, 0xCCF4FF, 0xFF98CC,
      0,        0xFFDA46, 0xFFEB9B, 0x7BA400, 0x97BDFD, 0xBAD3FE, 0xFFCF6A, 0xCCF4FF};
  index = ((index % kCurveColourCount) + kCurveColourCount) % kCurveColourCount;
  if (index == 30) return QApplication::palette().color(QPalette::Button);  // the button face colour
  return QColor::fromRgb(colours[index]);
}

QXYSeries* AddNewSeries(TChartView* Chart, int SerieType, const QString& SerieName, int MatId) {
  if (!Chart) return nullptr;
  if (SerieType != 1 && SerieType != 2 && SerieType != kLoopLine) return nullptr;
  auto* series = new QLineSeries();
  QPen pen(CurveColour(Chart->CurveCount()));
  pen.setWidth(SerieType == kLoopLine ? 2 : 1);
  series->setPen(pen);
  series->setColor(pen.color());
  series->setPointsVisible(SerieType != kLoopLine);
  series->setMarkerSize(5);
  series->setName(SerieName);
  series->setProperty(kTagProperty, MatId);
  Chart->chart()->addSeries(series);
  series->attachAxis(Chart->BottomAxis());
  series->attachAxis(Chart->LeftAxis());
  return series;
}

void DeleteSeriesFromChart(TChartView* Chart) {
  if (!Chart) return;
  Chart->chart()->removeAllSeries();
  Chart->Rescale();
}

int SeriesTag(const QXYSeries* series) { return series ? series->property(kTagProperty).toInt() : 0; }

}  // namespace gb::charts
