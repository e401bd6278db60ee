#include "calc/WireCalc.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

#include "TestCatalogue.h"
#include "WindingFixture.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

using namespace gb::calc;

namespace {

class Wire : public ::testing::Test {
 protected:
  void SetUp() override {
    gb::test::AddWindingFixture(catalogue_);
    dm_.Open(catalogue_.Folder());
  }
  // The fixture core PQ 100 (An 50, hWickel 12, Ln 60).
  static TWireInputs Inputs(double n, double m = 1, double f = 100, bool interactive = true) {
    TWireInputs in;
    in.An = 50;
    in.hWickel = 12;
    in.Ln = 60;
    in.materialN = 7;
    in.neNTotal = n;
    in.neLayer = m;
    in.layerText = QString::number(m);
    in.neWireFreq = f;
    in.interactive = interactive;
    return in;
  }
  gb::test::TestCatalogue catalogue_;
  gb::data::TDm dm_;
};

}  // namespace

TEST_F(Wire, WorkedExample) {
  const TWireResults r = CalculateWire(dm_, Inputs(20));
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_TRUE(r.error.isEmpty());
  EXPECT_EQ(r.fw, 10);  // 9.82 %
  EXPECT_EQ(r.wire, QStringLiteral("0.5 (AWG 24)"));
  EXPECT_EQ(r.wireLength, 0.5);
  EXPECT_EQ(r.rdc, 0.109);
  EXPECT_EQ(r.dp, 0.212);  // skin depth at 100 kHz
  EXPECT_EQ(r.rac, 0.25);  // Rac/Rdc = 2.3123 for one layer of 0.5 mm at 100 kHz

  ASSERT_TRUE(r.curve);
  EXPECT_EQ(r.curve->title, QStringLiteral("Rac/Rdc1"));
  EXPECT_EQ(r.curve->tag, 7);
  ASSERT_EQ(r.curve->points.size(), 15u);
  EXPECT_DOUBLE_EQ(r.curve->points.front().X, 0.1);
  EXPECT_DOUBLE_EQ(r.curve->points.back().X, 1638.4);
  for (std::size_t i = 1; i < r.curve->points.size(); ++i) {
    EXPECT_DOUBLE_EQ(r.curve->points[i].X, 2 * r.curve->points[i - 1].X);
    EXPECT_GT(r.curve->points[i].Y, r.curve->points[i - 1].Y);  // losses grow with frequency
  }
  EXPECT_NEAR(r.curve->points.front().Y, 1.0, 1e-3);  // far below the skin effect
}

TEST_F(Wire, WireChoiceByPitch) {
  struct Case {
    const char* what;
    double n, m;
    const char* wire;  // nullptr: none chosen
    double fw;
  };
  const Case cases[] = {
      {"pitch 0.6: AWG 18 and 20 are too thick", 20, 1, "0.5 (AWG 24)", 10},
      {"two layers double the pitch: a thicker wire", 20, 2, "1 (AWG 18)", 39},
      {"overall diameter equal to the pitch (1.0) is not chosen", 12, 1, "0.5 (AWG 24)", 6},
      {"pitch 0.12: no wire thin enough", 100, 1, nullptr, 0},
  };
  for (const auto& c : cases) {
    const TWireResults r = CalculateWire(dm_, Inputs(c.n, c.m));
    if (!c.wire) {
      // Said, not left as an empty result: the thinnest wire is AWG 30, 0.3125 mm overall.
      EXPECT_EQ(r.warnings, (TWarnings{{NoWireFitsText(0.12, 0.3125), "neNTotal"}})) << c.what;
      EXPECT_TRUE(r.clear) << c.what;
      EXPECT_FALSE(r.wire) << c.what;
      EXPECT_FALSE(r.fw) << c.what;
      EXPECT_FALSE(r.curve) << c.what;
      EXPECT_EQ(r.wireLength, 0) << c.what;
      continue;
    }
    EXPECT_TRUE(r.warnings.empty()) << c.what;
    EXPECT_EQ(r.wire, QString::fromLatin1(c.wire)) << c.what;
    EXPECT_EQ(r.fw, c.fw) << c.what;
    ASSERT_TRUE(r.curve) << c.what;
    EXPECT_EQ(r.curve->title, QStringLiteral("Rac/Rdc") + QString::number(c.m)) << c.what;
  }
}

TEST_F(Wire, FillFactorAbove100ShowsWireAndStops) {
  const TWireResults ok = CalculateWire(dm_, Inputs(200, 10));  // 98.2 %
  EXPECT_TRUE(ok.error.isEmpty());
  EXPECT_EQ(ok.fw, 98);

  const TWireResults r = CalculateWire(dm_, Inputs(220, 11));  // 108.0 %, same pitch
  EXPECT_EQ(r.error, QStringLiteral("Window fill factor surpassed 100%!"));
  EXPECT_EQ(r.fw, 108);
  EXPECT_EQ(r.wire, QStringLiteral("0.5 (AWG 24)"));
  EXPECT_FALSE(r.rdc);
  EXPECT_FALSE(r.curve);
  EXPECT_FALSE(r.rac);
}

TEST_F(Wire, RefusalsAndWhatTheyLeave) {
  struct Case {
    const char* what;
    TWireInputs in;
    TWarnings warnings;
    QString focus;
  };
  TWireInputs noAn = Inputs(20), noHeight = Inputs(20), noHeightOnEntry = Inputs(20, 1, 100, false);
  noAn.An = 0;
  noHeight.hWickel = 0;
  noHeightOnEntry.hWickel = 0;
  // The program's own words, then what the core lacks or what N-total takes.
  const QString noSpace = InvalidCoreInputData(QStringLiteral("winding space (An [mm²] or hWickel [mm])"));
  const QString insertN = "Please insert value in field N!\nN-total must be a whole number from 1 to 100000!";
  const Case cases[] = {
      {"no An", noAn, {{noSpace, {}}}, {}},
      {"no hWickel", noHeight, {{noSpace, {}}}, {}},
      {"no hWickel, also on entering the page", noHeightOnEntry, {{noSpace, {}}}, {}},
      {"N = 0 on the command", Inputs(0), {{insertN, "neNTotal"}}, "neNTotal"},
      {"2.5 turns", Inputs(2.5), {{OutOfRangeText(kWireTurnsRange), "neNTotal"}}, "neNTotal"},
      {"1.5 layers", Inputs(20, 1.5), {{OutOfRangeText(kWireLayersRange), "neLayer"}}, "neLayer"},
      {"N = 0 on entering the page: focus only", Inputs(0, 1, 100, false), {}, "neNTotal"},
      {"half a turn", Inputs(0.5), {{OutOfRangeText(kWireTurnsRange), "neNTotal"}}, "neNTotal"},
      {"1e308 turns", Inputs(1e308), {{OutOfRangeText(kWireTurnsRange), "neNTotal"}}, "neNTotal"},
      {"no layers", Inputs(20, 0), {{OutOfRangeText(kWireLayersRange), "neLayer"}}, "neLayer"},
      {"negative layers", Inputs(20, -2), {{OutOfRangeText(kWireLayersRange), "neLayer"}}, "neLayer"},
      // Less than one layer would give Rac/Rdc below 1.
      {"a tenth of a layer", Inputs(20, 0.1), {{OutOfRangeText(kWireLayersRange), "neLayer"}}, "neLayer"},
      {"layers 1e308", Inputs(20, 1e308), {{OutOfRangeText(kWireLayersRange), "neLayer"}}, "neLayer"},
      {"more layers than turns", Inputs(2, 3), {{kLayersAboveTurns, "neLayer"}}, "neLayer"},
      {"layers refused on entering the page: focus only", Inputs(20, 0.1, 100, false), {}, "neLayer"},
      {"f = 0", Inputs(20, 1, 0), {{OutOfRangeText(kWireFrequencyRange), "neWireFreq"}}, "neWireFreq"},
      {"f = 1e-320 kHz", Inputs(20, 1, 1e-320), {{OutOfRangeText(kWireFrequencyRange), "neWireFreq"}}, "neWireFreq"},
      {"f = 1e308 kHz", Inputs(20, 1, 1e308), {{OutOfRangeText(kWireFrequencyRange), "neWireFreq"}}, "neWireFreq"},
  };
  for (const auto& c : cases) {
    const TWireResults r = CalculateWire(dm_, c.in);
    EXPECT_EQ(r.warnings, c.warnings) << c.what;
    EXPECT_EQ(r.focus, c.focus) << c.what;
    EXPECT_TRUE(r.clear) << c.what;  // nothing computed: the page empties its results
    EXPECT_FALSE(r.wire || r.fw || r.rdc || r.curve || r.rac) << c.what;
    EXPECT_EQ(r.wireLength, 0) << c.what;
  }
}

TEST_F(Wire, WithoutLnNoResistanceButTheCurve) {
  TWireInputs in = Inputs(20);
  in.Ln = 0;
  const TWireResults r = CalculateWire(dm_, in);
  EXPECT_EQ(r.warnings, (TWarnings{{InvalidCoreInputData(QStringLiteral("mean length of turn Ln [mm]")), {}}}));
  EXPECT_EQ(r.wire, QStringLiteral("0.5 (AWG 24)"));
  EXPECT_FALSE(r.rdc);  // none: the page empties Rdc and Rac
  EXPECT_FALSE(r.rac);
  EXPECT_TRUE(r.curve);
}

TEST_F(Wire, EnteringThePageComputesNoRac) {
  const TWireResults r = CalculateWire(dm_, Inputs(20, 1, 100, false));
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.rdc, 0.109);
  EXPECT_TRUE(r.curve);
  EXPECT_FALSE(r.dp);
  EXPECT_FALSE(r.rac);  // none for this wire yet: the page empties the box

  // The frequency plays no part here: no refusal of f = 0 on entering the page.
  const TWireResults noFrequency = CalculateWire(dm_, Inputs(20, 1, 0, false));
  EXPECT_TRUE(noFrequency.warnings.empty());
  EXPECT_EQ(noFrequency.rdc, 0.109);
  EXPECT_FALSE(noFrequency.dp);
  EXPECT_FALSE(noFrequency.rac);
  EXPECT_FALSE(noFrequency.racRdc);
}

// Four turns of the 1 mm wire: Rdc = 5.437 mΩ, shown 0.005 Ω.  At 1 MHz
// Rac/Rdc = 14.895, so Rac = 0.0810 Ω; from the shown Rdc it would be 0.0745 Ω
// and show 0.07.
TEST_F(Wire, RacFromTheExactRdc) {
  const TWireResults r = CalculateWire(dm_, Inputs(4, 1, 1000));
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.wire, QStringLiteral("1 (AWG 18)"));
  EXPECT_EQ(r.rdc, 0.005);
  EXPECT_EQ(r.rac, 0.08);
  ASSERT_TRUE(r.racRdc);
  EXPECT_NEAR(*r.racRdc, 14.8953, 1e-4);  // what Ptrans takes, unrounded
}

// A value that would show as 0 without being 0 keeps two significant digits:
// one turn with a mean turn length of 10 mm has Rdc = 0.227 mΩ, fw = 0.2 %.
TEST_F(Wire, SmallResultsAreNotShownAsZero) {
  TWireInputs in = Inputs(1, 1, 100);
  in.Ln = 10;
  in.An = 500;
  const TWireResults r = CalculateWire(dm_, in);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(r.rdc, 0.00023);
  EXPECT_EQ(r.rac, 0.0011);  // 4.7095 × 0.2266 mΩ
  EXPECT_EQ(r.fw, 0.19);     // π/4 · 1 mm² / 0.81 / 500 mm²
  EXPECT_EQ(DecimalsShown(0.00023, 3), 5);
  EXPECT_EQ(DecimalsShown(0.109, 3), 3);
}

TEST_F(Wire, BadWireTable) {
  dm_.Execute("INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) VALUES (16, 1.29, 0.4, 0)");
  TWireResults r = CalculateWire(dm_, Inputs(20));
  EXPECT_EQ(r.warnings, (TWarnings{{InvalidWireRowText(16), {}}}));
  EXPECT_NE(InvalidWireRowText(16).indexOf("AWG 16"), -1);
  EXPECT_FALSE(r.wire || r.fw || r.curve);

  dm_.Execute("DROP TABLE DRAHT");
  EXPECT_THROW(CalculateWire(dm_, Inputs(20)), gb::data::NoDataError);
}

// Reader texts in the one read-out form: the desktop's decimal point, never
// its thousands separators.
TEST(WireReader, Texts) {
  const struct {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* x;
    const char* y;
  } cases[] = {
      {QLocale::C, QLocale::AnyTerritory, "f =1638.40[kHz]", "Rac/Rdc=1234.57[-]"},
      {QLocale::English, QLocale::UnitedStates, "f =1638.40[kHz]", "Rac/Rdc=1234.57[-]"},
      {QLocale::German, QLocale::Germany, "f =1638,40[kHz]", "Rac/Rdc=1234,57[-]"},
  };
  const QLocale saved;
  for (const auto& c : cases) {
    QLocale::setDefault(QLocale(c.language, c.territory));
    EXPECT_EQ(WireReaderXText("f [kHz]", 1638.4), QString::fromUtf8(c.x));
    EXPECT_EQ(WireReaderYText(1234.5678), QString::fromUtf8(c.y));
  }
  QLocale::setDefault(saved);
  EXPECT_EQ(WireReaderXText("frequency", 12.34), QString());  // no unit: the label keeps its text
}
