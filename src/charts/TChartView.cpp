#include "TChartView.h"

#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QPalette>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gb::charts {

namespace {
constexpr const char* kTagProperty = "gbMatId";

QFont TitleFont() {
  QFont font = QApplication::font();
  font.setPointSizeF(font.pointSizeF() + 1);
  font.setBold(true);
  return font;
}

// A range with some air, on decade bounds for logarithmic axes.
void FitAxis(QAbstractAxis* axis, bool logarithmic, double min, double max) {
  if (logarithmic) {
    if (!(max > 0)) {
      min = 1;
      max = 10;
    }
    if (!(min > 0)) min = max / 1000;
    double lo = std::pow(10.0, std::floor(std::log10(min)));
    double hi = std::pow(10.0, std::ceil(std::log10(max)));
    if (lo == hi) hi = lo * 10;
    axis->setRange(lo, hi);
    return;
  }
  if (!(min <= max)) {
    min = 0;
    max = 1;
  }
  if (min == max) {
    const double pad = min == 0 ? 1 : std::fabs(min) * 0.1;
    min -= pad;
    max += pad;
  }
  // About eight grid steps of 1, 2, 2.5 or 5 times a power of ten.
  const double raw = (max - min) / 8;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 2.5 ? 2.5 : norm <= 5 ? 5 : 10) * magnitude;
  const double lo = std::floor(min / step) * step;
  const double hi = std::ceil(max / step) * step;
  auto* value = static_cast<QValueAxis*>(axis);
  value->setRange(lo, hi);
  value->setTickType(QValueAxis::TicksDynamic);
  value->setTickAnchor(lo);
  value->setTickInterval(step);
}
}  // namespace

TChartView::TChartView(QWidget* parent) : QChartView(new QChart(), parent) {
  setRenderHint(QPainter::Antialiasing);
  setCursor(Qt::CrossCursor);
  setMouseTracking(true);
  chart()->legend()->setVisible(true);
  chart()->legend()->setAlignment(Qt::AlignRight);
  chart()->setTitleFont(TitleFont());
  chart()->setMargins(QMargins(4, 4, 4, 4));
  SetBottomAxis(QString());
  SetLeftAxis(QString());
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
  QFont font = QApplication::font();
  font.setBold(true);
  axis->setTitleFont(font);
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
  Rescale();
}

void TChartView::SetLeftAxis(const QString& title, bool logarithmic) {
  if (left_ && leftLog_ == logarithmic) {
    left_->setTitleText(title);
    return;
  }
  left_ = MakeAxis(title, logarithmic, Qt::AlignLeft, left_);
  leftLog_ = logarithmic;
  Rescale();
}

QString TChartView::BottomTitle() const { return bottom_->titleText(); }
QString TChartView::LeftTitle() const { return left_->titleText(); }

void TChartView::SetBottomRange(double min, double max) {
  bottomFixed_ = true;
  bottom_->setRange(min, max);
}

void TChartView::SetLeftRange(double min, double max) {
  leftFixed_ = true;
  left_->setRange(min, max);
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
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const auto& p : points) list.append(QPointF(p.X, p.Y));
  curve->append(list);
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
  if (!bottomFixed_ && bottom_) FitAxis(bottom_, bottomLog_, xMin, xMax);
  if (!leftFixed_ && left_) FitAxis(left_, leftLog_, yMin, yMax);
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
  if (percent > 0) chart()->zoom(percent / 100.0);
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
