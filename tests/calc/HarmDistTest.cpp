// Harmonic distortion on the test catalogue: core "Q 100" (Ae 100 mm², le 50
// mm, An 80 mm², Ln 70 mm, CDF 1.5), KX1 with µi 2000 at 25 °C and 3000 at
// 100 °C, and ηB 1.2 at 25 °C and 0.8 at 100 °C.  The k3c figures were worked
// out by hand from the page's formulas.
#include "calc/HarmDist.h"

#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "calc/TRow.h"
#include "data/TDm.h"

using namespace gb::calc;

namespace {

class HarmDist : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Exec("ALTER TABLE HBT ADD COLUMN KX1 float");
    catalogue_.Exec("INSERT INTO HBT (T, KX1) VALUES (25, 1.2), (100, 0.8), (150, 0)");
    catalogue_.Exec(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, An, Ln, CDF, Anzeige, CORE_SOURCE_ID) "
        "VALUES (21, 'NoBobbin', 50, 40, 2000, NULL, NULL, 1, 1, 1)");
    dm_.Open(catalogue_.Folder());
  }
  THarmDistInputs Inputs(const char* core = "Q 100") const {
    THarmDistInputs in;
    const auto cores = dm_.Query("SELECT * FROM Kernform WHERE Kerntyp = :k AND Anzeige = 1", {{"k", core}});
    const auto materials = dm_.Query("SELECT * FROM Material WHERE Name = 'KX1'");
    in.SetSelection(TRow::FromDataSet(cores, 0), TRow::FromDataSet(materials, 0));
    return in;
  }
  static THarmDistInputs Design1(THarmDistInputs in) {  // 10 mH on 600 Ω at 10 kHz
    in.g1 = {1, 1, 10, 10, 10, 0.5};
    in.f = 10;
    in.Rs = in.Rl = 600;
    return in;
  }
  static THarmDistInputs Turns(THarmDistInputs in, double n1, double n2, double al, const char* d1, const char* d2) {
    in.input1 = false;
    in.g2 = {n1, n2, al, d1, d2};
    return in;
  }

  gb::test::TestCatalogue catalogue_;
  gb::data::TDm dm_;
};

}  // namespace

TEST_F(HarmDist, WorkedExamplesFromInput1) {
  struct Case {
    THarmDistInputs in;
    const char* T;
    double n1, al, k3c;
    const char* d1;
  };
  const Case cases[] = {
      {Inputs(), "25", 129, 60, -54, "0.44 (24)"},          // page defaults
      {Inputs(), "50", 129, 60, -55, "0.44 (24)"},          // µi and ηB interpolated at 50 °C
      {Design1(Inputs()), "25", 408, 60, -68, "0.25 (24)"},
      {Design1(Inputs()), "50,0", 408, 60, -69, "0.25 (24)"},  // the temperature as typed, decimal comma
  };
  for (const auto& c : cases) {
    THarmDistInputs in = c.in;
    in.T = c.T;
    const THarmDistResults r = CalculateHarmonicDistortion(dm_, in);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text.toStdString();
    ASSERT_TRUE(r.group2 && r.k3c) << c.T;
    EXPECT_EQ(r.group2->N1, c.n1);
    EXPECT_EQ(r.group2->N2, c.n1);  // 1 : 1
    EXPECT_EQ(r.group2->Al, c.al);
    EXPECT_EQ(r.group2->d1, c.d1);
    EXPECT_EQ(r.group2->d2, c.d1);
    EXPECT_FALSE(r.group1);
    EXPECT_EQ(*r.k3c, c.k3c) << c.T;
  }
}

TEST_F(HarmDist, Input2WritesRatioAndWindingData) {
  struct Case {
    double n1, n2;
    double ratio1, ratio2, r1, r2, l1;
  };
  // d = 1 mm: R = 4·ρ·Ln·N/(π·10⁶) = 0.0460 Ω for 30 turns, 0.0153 Ω for 10.
  // L1 = N1²·AL with AL = 1000 nH.
  const Case cases[] = {{30, 10, 3, 1, 0.046, 0.015, 0.9}, {10, 30, 1, 3, 0.015, 0.046, 0.1}};
  for (const auto& c : cases) {
    const THarmDistResults r = CalculateHarmonicDistortion(dm_, Turns(Inputs(), c.n1, c.n2, 1000, "1", "1.0 (18)"));
    ASSERT_TRUE(r.group1) << c.n1;
    EXPECT_EQ(r.group1->N1, c.ratio1);
    EXPECT_EQ(r.group1->N2, c.ratio2);
    EXPECT_DOUBLE_EQ(r.group1->R1, c.r1);
    EXPECT_DOUBLE_EQ(r.group1->R2, c.r2);
    EXPECT_DOUBLE_EQ(r.group1->fCu, 0.3927);  // π/4·(1·30 + 1·10)/80
    EXPECT_DOUBLE_EQ(r.group1->L1, c.l1);
    EXPECT_FALSE(r.group2);
    EXPECT_TRUE(r.k3c);
  }
}

TEST_F(HarmDist, FillFactorOutOfRangeKeepsGroup1ButStillGivesK3c) {
  THarmDistInputs in = Turns(Inputs(), 100, 100, 1000, "1", "1");  // fCu = 1.96
  const THarmDistResults r = CalculateHarmonicDistortion(dm_, in);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].text, QStringLiteral("fCu out of range (0.25 - 0.75). Please check your design!"));
  EXPECT_FALSE(r.group1);
  EXPECT_TRUE(r.k3c);  // from the group-1 fields as they are
}

// The refusals: inputs outside their range (nothing is computed, the page
// clears k3c) and design checks (the calculation goes on to k3c with the
// fields as they are, or stops where no formula can go on).
TEST_F(HarmDist, Refusals) {
  struct Case {
    const char* what;
    THarmDistInputs in;
    QString text;
    QString focus;
    bool k3c;
  };
  THarmDistInputs zeroR1 = Inputs();
  zeroR1.g1.R1 = 0;
  THarmDistInputs hugeR2 = Inputs();
  hugeR2.g1.R2 = 1e308;
  THarmDistInputs zeroFcu = Inputs();
  zeroFcu.g1.fCu = 0;
  THarmDistInputs zeroN2 = Inputs();
  zeroN2.g1.N2 = 0;
  THarmDistInputs tinyN1 = Inputs();
  tinyN1.g1.N1 = 1e-320;
  THarmDistInputs zeroRs = Inputs();
  zeroRs.Rs = 0;
  THarmDistInputs zeroRl = Turns(Inputs(), 30, 10, 1000, "1", "1");
  zeroRl.Rl = 0;
  THarmDistInputs hugeF = Inputs();
  hugeF.f = 1e308;
  THarmDistInputs tinyU = Inputs();
  tinyU.U = 1e-320;
  THarmDistInputs hotT = Inputs();
  hotT.T = "1e308";
  THarmDistInputs noCdf = Inputs("R 10/6/4");
  THarmDistInputs tinyR = Inputs();
  tinyR.g1.R1 = tinyR.g1.R2 = 1e-6;  // fewer than one turn fills the window
  // 10 turns on AL = 100 µH: 10 mH, above the 1.5 mH that gives D = 0 at 100 °C.
  THarmDistInputs overL1 = Turns(Inputs(), 10, 10, 1e5, "1.5", "1.5");
  overL1.T = "100";

  const Case cases[] = {
      {"R1 = 0", zeroR1, OutOfRangeText(kHarmR1Range), "neInput1R1", false},
      {"R2 = 1e308", hugeR2, OutOfRangeText(kHarmR2Range), "neInput1R2", false},
      {"fCu = 0", zeroFcu, OutOfRangeText(kHarmFcuRange), "neInput1fCu", false},
      {"N2 = 0 of the ratio", zeroN2, OutOfRangeText(kHarmRatioN2Range), "neInput1N2", false},
      {"N1 = 1e-320 of the ratio", tinyN1, OutOfRangeText(kHarmRatioN1Range), "neInput1N1", false},
      {"R_S = 0", zeroRs, OutOfRangeText(kHarmRsRange), "neccRs", false},
      {"R_L = 0", zeroRl, OutOfRangeText(kHarmRlRange), "neccRl", false},
      {"f = 1e308", hugeF, OutOfRangeText(kHarmFrequencyRange), "neccFreq", false},
      {"U = 1e-320", tinyU, OutOfRangeText(kHarmURange), "neccVolt", false},
      {"T = 1e308", hotT, OutOfRangeText(kHarmTRange), "cbccTemp", false},
      {"empty d1", Turns(Inputs(), 30, 10, 1000, "", "1"), kFieldMustBeFilled, "cbInput2D1", false},
      {"empty d2", Turns(Inputs(), 30, 10, 1000, "1", " "), kFieldMustBeFilled, "cbInput2D2", false},
      {"d1 = 0", Turns(Inputs(), 30, 10, 1000, "0 (40)", "1"), OutOfRangeText(kHarmD1Range), "cbInput2D1", false},
      {"d2 not a number", Turns(Inputs(), 30, 10, 1000, "1", "thick"), OutOfRangeText(kHarmD2Range), "cbInput2D2",
       false},
      {"N1 = 0", Turns(Inputs(), 0, 10, 1000, "1", "1"), OutOfRangeText(kHarmN1Range), "neInput2N1", false},
      {"N2 = 2.5 turns", Turns(Inputs(), 30, 2.5, 1000, "1", "1"), OutOfRangeText(kHarmN2Range), "neInput2N2", false},
      {"AL = 0", Turns(Inputs(), 30, 10, 0, "1", "1"), OutOfRangeText(kHarmAlRange), "neInput2Al", false},
      {"no CDF", noCdf, kNoCdf, "", false},
      {"less than one turn", tinyR, kLessThanOneTurn, "neInput1R1", false},
      {"L1 above the ungapped core", overL1, kL1AboveUngapped, "neInput1L1", false},
  };
  for (const auto& c : cases) {
    const THarmDistResults r = CalculateHarmonicDistortion(dm_, c.in);
    ASSERT_FALSE(r.warnings.empty()) << c.what;
    EXPECT_EQ(r.warnings.front().text, c.text) << c.what;
    EXPECT_EQ(r.warnings.front().focus, c.focus) << c.what;
    EXPECT_EQ(r.k3c.has_value(), c.k3c) << c.what;
    EXPECT_EQ(r.refused, c.text.contains(" must be ") || c.text == kFieldMustBeFilled) << c.what;
  }
}

// A thick single-turn secondary has R2 = 4·ρ·Ln/(π·d²) = 0.096 mΩ: written
// with two significant digits, not as 0 (which k3c would then refuse).
TEST_F(HarmDist, SmallDerivedResistanceIsNotZero) {
  const THarmDistResults r = CalculateHarmonicDistortion(dm_, Turns(Inputs(), 50, 1, 1000, "1", "4"));
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().text.toStdString();
  ASSERT_TRUE(r.group1);
  EXPECT_DOUBLE_EQ(r.group1->R2, 0.000096);
  EXPECT_TRUE(r.k3c);
}

TEST_F(HarmDist, CoreWithoutBobbinStillGivesK3cFromTheFields) {
  for (bool input1 : {true, false}) {
    THarmDistInputs in = Turns(Inputs("NoBobbin"), 10, 10, 500, "0.5", "0.5");
    in.input1 = input1;
    const THarmDistResults r = CalculateHarmonicDistortion(dm_, in);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_EQ(r.warnings[0].text, kNoBobbin);
    EXPECT_FALSE(r.group1 || r.group2);
    EXPECT_TRUE(r.k3c);
  }
}

// No table data at T: no k3c, and a message that names T [°C] and the
// temperatures the material's tables cover (not a silent, unchanged box).
TEST_F(HarmDist, NoTableDataAtTNamesTheTemperaturesOfTheTable) {
  for (const char* T : {"10", "150", "200"}) {  // below the table, a row of 0, above the table
    THarmDistInputs in = Inputs();
    in.T = T;
    const THarmDistResults r = CalculateHarmonicDistortion(dm_, in);
    EXPECT_TRUE(r.group2) << T;
    EXPECT_FALSE(r.k3c) << T;
    ASSERT_EQ(r.warnings.size(), 1u) << T;
    EXPECT_EQ(r.warnings[0].text, QStringLiteral("k3c not computed: the catalogue has no µi of KX1 at T = %1 °C.\n"
                                                 "T [°C] must be from 25 to 100 for KX1 (the temperatures of its "
                                                 "µi table).")
                                      .arg(T));
    EXPECT_EQ(r.warnings[0].focus, QStringLiteral("cbccTemp"));
  }
  // µi at T is known, ηB is not (the HBT row at 100 °C is there, at 110 °C not).
  catalogue_.Exec("UPDATE MUIT SET KX1 = 2500 WHERE T = 100");
  catalogue_.Exec("INSERT INTO MUIT (N, T, KX1) VALUES (3, 200, 3100)");
  THarmDistInputs in = Inputs();
  in.T = "150";
  const THarmDistResults r = CalculateHarmonicDistortion(dm_, in);
  EXPECT_FALSE(r.k3c);
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0].text,
            QStringLiteral("k3c not computed: the catalogue has no hysteresis constant ηB of KX1 at T = 150 °C.\n"
                           "T [°C] must be from 25 to 100 for KX1 (the temperatures of its ηB table)."));
}

TEST_F(HarmDist, HysteresisConstantLookup) {
  EXPECT_DOUBLE_EQ(GetHysteresisConstant(dm_, "KX1", 25), 1.2);
  EXPECT_DOUBLE_EQ(GetHysteresisConstant(dm_, "KX1", 100), 0.8);
  EXPECT_NEAR(GetHysteresisConstant(dm_, "KX1", 62.5), 1.0, 1e-12);
  EXPECT_EQ(GetHysteresisConstant(dm_, "KX1", 24.9), 0.0);
  EXPECT_EQ(GetHysteresisConstant(dm_, "KX1", 120), 0.0);  // the row above holds 0
  try {
    GetHysteresisConstant(dm_, "DUP", 25);
    FAIL() << "no HBT column for DUP";
  } catch (const NoMaterialData& e) {
    EXPECT_EQ(e.message(), QStringLiteral("No material data available!"));
  }
  // A name is a column, never SQL.
  EXPECT_THROW(GetHysteresisConstant(dm_, "KX1 FROM HBT; --", 25), NoMaterialData);
}

TEST_F(HarmDist, NextWireGauge) {
  struct Case {
    double d;
    const char* label;
  };
  // Wires of the test catalogue: 0.079 (40), 0.511 (24), 2.588 (10).
  const Case cases[] = {{0.05, " (40)"}, {0.079, " (24)"}, {0.3, " (24)"}, {0.511, " (10)"}, {2.588, ""}, {3, ""}};
  for (const auto& c : cases) EXPECT_EQ(GetNextAwgLabel(dm_, c.d), QString::fromLatin1(c.label)) << c.d;
  EXPECT_EQ(WireText(dm_, 3), QStringLiteral("3.00"));  // thicker than every wire: the number only
  EXPECT_EQ(WireText(dm_, 0.2), QStringLiteral("0.20 (24)"));
  EXPECT_DOUBLE_EQ(WireDiameter("0.511 (24)"), 0.511);
  EXPECT_DOUBLE_EQ(WireDiameter("0,4"), 0.4);
  EXPECT_EQ(WireDiameter("(24)"), 0.0);
}
