// Power loss curves, Steinmetz rows and the reader on the test catalogue.
#include <gtest/gtest.h>

#include <cmath>

#include "MaterialCurveData.h"
#include "TestCatalogue.h"
#include "calc/PowerLoss.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

namespace {

using namespace gb::calc;

class PowerLoss : public gb::test::MaterialCurvesCatalogue {};

TEST(PowerLossTexts, CaptionsByAbscissaAndOrdinate) {
  struct Case {
    int x, y;
    const char *lblFreq, *lblB, *title, *bottom, *left, *pv, *b;
  };
  const Case cases[] = {
      {kPvT, kPvVolume, "f [kHz]", "B [mT]", "Power loss vs. T", "T[°C]", "Pl [kW/m3]", "Plm [kW/m3]", "B [mT]"},
      {kPvF, kPvMass, "B [mT]", "T[°C]", "Power loss vs. f", "f [kHz]", "Pl [mW/g]", "Plm [mW/g]", "B [mT]"},
      {kPvB, kPvVolume, "f [kHz]", "T[°C]", "Power loss vs. B", "B [mT]", "Pl [kW/m3]", "Plm [kW/m3]", "B [mT]"},
      {kPvF, kPvPerformance, "Pl [kW/m3]", "T[°C]", "Perform. fact. vs. f", "f [kHz]", "f*Bmax [kHz*mT]",
       "f*B [kHz*mT]", "Pl [kW/m3]"},
  };
  for (const Case& c : cases) {
    const TPvCaptions p = PvCaptions(c.x, c.y);
    EXPECT_EQ(p.lblFreq, QString::fromUtf8(c.lblFreq)) << c.x << c.y;
    EXPECT_EQ(p.lblB, QString::fromUtf8(c.lblB)) << c.x << c.y;
    EXPECT_EQ(p.chartTitle, QString::fromUtf8(c.title)) << c.x << c.y;
    EXPECT_EQ(p.bottomTitle, QString::fromUtf8(c.bottom)) << c.x << c.y;
    EXPECT_EQ(p.leftTitle, QString::fromUtf8(c.left)) << c.x << c.y;
    EXPECT_EQ(p.lblPvPv, QString::fromUtf8(c.pv)) << c.x << c.y;
    EXPECT_EQ(p.lblPvB, QString::fromUtf8(c.b)) << c.x << c.y;
  }
}

TEST(PowerLossTexts, FixedLists) {
  EXPECT_EQ(PvFirstList(kPvT, kPvVolume).join(' '), "25 50 100 200 300 500 700 1000 2000 3000");
  EXPECT_EQ(PvFirstList(kPvF, kPvMass).join(' '), "13 25 50 100 200 300");
  EXPECT_EQ(PvFirstList(kPvB, kPvVolume).join(' '), "25 50 100 200 300 500 700 1000");
  EXPECT_EQ(PvFirstList(kPvF, kPvPerformance).size(), 11);
  EXPECT_EQ(PvP11().last(), "550");
  EXPECT_EQ(PvT14().size(), 14);
  EXPECT_EQ(PvT14().last(), "150");
}

TEST_F(PowerLoss, SecondListByAbscissa) {
  EXPECT_EQ(PvSecondList(dm_, "KX1", kPvT, kPvVolume, "100").join(' '), "100 200");  // B at 100 kHz, 30 °C
  EXPECT_TRUE(PvSecondList(dm_, "KX1", kPvT, kPvVolume, "25").isEmpty());
  EXPECT_EQ(PvSecondList(dm_, "KX1", kPvF, kPvVolume, "200").size(), 14);  // values at B = 200
  EXPECT_TRUE(PvSecondList(dm_, "KX1", kPvF, kPvVolume, "13").isEmpty());
  EXPECT_EQ(PvSecondList(dm_, "KX1", kPvB, kPvMass, "200").size(), 14);
  EXPECT_EQ(PvSecondList(dm_, "KX1", kPvF, kPvPerformance, "200").size(), 14);
  EXPECT_TRUE(PvSecondList(dm_, "", kPvT, kPvVolume, "100").isEmpty());
  EXPECT_THROW(PvSecondList(dm_, "MA", kPvT, kPvVolume, "100"), gb::data::NoDataError);
}

TEST_F(PowerLoss, CurvesPerAbscissaAndOrdinate) {
  struct Case {
    int x, y;
    const char *e1, *e2, *title;
    std::vector<gb::magnetics::TRealPoint> points;
  };
  const Case cases[] = {
      {kPvT, kPvVolume, "100", "200", "KX1F100B200", {{25, 600}, {30, 550}, {100, 300}}},
      {kPvF, kPvVolume, "200", "100", "KX1B200T100", {{100, 300}, {200, 1200}}},
      {kPvB, kPvVolume, "100", "100", "KX1F100T100", {{100, 75}, {200, 300}}},  // the 0 at 300 mT is left out
      {kPvT, kPvMass, "100", "200", "KX1F100B200", {{25, 125}, {30, 114.58333333333333}, {100, 62.5}}},
      {kPvF, kPvPerformance, "200", "100", "KX1Pl200T100",
       {{100, 100 * std::pow(200.0, 0.4)}, {200, 200 * std::sqrt(200.0)}}},  // x = 0 at 300 kHz: no point
  };
  for (const Case& c : cases) {
    const TPvCurveResult r = PvCurve(dm_, "KX1", 1, c.x, c.y, c.e1, c.e2);
    EXPECT_EQ(r.curve.title, c.title);
    EXPECT_EQ(r.curve.tag, 1);
    ASSERT_EQ(r.curve.points.size(), c.points.size()) << c.title;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(r.curve.points[i].X, c.points[i].X) << c.title << i;
      EXPECT_NEAR(r.curve.points[i].Y, c.points[i].Y, 1e-9) << c.title << i;
    }
    EXPECT_NEAR(r.maximum, c.points.back().Y > c.points.front().Y ? c.points.back().Y : c.points.front().Y, 1e-9);
  }
  EXPECT_NEAR(PerformanceFactor(100, 200, 2.5, 0), 832.6, 0.05);
  EXPECT_EQ(PerformanceFactor(100, 200, -1, 0), 0);
  EXPECT_EQ(PerformanceFactor(100, 0, 2.5, 0), 0);
}

TEST_F(PowerLoss, MaterialWithoutTablesOrDensity) {
  EXPECT_THROW(PvCurve(dm_, "MA", 5, kPvT, kPvVolume, "100", "200"), gb::data::NoDataError);
  EXPECT_THROW(PvCurve(dm_, "MA", 5, kPvF, kPvPerformance, "100", "100"), gb::data::NoDataError);
  // KX7 has losses but density 4800; MA has density 0 and no losses.
  EXPECT_EQ(PvMassScale(0), 0);
  EXPECT_DOUBLE_EQ(PvMassScale(4800) * 300, 62.5);
}

TEST_F(PowerLoss, AxisMaximumOnlyGrows) {
  EXPECT_EQ(PvAxisMaximum(350, true, 2), 1050);
  EXPECT_FALSE(PvAxisMaximum(350, true, 2000));
  EXPECT_DOUBLE_EQ(*PvAxisMaximum(800, false, 1), 840);
  EXPECT_FALSE(PvAxisMaximum(800, false, 900));
  TCurve low;
  low.points = {{25, 0.5}, {50, 2}};
  EXPECT_DOUBLE_EQ(*PvAxisMinimum(low, true, 1), 0.095);
  EXPECT_FALSE(PvAxisMinimum(low, false, 1));
  EXPECT_FALSE(PvAxisMinimum(low, true, 0.01));
}

TEST_F(PowerLoss, SteinmetzRowsFollowTheFixedQuantities) {
  const TSteinmetzTable overT = SteinmetzCoefficients(dm_, "KX1", kPvT, "100", "200", "");
  EXPECT_EQ(overT.parameterHeader, "T [°C]");
  ASSERT_EQ(overT.rows.size(), 3u);
  EXPECT_EQ(overT.rows[0][0], 25);  // ascending by T
  EXPECT_EQ(overT.rows[2][0], 100);
  EXPECT_EQ(overT.rows[2][2], 1.4);
  const TSteinmetzTable overF = SteinmetzCoefficients(dm_, "KX1", kPvF, "", "200", "100");
  EXPECT_EQ(overF.parameterHeader, "f [kHz]");
  EXPECT_EQ(overF.rows.size(), 2u);
  // The row with Pvsin 0 is left out.
  EXPECT_TRUE(SteinmetzCoefficients(dm_, "KX1", kPvB, "100", "", "100").rows.size() == 1u);
  EXPECT_THROW(SteinmetzCoefficients(dm_, "MA", kPvT, "100", "200", ""), gb::data::NoDataError);
  EXPECT_EQ(SteinmetzHeaders("T [°C]").join('|'), "T [°C]|Pvsin [kW/m3]|α [-]|β [-]");
}

TEST_F(PowerLoss, ReaderOnAndBetweenGridPoints) {
  struct Case {
    int y;
    double f, B, T;
    double value;  // 0: "No valid values!"
  };
  const Case cases[] = {
      {kPvVolume, 100, 200, 100, 300},        // a grid point
      {kPvVolume, 99.6, 200, 100, 300},       // f rounds to 100
      {kPvMass, 100, 200, 100, 62.5},         // 300 kW/m³ at 4800 kg/m³
      {kPvVolume, 150, 150, 100, 379.69},     // log-bilinear: 0.75e-6 · 150⁴ exactly
      {kPvVolume, 150, 100, 100, 168.75},     // on the grid line B = 100: along f only
      {kPvVolume, 100, 141, 100, 149.11},     // on the grid line f = 100: along B only
      {kPvVolume, 50, 150, 100, 0},           // f below the grid at 100 °C
      {kPvVolume, 150, 150, 90, 0},           // no grid at 90 °C
      {kPvPerformance, 100, 200, 100, 832.55},  // B carries P = 200 kW/m³: 100 · 200^(1/2.5)
      {kPvPerformance, 141, 200, 100, 1526.48},
      {kPvPerformance, 250, 200, 100, 0},      // the fit at 300 kHz has x = 0
  };
  for (const Case& c : cases) {
    const TPvReading r = PvReading(dm_, "KX1", c.y, c.f, c.B, c.T);
    EXPECT_NEAR(r.value, c.value, 0.006) << c.y << " " << c.f << " " << c.B << " " << c.T;
    EXPECT_EQ(r.warnings.size(), c.value == 0 ? 1u : 0u) << c.f << " " << c.B;
  }
  EXPECT_EQ(PvReading(dm_, "KX1", kPvVolume, 50, 150, 100).warnings.front().text, "No valid values!");
  EXPECT_THROW(PvReading(dm_, "MA", kPvVolume, 100, 200, 100), gb::data::NoDataError);
}

}  // namespace
