#include "charts/TChartView.h"

#include <QApplication>
#include <QLogValueAxis>
#include <QValueAxis>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include <gtest/gtest.h>

using namespace gb::charts;

TEST(ChartView, ColoursFollowTheCurveCount) {
  TChartView chart;
  for (int i = 0; i < 39; ++i) AddNewSeries(&chart, 1, QString::number(i), i);
  const auto curves = chart.Curves();
  EXPECT_EQ(curves[0]->color(), QColor("#0000FF"));
  EXPECT_EQ(curves[10]->color(), QColor("#FF0000"));
  EXPECT_EQ(curves[30]->color(), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(curves[37]->color(), QColor("#CCF4FF"));
  EXPECT_EQ(curves[38]->color(), QColor("#0000FF"));  // the 39th starts over
  EXPECT_EQ(SeriesTag(curves[5]), 5);
  DeleteSeriesFromChart(&chart);
  EXPECT_EQ(chart.CurveCount(), 0);
  EXPECT_EQ(AddNewSeries(&chart, 2, "again", 1)->color(), QColor("#0000FF"));
}

TEST(ChartView, CurveKinds) {
  TChartView chart;
  QXYSeries* line = AddNewSeries(&chart, 1, "line", 1);
  EXPECT_TRUE(line->pointsVisible());
  EXPECT_EQ(line->pen().width(), 1);
  QXYSeries* loop = AddNewSeries(&chart, 3, "loop", 2);
  EXPECT_FALSE(loop->pointsVisible());
  EXPECT_EQ(loop->pen().width(), 2);
  EXPECT_EQ(AddNewSeries(&chart, 4, "none", 3), nullptr);
  EXPECT_EQ(AddNewSeries(&chart, 0, "none", 3), nullptr);
  EXPECT_EQ(chart.CurveCount(), 2);
}

TEST(ChartView, AxesFitTheData) {
  TChartView chart;
  chart.SetBottomAxis("f [kHz]", true);
  chart.SetLeftAxis("Z [Ω]");
  QXYSeries* s = AddNewSeries(&chart, 1, "c", 1);
  chart.AddPoints(s, {{3, 10}, {250, 55}, {0, 1}});  // 0 cannot show on a log axis
  auto* x = qobject_cast<QLogValueAxis*>(chart.BottomAxis());
  ASSERT_NE(x, nullptr);
  EXPECT_DOUBLE_EQ(x->min(), 1);
  EXPECT_DOUBLE_EQ(x->max(), 1000);
  auto* y = qobject_cast<QValueAxis*>(chart.LeftAxis());
  ASSERT_NE(y, nullptr);
  EXPECT_LE(y->min(), 10);
  EXPECT_GE(y->max(), 55);
  EXPECT_EQ(chart.BottomTitle(), QStringLiteral("f [kHz]"));
  // Switching an axis kind keeps the curves attached.
  chart.SetBottomAxis("f [kHz]", false);
  EXPECT_EQ(s->attachedAxes().size(), 2);
}

// Points are added in order behind those the curve has, without the ones
// that have no finite value, and the whole curve is one change of the series
// (Qt Charts lays a curve out again on each change: one per point made a
// curve of n points cost n layouts).
TEST(ChartView, AddPointsAppendsTheValidPointsInOneChange) {
  TChartView chart;
  QXYSeries* s = AddNewSeries(&chart, 1, "c", 1);
  int changes = 0;
  QObject::connect(s, &QXYSeries::pointAdded, [&changes] { ++changes; });
  QObject::connect(s, &QXYSeries::pointsReplaced, [&changes] { ++changes; });
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<gb::magnetics::TRealPoint> many;
  for (int i = 0; i < 100; ++i) many.push_back({double(i), double(i * i)});
  many[10].Y = std::nan("");
  many[20].X = inf;
  many[30].Y = -inf;
  chart.AddPoints(s, many);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(s->count(), 97);
  EXPECT_EQ(s->at(10), QPointF(11, 121));
  chart.AddPoints(s, {{200, 1}, {std::nan(""), 2}, {201, 3}});
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(s->count(), 99);
  EXPECT_EQ(s->at(96), QPointF(99, 99 * 99));
  EXPECT_EQ(s->at(97), QPointF(200, 1));
  EXPECT_EQ(s->at(98), QPointF(201, 3));
  auto* y = qobject_cast<QValueAxis*>(chart.LeftAxis());
  ASSERT_NE(y, nullptr);
  EXPECT_GE(y->max(), 99 * 99);  // the axes fit the added points
}

TEST(ChartView, ReaderOnlyWithCurves) {
  TChartView chart;
  chart.resize(400, 300);
  QPointF value;
  EXPECT_FALSE(chart.ValueAt(QPoint(200, 150), value));
  QXYSeries* s = AddNewSeries(&chart, 1, "c", 1);
  chart.AddPoints(s, {{0, 0}, {100, 100}});
  chart.show();
  QApplication::processEvents();
  EXPECT_TRUE(chart.ValueAt(QPoint(200, 150), value));
  EXPECT_GT(value.x(), 0);
  EXPECT_LT(value.x(), 100);
}

namespace {

// Grid lines an axis asks Qt Charts for in its present state.
double TickCount(const QAbstractAxis* axis) {
  if (const auto* v = qobject_cast<const QValueAxis*>(axis)) {
    if (v->tickType() == QValueAxis::TicksFixed) return v->tickCount();
    return v->tickInterval() > 0 ? (v->max() - v->min()) / v->tickInterval() + 1 : 1e9;
  }
  if (const auto* l = qobject_cast<const QLogValueAxis*>(axis))
    return (std::log10(l->max()) - std::log10(l->min())) / std::log10(l->base()) + 1;
  return 0;
}

// Records the most ticks either axis held at any moment, also between the
// single changes of one rescale (each change lays the ticks out at once).
class TickWatch {
 public:
  explicit TickWatch(TChartView& chart) : chart_(chart) {}
  void Check() {
    for (QAbstractAxis* axis : {chart_.BottomAxis(), chart_.LeftAxis()}) {
      if (watched_.contains(axis)) continue;
      watched_ << axis;
      auto note = [this, axis] { most_ = std::max(most_, TickCount(axis)); };
      if (auto* v = qobject_cast<QValueAxis*>(axis)) {
        QObject::connect(v, &QValueAxis::rangeChanged, note);
        QObject::connect(v, &QValueAxis::tickIntervalChanged, note);
        QObject::connect(v, &QValueAxis::tickTypeChanged, note);
        QObject::connect(v, &QValueAxis::tickAnchorChanged, note);
      } else if (auto* l = qobject_cast<QLogValueAxis*>(axis)) {
        QObject::connect(l, &QLogValueAxis::rangeChanged, note);
        QObject::connect(l, &QLogValueAxis::baseChanged, note);
      }
      note();
    }
  }
  double Most() const { return most_; }

 private:
  TChartView& chart_;
  QList<QAbstractAxis*> watched_;
  double most_ = 0;
};

}  // namespace

// Every order of calls that once froze the program (Qt Charts created tens of
// thousands of ticks when a new range met the old interval): no axis ever
// holds more than a few dozen ticks, and a fixed range gets readable labels.
TEST(ChartView, AxesNeverHoldMoreThanAFewDozenTicks) {
  using Step = std::function<void(TChartView&)>;
  auto curve = [](std::vector<gb::magnetics::TRealPoint> points) {
    return [points](TChartView& c) { c.AddPoints(AddNewSeries(&c, 1, "c", 1), points); };
  };
  auto clear = [](TChartView& c) { DeleteSeriesFromChart(&c); };
  auto empty = [](TChartView& c) { c.AddPoints(AddNewSeries(&c, 1, "e", 1), {}); };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"clear, empty curve, then µe up to 5000",
       {curve({{-40, 1}, {140, 2}}), clear, empty, curve({{-40, 0}, {140, 5000}})}},
      {"large, then small, then large again",
       {curve({{0, 0}, {1e6, 1e6}}), clear, curve({{0, 0}, {1e-3, 1e-3}}), clear, curve({{0, 0}, {1e9, 1e9}})}},
      {"a single point, then a wide curve", {curve({{7, 7}}), curve({{-1e5, -1e5}, {1e5, 1e5}})}},
      {"log axes over many decades",
       {[](TChartView& c) {
          c.SetBottomAxis("f", true);
          c.SetLeftAxis("Z", true);
        },
        curve({{1e-3, 1e-200}, {1e6, 1e200}}), clear, curve({{1, 1}, {10, 10}})}},
      {"fixed ranges typed by the user",
       {curve({{0, 0}, {0.001, 0.001}}),
        [](TChartView& c) {
          c.SetLeftRange(0, 1e7);
          c.SetBottomRange(-3, 3);
        },
        [](TChartView& c) { c.SetLeftRange(-1e-9, 1e-9); }, [](TChartView& c) { c.ClearFixedRanges(); }}},
      {"switching the kind of axis back and forth",
       {curve({{0.1, 1}, {5000, 3000}}), [](TChartView& c) { c.SetBottomAxis("f", true); },
        [](TChartView& c) { c.SetBottomAxis("f", false); }, [](TChartView& c) { c.SetLeftAxis("y", true); }}},
      {"values at the ends of double", {curve({{-1.7e308, 1e-308}, {1.7e308, 1.7e308}})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TChartView chart;
    chart.resize(600, 400);
    TickWatch watch(chart);
    watch.Check();
    for (const Step& step : c.steps) {
      step(chart);
      watch.Check();
      for (QAbstractAxis* axis : {chart.BottomAxis(), chart.LeftAxis()}) {
        EXPECT_GE(TickCount(axis), 2);
        EXPECT_LE(TickCount(axis), 41);
      }
    }
    EXPECT_LE(watch.Most(), 41);
  }
}

TEST(ChartView, FixedRangeGetsReadableLabels) {
  TChartView chart;
  chart.AddPoints(AddNewSeries(&chart, 1, "µe", 1), {{-40, 0}, {140, 5000}});
  chart.SetLeftRange(-3, 3);
  auto* y = qobject_cast<QValueAxis*>(chart.LeftAxis());
  ASSERT_NE(y, nullptr);
  EXPECT_DOUBLE_EQ(y->min(), -3);
  EXPECT_DOUBLE_EQ(y->max(), 3);
  ASSERT_EQ(y->tickType(), QValueAxis::TicksDynamic);
  EXPECT_DOUBLE_EQ(y->tickInterval(), 1);
  EXPECT_DOUBLE_EQ(std::remainder(y->tickAnchor(), 1.0), 0.0);  // labels on whole numbers
  // A curve far off the fixed range leaves the range alone; Clear chart too.
  chart.AddPoints(AddNewSeries(&chart, 1, "far", 2), {{0, 1e6}});
  EXPECT_DOUBLE_EQ(y->max(), 3);
}

// The program's font (set on the window, as the font setting does) reaches
// every text of the chart: title one point larger and bold, axis titles
// bold, axis labels and legend as set.
TEST(TChartView, TextsFollowTheWindowFont) {
  QWidget window;
  auto* chart = new TChartView(&window);
  chart->SetBottomAxis("f [kHz]", true);  // a new axis after the font change too
  QFont twelve = window.font();
  twelve.setPointSize(12);
  window.setFont(twelve);
  chart->SetLeftAxis("Z [Ω]", true);
  const QChart* c = chart->chart();
  EXPECT_EQ(c->titleFont().pointSize(), 13);
  EXPECT_TRUE(c->titleFont().bold());
  EXPECT_EQ(c->legend()->font().pointSize(), 12);
  ASSERT_EQ(c->axes().size(), 2);
  for (const QAbstractAxis* axis : c->axes()) {
    EXPECT_EQ(axis->labelsFont().pointSize(), 12);
    EXPECT_EQ(axis->titleFont().pointSize(), 12);
    EXPECT_TRUE(axis->titleFont().bold());
  }
}
