#include "charts/TChartView.h"

#include <QApplication>
#include <QLogValueAxis>
#include <QValueAxis>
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
