#include "calc/UeT.h"

#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "data/DataErrors.h"

using namespace gb::calc;
using gb::test::OpenCatalogue;

namespace {
TUeTInputs Inputs(double le = 100, double s = 0.5) {
  TUeTInputs in;
  in.le = le;
  in.kerntyp = "E 20/10/6";
  in.materialName = "KX1";
  in.materialN = 1;
  in.s = s;
  in.sText = "0.5";
  return in;
}
}  // namespace

TEST(UeT, WorkedExample) {
  OpenCatalogue c;
  TUeTInputs in = Inputs();
  TUeTResults r = CalculateUeT(*c.dm, in);
  ASSERT_TRUE(r.curve);
  EXPECT_EQ(r.curve->title, QStringLiteral("µe E 20/10/6 KX1 s=0.5[mm]"));
  EXPECT_EQ(r.curve->tag, 1);
  ASSERT_EQ(r.curve->points.size(), 2u);
  EXPECT_EQ(r.curve->points[0].X, 25);
  EXPECT_NEAR(r.curve->points[0].Y, 181.90, 0.005);  // µi = 2000
  EXPECT_DOUBLE_EQ(*r.mue25, 181.9);

  // Relative to T1 with µi(T1) = 2500 (µe1 = 185.25): −1.84 % at the 2000 row.
  in.relative = true;
  in.T1 = 62.5;
  r = DrawUeTCurve(*c.dm, in);
  EXPECT_EQ(r.curve->title, QStringLiteral("dµe[%]E 20/10/6 KX1 s=0.5[mm] T1=62.5[°C]"));
  EXPECT_NEAR(r.curve->points[0].Y, -1.84, 0.005);
  EXPECT_FALSE(r.mue25);  // the curve alone
}

TEST(UeT, NoGapFollowsTheMaterialCurve) {
  OpenCatalogue c;
  TUeTInputs in = Inputs(100, 0);
  const TUeTResults r = CalculateUeT(*c.dm, in);
  ASSERT_EQ(r.curve->points.size(), 2u);
  EXPECT_EQ(r.curve->points[1].X, 100);
  EXPECT_EQ(r.curve->points[1].Y, 3000);
  EXPECT_EQ(*r.mue25, 2000);
}

TEST(UeT, RelativeCurvePassesZeroAtT1AndEndsBelowMinus1000) {
  OpenCatalogue c;
  TUeTInputs in = Inputs(100, 0);
  in.relative = true;
  in.T1 = 25;
  TUeTResults r = DrawUeTCurve(*c.dm, in);
  ASSERT_EQ(r.curve->points.size(), 2u);
  EXPECT_EQ(r.curve->points[0].Y, 0.0);
  // µi collapsed at 25 °C (as past the Curie point) against µi(T1) = 3000:
  // (y − µe1)/y is far below −1000 %; the point is left out, not drawn as 0 %.
  c.dm->Execute("UPDATE MUIT SET KX1 = 2 WHERE T = 25");
  in.T1 = 100;
  r = DrawUeTCurve(*c.dm, in);
  ASSERT_EQ(r.curve->points.size(), 1u);
  EXPECT_EQ(r.curve->points[0].X, 100);
  EXPECT_EQ(r.curve->points[0].Y, 0.0);
}

// T1 outside the material's table has no µi to compare with: refused with
// the table's range, the focus on the box (the lookup would give 0 and
// every point +100 %).
TEST(UeT, ReferenceTemperatureOutsideTheTableIsRefused) {
  OpenCatalogue c;
  TUeTInputs in = Inputs();
  in.relative = true;
  for (const double t1 : {24.9, 100.1, -40.0, 1e6}) {
    in.T1 = t1;
    const TUeTResults r = CalculateUeT(*c.dm, in);
    EXPECT_FALSE(r.curve) << t1;
    EXPECT_EQ(r.warnings, (TWarnings{{T1RangeWarning(25, 100), "neUeTemp"}})) << t1;
    EXPECT_TRUE(r.mue25) << "µe at 25 °C does not depend on T1";
  }
  for (const double t1 : {25.0, 100.0}) {
    in.T1 = t1;
    EXPECT_TRUE(DrawUeTCurve(*c.dm, in).curve) << t1;
  }
  EXPECT_EQ(T1RangeWarning(25, 100),
            QStringLiteral("The reference temperature T [°C] must lie between 25 and 100, where the material's µi is known!"));
}

TEST(UeT, RowsWithoutPermeabilityAreLeftOut) {
  OpenCatalogue c;
  TUeTInputs in = Inputs();
  in.materialName = "DUP";  // its 100 °C row holds 0
  EXPECT_EQ(DrawUeTCurve(*c.dm, in).curve->points.size(), 1u);
}

TEST(UeT, Refusals) {
  OpenCatalogue c;
  TUeTInputs in = Inputs(0);
  TUeTResults r = CalculateUeT(*c.dm, in);
  EXPECT_FALSE(r.curve);
  EXPECT_FALSE(r.mue25);
  ASSERT_EQ(r.warnings.size(), 1u);  // said once for both steps
  EXPECT_EQ(r.warnings[0].text, InvalidCoreInputData(QStringLiteral("le [mm]")));
  in = Inputs();
  in.materialName = "NoCurve";
  EXPECT_THROW(CalculateUeT(*c.dm, in), gb::data::NoDataError);
}

TEST(UeT, GapsOutsideZeroToLeAreRefusedOnce) {
  OpenCatalogue c;
  struct Case { double s; QString warning; };
  const Case cases[] = {
      {100, "The air gap must be shorter than the magnetic path length le = 100 mm."},  // µe would be 1
      {250, "The air gap must be shorter than the magnetic path length le = 100 mm."},  // µe below 1
      {1e308, "The air gap must be shorter than the magnetic path length le = 100 mm."},
      {-0.5, "The air gap must not be negative."},
  };
  for (const Case& k : cases) {
    for (const bool relative : {false, true}) {
      TUeTInputs in = Inputs(100, k.s);
      in.relative = relative;
      const TUeTResults r = CalculateUeT(*c.dm, in);
      EXPECT_FALSE(r.curve) << k.s;
      EXPECT_FALSE(r.mue25) << k.s;
      EXPECT_EQ(r.warnings, (TWarnings{{k.warning, {}}})) << k.s;
    }
  }
  // Just inside: every point between 1 and µi.
  const TUeTResults r = CalculateUeT(*c.dm, Inputs(100, 99.9));
  ASSERT_TRUE(r.curve);
  for (const auto& p : r.curve->points) EXPECT_TRUE(p.Y >= 1 && p.Y <= 3000) << p.Y;
}
