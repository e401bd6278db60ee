#include "calc/DcBias.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestCatalogue.h"
#include "calc/GapLimits.h"
#include "data/DataErrors.h"

using namespace gb::calc;
using gb::test::OpenCatalogue;

namespace {
// A core with Ae = le = 100 and An = 50 in KX1 (µi 2000, Bs 490/390 mT;
// µa(B) at 25 °C: 2000, 2500, 3000 at 0, 100, 200 mT).
TDcBiasInputs DcBiasInputs() {
  TDcBiasInputs in;
  in.Ae = 100;
  in.le = 100;
  in.An = 50;
  in.mui = 2000;
  in.Bs25 = 490;
  in.Bs100 = 390;
  in.materialName = "KX1";
  in.materialN = 1;
  return in;
}
}  // namespace

// Worked by hand: the working point x0 = 1.590 gives µe = 400.93, s = 0.1994 mm,
// AL = 503.82 nH and N = 44.55 for 1 mH; 45 turns fit AWG 24 (3.1 turns/mm²) in
// 50 mm².  The curve of AL 504, N 45 ends after x = 1.3 (B = 191.7 mT; at 1.4 B
// passes the table's 200 mT).
TEST(DcBias, WorkedDesignAndCurve) {
  OpenCatalogue c;
  const TDcBiasResults r = CalculateDCBias(*c.dm, DcBiasInputs());
  EXPECT_TRUE(r.warnings.empty());
  ASSERT_TRUE(r.design);
  EXPECT_DOUBLE_EQ(r.design->s, 0.20);
  EXPECT_DOUBLE_EQ(r.design->al, 504);
  EXPECT_DOUBLE_EQ(r.design->n, 45);
  EXPECT_DOUBLE_EQ(r.design->mue, 401);
  EXPECT_EQ(r.design->wire, QStringLiteral("0.511 (AWG 24)"));
  // The plot group takes the design and the entered L.
  EXPECT_EQ(r.plotAl, 504);
  EXPECT_EQ(r.plotN, 45);
  EXPECT_EQ(r.plotL, 1);

  ASSERT_TRUE(r.curve);
  EXPECT_EQ(r.curve->title, QStringLiteral("µrev KX1 Al=504[nH]"));
  EXPECT_EQ(r.curve->tag, 1);
  ASSERT_EQ(r.curve->points.size(), 13u);
  EXPECT_NEAR(r.curve->points.front().X, 0.0714027, 1e-7);  // Idc [A]
  EXPECT_NEAR(r.curve->points.front().Y, 1.0201907, 1e-7);  // Lrev [mH], near Lp = 1.0206
  EXPECT_NEAR(r.curve->points.back().X, 0.7903429, 1e-7);
  EXPECT_NEAR(r.curve->points.back().Y, 0.9518196, 1e-7);
}

TEST(DcBias, AxisChoicesOfTheFirstPoint) {
  OpenCatalogue c;
  struct Case {
    int x, y;
    double X, Y;
  };
  const Case cases[] = {
      {0, 1, 32.131198, 1.0201907},    // Hdc [A/m]
      {1, 0, 0.0714027, 400.909597},   // µrev of the gapped core
      {1, 2, 0.0714027, 0.00260064},   // I²·Lrev/2 [mJ]
      {1, 3, 0.0714027, 99.9598925},   // µrev/µe [%], near 100 at the start
  };
  for (const Case& k : cases) {
    TDcBiasInputs in = DcBiasInputs();
    in.xAxis = k.x;
    in.yAxis = k.y;
    const TDcBiasResults r = CalculateDCBias(*c.dm, in);
    ASSERT_TRUE(r.curve);
    EXPECT_NEAR(r.curve->points.front().X, k.X, 1e-6 * k.X) << k.x << k.y;
    EXPECT_NEAR(r.curve->points.front().Y, k.Y, 1e-6 * k.Y) << k.x << k.y;
  }
}

TEST(DcBias, HundredDegreesReadsItsOwnColumnAndBs) {
  OpenCatalogue c;
  TDcBiasInputs in = DcBiasInputs();
  in.temperature = 1;  // Bs 390 mT, µa(0) = 2200: x0 = 1.818
  const TDcBiasResults r = CalculateDCBias(*c.dm, in);
  ASSERT_TRUE(r.design);
  EXPECT_DOUBLE_EQ(r.design->s, 0.28);
  EXPECT_DOUBLE_EQ(r.design->al, 376);
  EXPECT_DOUBLE_EQ(r.design->n, 52);
  EXPECT_DOUBLE_EQ(r.design->mue, 299);
}

TEST(DcBias, PlotGroupDrawsTheTypedCoreAndKeepsTheDesign) {
  OpenCatalogue c;
  TDcBiasInputs in = DcBiasInputs();
  in.copyToPlot = false;
  in.plotAl = 400;
  in.plotN = 200;
  const TDcBiasResults r = CalculateDCBias(*c.dm, in);
  ASSERT_TRUE(r.design);
  EXPECT_DOUBLE_EQ(r.design->al, 504);  // from the unchanged inputs
  EXPECT_EQ(r.design->wire, QStringLiteral("0.079 (AWG 40)"));  // 200 turns need the thin wire
  EXPECT_FALSE(r.plotAl);
  EXPECT_FALSE(r.plotN);
  EXPECT_EQ(r.plotL, 16);  // 200²·400·10⁻⁶ mH
  ASSERT_TRUE(r.curve);
  EXPECT_EQ(r.curve->title, QStringLiteral("µrev KX1 Al=400[nH]"));
  EXPECT_NEAR(r.curve->points.front().Y, 16, 0.1);  // starts near Lp
}

// Inputs the model cannot take are refused before anything is computed, with
// the field that gets the focus; nothing is shown as a design.
TEST(DcBias, RefusedInputs) {
  OpenCatalogue c;
  struct Case {
    const char* what;
    std::function<void(TDcBiasInputs&)> change;
    QString text;
    QString focus;
  };
  const Case cases[] = {
      {"no Ae", [](TDcBiasInputs& in) { in.Ae = 0; }, InvalidCoreInputData(kCoreAeLe), ""},
      {"no le", [](TDcBiasInputs& in) { in.le = 0; }, InvalidCoreInputData(kCoreAeLe), ""},
      {"drop 0", [](TDcBiasInputs& in) { in.dmurev = 0; }, OutOfRangeText(kBiasDropRange), "neBiasDmurev"},
      {"drop 100", [](TDcBiasInputs& in) { in.dmurev = 100; }, OutOfRangeText(kBiasDropRange), "neBiasDmurev"},
      {"drop -5", [](TDcBiasInputs& in) { in.dmurev = -5; }, OutOfRangeText(kBiasDropRange), "neBiasDmurev"},
      {"drop 1e-320", [](TDcBiasInputs& in) { in.dmurev = 1e-320; }, OutOfRangeText(kBiasDropRange), "neBiasDmurev"},
      {"L 0", [](TDcBiasInputs& in) { in.L = 0; }, OutOfRangeText(kBiasLRange), "neBiasL"},
      {"L 1e308", [](TDcBiasInputs& in) { in.L = 1e308; }, OutOfRangeText(kBiasLRange), "neBiasL"},
      // A DC-bias design without a DC current is no design; not "a negative gap".
      {"Idc 0", [](TDcBiasInputs& in) { in.Idc = 0; }, kBiasNeedsCurrent, "neBiasIdc"},
      {"Idc < 0", [](TDcBiasInputs& in) { in.Idc = -1; }, kBiasNeedsCurrent, "neBiasIdc"},
      {"Idc 1e-320", [](TDcBiasInputs& in) { in.Idc = 1e-320; }, OutOfRangeText(kBiasIdcRange), "neBiasIdc"},
      {"Idc 1.7e308", [](TDcBiasInputs& in) { in.Idc = 1.7e308; }, OutOfRangeText(kBiasIdcRange), "neBiasIdc"},
      {"µi 0", [](TDcBiasInputs& in) { in.mui = 0; }, kNoMaterialData, "dblkcbbMaterial"},
      {"Bs100 0", [](TDcBiasInputs& in) { in.temperature = 1; in.Bs100 = 0; }, kNoMaterialData, "dblkcbbMaterial"},
      // DUP's µa column has no value at B = 0 (its table starts at 150 mT).
      {"µa(0) missing", [](TDcBiasInputs& in) { in.materialName = "DUP"; }, kNoMaterialData, "dblkcbbMaterial"},
      {"plot N 0", [](TDcBiasInputs& in) { in.copyToPlot = false; in.plotAl = 400; }, kPlotNPositive, "neBiasPlotN"},
      {"plot AL 0", [](TDcBiasInputs& in) { in.copyToPlot = false; in.plotN = 10; }, kPlotAlPositive, "neBiasPlotAl"},
      {"plot N 1e308", [](TDcBiasInputs& in) { in.copyToPlot = false; in.plotAl = 400; in.plotN = 1e308; },
       OutOfRangeText(kBiasPlotNRange), "neBiasPlotN"},
      // The air path alone has AL = µ0·Ae/le = 1.26 nH: below, µe would be less than 1.
      {"plot AL below the air path's",
       [](TDcBiasInputs& in) { in.copyToPlot = false; in.plotAl = 1; in.plotN = 10; },
       AlBelowAirPathWarning(AirPathAl(100, 100)), "neBiasPlotAl"},
      // Without a gap this core has AL = 2513 nH.
      {"plot AL above the ungapped core",
       [](TDcBiasInputs& in) { in.copyToPlot = false; in.plotAl = 2600; in.plotN = 10; }, kPlotAlTooHigh,
       "neBiasPlotAl"},
  };
  for (const Case& k : cases) {
    TDcBiasInputs in = DcBiasInputs();
    k.change(in);
    const TDcBiasResults r = CalculateDCBias(*c.dm, in);
    ASSERT_EQ(r.warnings.size(), 1u) << k.what;
    EXPECT_EQ(r.warnings[0], (TWarning{k.text, k.focus})) << k.what;
    EXPECT_FALSE(r.design) << k.what;
    EXPECT_FALSE(r.curve) << k.what;
    EXPECT_FALSE(r.plotAl) << k.what;
  }
}

// A small current keeps the drop without any gap: the working point needs
// µe above µi, a negative gap.  Neither the design nor a curve (which would
// run through negative permeabilities) is shown.
TEST(DcBias, NegativeGapIsNotShown) {
  OpenCatalogue c;
  TDcBiasInputs in = DcBiasInputs();
  in.Idc = 0.1;
  const TDcBiasResults r = CalculateDCBias(*c.dm, in);
  ASSERT_EQ(r.warnings.size(), 1u);
  // The program's own words, then which inputs to change.
  EXPECT_EQ(r.warnings[0].text,
            QStringLiteral("Value s is negative, make another selection!\nThe core without air gap already keeps µrev "
                           "within dµrev [%] at this L and Idc: choose a larger L [mH] or Idc [A], a smaller dµrev "
                           "[%], or a smaller core."));
  EXPECT_FALSE(r.design);
  EXPECT_FALSE(r.curve);
  EXPECT_FALSE(r.plotAl);

  // "Plot" still draws the typed core.
  in.copyToPlot = false;
  in.plotAl = 400;
  in.plotN = 50;
  const TDcBiasResults p = CalculateDCBias(*c.dm, in);
  EXPECT_EQ(p.warnings.size(), 1u);
  EXPECT_FALSE(p.design);
  ASSERT_TRUE(p.curve);
  EXPECT_EQ(p.curve->title, QStringLiteral("µrev KX1 Al=400[nH]"));
}

// Demands beyond the model: no design, and a word that says why.
TEST(DcBias, DesignsTheModelsDoNotHold) {
  OpenCatalogue c;
  // 8 A: the plain gap model puts the gap (4.79 mm) beyond the 3.5 mm the
  // fringe-flux model holds; the design is shown, with the warning.
  TDcBiasInputs in = DcBiasInputs();
  in.Idc = 8;
  TDcBiasResults r = CalculateDCBias(*c.dm, in);
  ASSERT_TRUE(r.design);
  EXPECT_GT(r.design->s, kFringeGapMax);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], (TWarning{GapBeyondModelsWarning(r.design->s), "neBiasDmurev"}))
      << r.warnings[0].text.toStdString();
  EXPECT_TRUE(r.curve);

  // 10 kA through 1 mH: the working point lies beyond the magnetisation
  // curve, which is no "negative gap".
  in.Idc = 10000;
  r = CalculateDCBias(*c.dm, in);
  EXPECT_EQ(r.warnings, (TWarnings{{BiasOverloadText(1, 10000, 10), "neBiasL"}}));
  EXPECT_FALSE(r.design);
  EXPECT_FALSE(r.curve);

  // 5000 turns (of the plot group) fit no wire of the table into An = 50 mm².
  in = DcBiasInputs();
  in.copyToPlot = false;
  in.plotAl = 400;
  in.plotN = 5000;
  r = CalculateDCBias(*c.dm, in);
  ASSERT_TRUE(r.design);
  EXPECT_EQ(r.design->wire, QString());
  EXPECT_EQ(r.warnings, (TWarnings{{NoBiasWireText(5000, 50), {}}}));
}

TEST(DcBias, MaterialWithoutAmplitudePermeabilityColumn) {
  OpenCatalogue c;
  TDcBiasInputs in = DcBiasInputs();
  in.materialName = "NoCurve";
  EXPECT_THROW(CalculateDCBias(*c.dm, in), gb::data::NoDataError);
}

TEST(DcBias, WireSize) {
  OpenCatalogue c;
  struct Case {
    double An, N;
    const char* wire;
  };
  // Ascending AWG: 10 (0.14 turns/mm²), 24 (3.1), 40 (90).
  const Case cases[] = {{50, 5, "2.588 (AWG 10)"}, {50, 8, "0.511 (AWG 24)"}, {50, 155, "0.079 (AWG 40)"},
                        {50, 4500, ""},            {0, 5, ""}};
  for (const Case& k : cases)
    EXPECT_EQ(FindBiasWireSize(*c.dm, k.An, k.N), QString::fromUtf8(k.wire)) << k.An << " " << k.N;
}

TEST(DcBias, TitlesAndReaderTexts) {
  EXPECT_EQ(DcBiasReaderText("Idc[A]", 0.25, 3), QStringLiteral("Idc=0.250[A]"));
  EXPECT_EQ(DcBiasReaderText("Lrev [mH]", 0.812345, 6), QStringLiteral("Lrev =0.812345[mH]"));
  EXPECT_EQ(DcBiasReaderText(DcBiasXTitle(0), 12.3456, 3), QStringLiteral("Hdc=12.346[A/m]"));
  EXPECT_EQ(DcBiasReaderText("no unit", 1, 3), QString());
  const char* left[] = {"µrev [-]", "Lrev [mH]", "LI2/2 [mJ]", "µrev/µe [%]"};
  const char* chart[] = {"Reversible permeability", "Reversible inductance", "Magnetic energy", "Permeability roll-off"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(DcBiasYTitle(i), QString::fromUtf8(left[i]));
    EXPECT_EQ(DcBiasChartTitle(i), QString::fromUtf8(chart[i]));
  }
}
