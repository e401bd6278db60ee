#include "calc/AlValue.h"

#include <gtest/gtest.h>

using namespace gb::calc;

namespace gb::calc {
void PrintTo(const TWarning& w, std::ostream* os) { *os << w.text.toStdString(); }
}  // namespace gb::calc

namespace {
TAlInputs Core(double ae = 100, double le = 100, double mui = 2000, QString material = "KX1") {
  TAlInputs in;
  in.Ae = ae;
  in.le = le;
  in.mui = mui;
  in.materialName = material;
  in.K1 = 150;
  in.K2 = -0.7;
  in.neAl1 = 100;  // a sound AL for both cores used here (the page's default 1 nH is below their air-path AL)
  return in;
}
}  // namespace

TEST(AlWithoutFringeFlux, WorkedExampleGivesMueOfTheAl) {
  TAlInputs in = Core();
  in.neAl1 = 1000;
  TAlResults r = CalculateAl(in);
  ASSERT_TRUE(r.gbAl1.result && r.gbAl1.mue);
  EXPECT_DOUBLE_EQ(*r.gbAl1.result, 0.08);  // 0.0757… shown as 0.08
  EXPECT_DOUBLE_EQ(*r.gbAl1.mue, 796);      // of the AL typed (the gap 0.0757…), not of the 0.08 shown
  // A gap that rounds to 0 still gives the µe of its AL, not µi.
  in.neAl1 = 2500;
  r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl1.result, 0.0);
  EXPECT_DOUBLE_EQ(*r.gbAl1.mue, 1989);  // GetMue2(2500, 100, 100)
  // The other way round: s = 0.08 gives AL = 966.9 and µe = 769.
  in.rgAlInput1 = 1;
  in.neAl1 = 0.08;
  r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl1.result, 966.9);
  EXPECT_DOUBLE_EQ(*r.gbAl1.mue, 769);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(AlWithoutFringeFlux, MissingGeometryWarnsPerGroup) {
  for (auto [ae, le] : {std::pair{0.0, 100.0}, std::pair{100.0, 0.0}}) {
    TAlInputs in = Core(ae, le);
    in.neAl1 = 1000;
    in.neAlL = 250;
    in.neLN = 20;
    const TAlResults r = CalculateAl(in);
    EXPECT_FALSE(r.gbAl1.result);
    EXPECT_FALSE(r.gbAl3.result);
    ASSERT_EQ(r.warnings.size(), 2u);  // one per group that ran; the next group still runs
    // Each group says what the core lacks.
    EXPECT_EQ(r.warnings[0].text, QStringLiteral("Invalid core input data!\nThe selected core has no Ae [mm²] or le "
                                                 "[mm] in the catalogue: choose another core."));
    EXPECT_EQ(r.warnings[1].text, r.warnings[0].text);
    EXPECT_FALSE(r.gbAl1.withheld || r.gbAl3.withheld);  // earlier results stay
  }
}

TEST(AlInductance, BothDirections) {
  TAlInputs in = Core(100, 100);
  in.neAlL = 250;
  in.neLN = 20;
  TAlResults r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl3.result, 0.1);  // 250·400/10⁶ mH
  EXPECT_DOUBLE_EQ(*r.gbAl3.mue, 199);     // GetMue2(250, 100, 100) = 198.9…
  in.rgAlInput3 = 1;
  in.neAlL = 1;  // mH
  in.neLN = 10;
  r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl3.result, 10000.0);
  EXPECT_FALSE(r.gbAl3.mue);  // µe 7958 would exceed µi: withheld, see AlImpossible
  in.neAlL = 0.1;
  r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl3.result, 1000.0);
  EXPECT_DOUBLE_EQ(*r.gbAl3.mue, 796);  // from the AL 1000
  // Turns that are no winding: refused naming N, the group's boxes emptied.
  for (const double n : {0.0, -5.0, 2.5, 0.5, 2e6}) {
    in.neLN = n;
    r = CalculateAl(in);
    EXPECT_FALSE(r.gbAl3.result || r.gbAl3.mue) << n;
    EXPECT_TRUE(r.gbAl3.withheld) << n;
    EXPECT_EQ(r.warnings, (TWarnings{{TurnsRangeWarning(), "neLN"}})) << n;
  }
  EXPECT_EQ(TurnsRangeWarning(), QStringLiteral("N must be a whole number of turns from 1 to 1000000!"));
  // A group not in use (no input, no turns) does nothing, silently.
  in.neLN = 0;
  in.neAlL = 0;
  r = CalculateAl(in);
  EXPECT_FALSE(r.gbAl3.result);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(AlWithFringeFlux, GapRangeIsInclusive) {
  struct Case { double s; bool accepted; };
  for (const Case c : {Case{0.1, true}, Case{3.5, true}, Case{3.51, false}, Case{0.09, false}, Case{1.0, true}}) {
    TAlInputs in = Core(40, 46);
    in.rgAlInput2 = 1;
    in.neAlFringeFlux = c.s;
    const TAlResults r = CalculateAl(in);
    EXPECT_EQ(r.gbAl2.result.has_value(), c.accepted) << c.s;
    if (!c.accepted) {
      ASSERT_EQ(r.warnings.size(), 1u);
      EXPECT_EQ(r.warnings[0], (TWarning{"The value must be in range 0.1 and 3.5!", "neAlFringeFlux"}));
    }
  }
}

TEST(AlWithFringeFlux, ResultsAndTheNote) {
  TAlInputs in = Core(40, 46);
  in.rgAlInput2 = 1;
  in.neAlFringeFlux = 1.0;
  TAlResults r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl2.result, 150.0);  // K1·1^K2
  // µe = le·AL/(µ0·Ae) from the rounded AL
  EXPECT_DOUBLE_EQ(*r.gbAl2.mue, 137);
  EXPECT_EQ(r.noteRed, std::optional<bool>(false));
  // AL given: s = (AL/K1)^(1/K2)
  in.rgAlInput2 = 0;
  in.neAlFringeFlux = 150;
  r = CalculateAl(in);
  EXPECT_DOUBLE_EQ(*r.gbAl2.result, 1.0);
  EXPECT_DOUBLE_EQ(*r.gbAl2.mue, 137);
}

TEST(AlWithFringeFlux, RefusalsTurnTheNoteRed) {
  struct Case { double k1; QString material; const char* warning; };
  const Case cases[] = {
      {0, "KX1", "No k-factors available for this core!"},  // even for KX1
      {150, "KX2", "K-factor calculation is only valid for KX1 or KX3!"},
      {150, "kx1", "K-factor calculation is only valid for KX1 or KX3!"},
  };
  for (const auto& c : cases) {
    TAlInputs in = Core(40, 46, 2000, c.material);
    in.K1 = c.k1;
    in.neAlFringeFlux = 100;
    const TAlResults r = CalculateAl(in);
    EXPECT_EQ(r.noteRed, std::optional<bool>(true)) << c.warning;
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].text, QString(c.warning));
    EXPECT_FALSE(r.gbAl2.result);
  }
  // No input: nothing happens, the note is left as it is.
  TAlInputs in = Core();
  in.neAlFringeFlux = 0;
  EXPECT_FALSE(CalculateAl(in).noteRed.has_value());
  EXPECT_TRUE(IsFringeFluxGrade("KX3"));
}

// Inputs no gapped core can meet: each gives one warning and no result, the
// sound neighbours still give theirs.  Core: Ae = le = 100, µi = 2000, so the
// ungapped AL is 2513 nH and a gap as long as le leaves 1.26 nH.
TEST(AlImpossible, WithoutFringeFlux) {
  // Each names the AL range of the core as its second line.
  const QString range = "\nAl [nH] must be from 1.26 to 2513 for this core and material (a gap as long as le to no gap).";
  const QString above = "No air gap gives this AL: the core without gap has AL = 2513 nH." + range;
  const QString below =
      "No air gap gives this AL: below AL = 1.26 nH the effective permeability µe would be less than 1." + range;
  const QString tooLong = "The air gap must be shorter than the magnetic path length le = 100 mm.";
  struct Case { int item; double input; QString warning; double result; double mue; };
  const Case cases[] = {
      {0, 5000, above, 0, 0},          // would be a negative gap and µe above µi
      {0, 1e308, above, 0, 0},
      {0, 1, below, 0, 0},             // would be a gap of metres
      {0, 0, below, 0, 0},
      {0, 2513, {}, 0.0, 2000},        // just below the ungapped AL: no gap, µe = µi
      {0, 1.26, {}, 99.73, 1},         // just above the air path
      {1, 100, tooLong, 0, 0},         // gap = le
      {1, 1e308, tooLong, 0, 0},
      {1, -0.02, "The air gap must not be negative.", 0, 0},
      {1, 99, {}, 1.3, 1},
      {1, 0, {}, 2513.3, 2000},
  };
  for (const Case& c : cases) {
    TAlInputs in = Core();
    in.rgAlInput1 = c.item;
    in.neAl1 = c.input;
    const TAlResults r = CalculateAl(in);
    if (c.warning.isEmpty()) {
      EXPECT_TRUE(r.warnings.empty()) << c.input;
      ASSERT_TRUE(r.gbAl1.result && r.gbAl1.mue) << c.input;
      EXPECT_DOUBLE_EQ(*r.gbAl1.result, c.result) << c.input;
      EXPECT_DOUBLE_EQ(*r.gbAl1.mue, c.mue) << c.input;
    } else {
      EXPECT_EQ(r.warnings, (TWarnings{{c.warning, {}}})) << c.input;
      EXPECT_FALSE(r.gbAl1.result || r.gbAl1.mue) << c.input;
      EXPECT_TRUE(r.gbAl1.withheld) << c.input;  // the window clears the old result
    }
  }
}

QString AboveUngapped() {
  return QStringLiteral("No air gap gives this AL: the core without gap has AL = 2513 nH.\nAl [nH] must be from 1.26 to 2513 for this core and material (a gap as long as le to no gap).");
}
QString BelowAirPath() {
  return QStringLiteral("No air gap gives this AL: below AL = 1.26 nH the effective permeability µe would be less "
                        "than 1.\nAl [nH] must be from 1.26 to 2513 for this core and material (a gap as long as le to no gap).");
}

TEST(AlImpossible, InductanceKeepsLAndWithholdsMue) {
  struct Case { int item; double input, n; bool hasResult; QString warning; };
  const Case cases[] = {
      {0, 1e308, 1e6, false, "The result is out of range: check the input values."},  // L overflows
      {0, 5000, 10, true, AboveUngapped()},
      {1, 1, 10, true, AboveUngapped()},  // AL 10000
      {1, 1e-9, 10, true, BelowAirPath()},
  };
  for (const Case& c : cases) {
    TAlInputs in = Core();
    in.rgAlInput3 = c.item;
    in.neAlL = c.input;
    in.neLN = c.n;
    const TAlResults r = CalculateAl(in);
    EXPECT_EQ(r.gbAl3.result.has_value(), c.hasResult) << c.input;
    EXPECT_FALSE(r.gbAl3.mue) << c.input;
    EXPECT_TRUE(r.gbAl3.withheld) << c.input;
    EXPECT_EQ(r.warnings, (TWarnings{{c.warning, {}}})) << c.input;
  }
}

TEST(AlImpossible, FringeFluxOutsideTheModel) {
  // K1 = 150, K2 = −0.7: the model covers AL 62 nH (3.5 mm) to 752 nH (0.1 mm).
  const QString range = "This AL needs an air gap outside the fringe-flux model's range 0.1 to 3.5 mm (AL = 62 to 752 nH).";
  for (const double al : {1000.0, 50.0, 1e308}) {
    TAlInputs in = Core(40, 46);
    in.neAlFringeFlux = al;
    const TAlResults r = CalculateAl(in);
    EXPECT_EQ(r.warnings, (TWarnings{{range, {}}})) << al;
    EXPECT_FALSE(r.gbAl2.result || r.gbAl2.mue) << al;
    EXPECT_TRUE(r.gbAl2.withheld) << al;
    EXPECT_EQ(r.noteRed, std::optional<bool>(false));  // the K-factor checks passed
  }
  // Inside the gap range, but the law claims µe 688 of a grade with µi 100.
  TAlInputs in = Core(40, 46, 100);
  in.rgAlInput2 = 1;
  in.neAlFringeFlux = 0.1;
  const TAlResults r = CalculateAl(in);
  EXPECT_EQ(r.warnings, (TWarnings{{"No air gap gives this AL: µe = 688 lies outside 1 to µi = 100.", {}}}));
  EXPECT_FALSE(r.gbAl2.result || r.gbAl2.mue);
}
