// The material window's curves and readers on the test catalogue.
#include <gtest/gtest.h>

#include "MaterialCurveData.h"
#include "TestCatalogue.h"
#include "calc/ComplexPermeability.h"
#include "calc/MaterialCurves.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

namespace {

using namespace gb::calc;

class MaterialCurves : public gb::test::MaterialCurvesCatalogue {};

TEST_F(MaterialCurves, SpecificationsHideExactZeroNotEmpty) {
  const QStringList zero = ZeroSpecificationFields(dm_.adsMatData(5));  // MA: Hc100 = 0, Tc empty
  EXPECT_TRUE(zero.contains("Hc100"));
  EXPECT_FALSE(zero.contains("Tc"));
  EXPECT_FALSE(zero.contains("Hc25"));
  EXPECT_TRUE(ZeroSpecificationFields(dm_.adsMatData(99)).isEmpty());  // no such material
}

TEST_F(MaterialCurves, HysteresisLoopKeepsTableOrderAndSkipsHZero) {
  const TCurve loop = HysteresisCurve(dm_, "KX1", 1, false);
  EXPECT_EQ(loop.title, "KX1_T25");
  EXPECT_EQ(loop.tag, 1);
  ASSERT_EQ(loop.points.size(), 3u);  // the row with H = 0 is no point
  EXPECT_EQ(loop.points[0].X, -15);
  EXPECT_EQ(loop.points[1].X, 15);
  EXPECT_EQ(loop.points[2].X, 400);
  EXPECT_EQ(loop.points[2].Y, 480);
  EXPECT_EQ(HysteresisCurveTag(7, true), 7000);
  // No loop at 100 °C, and a material name that is no column.
  EXPECT_THROW(HysteresisCurve(dm_, "KX1", 1, true), gb::data::NoDataError);
  EXPECT_THROW(HysteresisCurve(dm_, "KX1T25 FROM HYSTERESE; --", 1, false), gb::data::NoDataError);
}

TEST_F(MaterialCurves, MuiTCurveLeavesOutZeroRows) {
  const TCurve kx1 = MuiTCurve(dm_, "KX1", 1);
  ASSERT_EQ(kx1.points.size(), 2u);
  EXPECT_EQ(kx1.points[1].X, 100);
  EXPECT_EQ(kx1.points[1].Y, 3000);
  EXPECT_EQ(MuiTCurve(dm_, "DUP", 4).points.size(), 1u);  // µi 0 at 100 °C is no point
  EXPECT_THROW(MuiTCurve(dm_, "NoCurve", 3), gb::data::NoDataError);
}

TEST_F(MaterialCurves, MuaCurvesOverBAndH) {
  const TCurve overB = MuaCurve(dm_, "KX1", 1, false, false);
  EXPECT_EQ(overB.title, "KX1T25");
  ASSERT_EQ(overB.points.size(), 3u);  // the 0 at 50 mT is left out
  EXPECT_EQ(overB.points[1].X, 100);
  EXPECT_EQ(overB.points[1].Y, 2500);
  EXPECT_EQ(MuaCurve(dm_, "KX1", 1, true, false).title, "KX1T100");
  EXPECT_EQ(MuaCurve(dm_, "KX1", 1, false, true).points.size(), 3u);
  EXPECT_THROW(MuaCurve(dm_, "KX1", 1, true, true), gb::data::NoDataError);  // no MUAH column at 100 °C
}

TEST_F(MaterialCurves, MuaReaderConvertsBothWays) {
  struct Case {
    bool overH;
    double value, mua;
    std::optional<double> other;
  };
  const Case cases[] = {
      {false, 200, 2000, 79.577},  // H = 200 / (1000 · µ0 · 2000)
      {true, 80, 2000, 201.1},     // B = 1000 · µ0 · 2000 · 80
      {false, 500, 0, std::nullopt},
      {true, 0, 0, std::nullopt},  // H = 0 lies below the table
  };
  for (const Case& c : cases) {
    const TMuaReading r = MuaReading(dm_, "MA", false, c.overH, c.value);
    EXPECT_DOUBLE_EQ(r.mua, c.mua) << c.value;
    EXPECT_EQ(r.other, c.other) << c.value;
    EXPECT_EQ(r.warnings.size(), c.other ? 0u : 1u) << c.value;
  }
  EXPECT_TRUE(MuaReading(dm_, "MA", false, false, 500).warnings.front().text.startsWith(
      "No valid value!\nB [mT] must be from "));
}

TEST_F(MaterialCurves, ComplexRowsInFrequencyOrder) {
  const auto rows = ComplexRows(dm_, "KX1");
  ASSERT_EQ(rows.size(), 3u);  // F = 0 left out
  EXPECT_EQ(rows[0].f, 10);
  EXPECT_EQ(rows[2].f, 1000);
  EXPECT_THROW(ComplexRows(dm_, "DUP"), gb::data::NoDataError);
}

TEST(ComplexPermeability, SevenQuantitiesAt100kHz) {
  // µ' = 3000, µ'' = 4000 at 100 kHz, µi = 2000.
  const double expected[] = {3000, 4000, 666.6667, 8333.333, 6250, 3.9478, 1600};
  for (int i = 0; i < kComplexParamCount; ++i)
    EXPECT_NEAR(ComplexParameterValue(i, 100, 3000, 4000, 2000), expected[i], 1e-3) << i;
  EXPECT_EQ(ComplexParameterValue(7, 100, 3000, 4000, 2000), 0);
}

TEST(ComplexPermeability, UndefinedQuantitiesAreZero) {
  EXPECT_EQ(ComplexParameterValue(2, 100, 0, 4000, 2000), 0);   // tan δ/µi with µ' = 0
  EXPECT_EQ(ComplexParameterValue(2, 100, 3000, 4000, 0), 0);   // µi unknown
  EXPECT_EQ(ComplexParameterValue(3, 100, 0, 4000, 2000), 0);   // µp' with µ' = 0
  EXPECT_EQ(ComplexParameterValue(4, 100, 3000, 0, 2000), 0);   // µp'' with µ'' = 0
  EXPECT_EQ(ComplexParameterValue(6, 0, 3000, 4000, 2000), 0);  // gp at f = 0
}

TEST(ComplexPermeability, CurveWidensTheAxisByDecades) {
  const std::vector<TComplexRow> rows{{10, 150, 1}, {100, 2000, 1}};
  const TComplexCurve c = ComplexCurve(rows, "M", 3, 0, 2000);
  EXPECT_EQ(c.curve.title, "M µ'");
  EXPECT_EQ(c.curve.points.size(), 2u);
  const TAxisBounds b = ComplexAxisBounds(c, 100, 101);
  ASSERT_TRUE(b.maximum && b.minimum);
  EXPECT_DOUBLE_EQ(*b.maximum, 10500);
  EXPECT_DOUBLE_EQ(*b.minimum, 9.5);
  // An axis that already covers the curve stays; a zero value stops the minimum.
  EXPECT_FALSE(ComplexAxisBounds(c, 1, 20000).maximum);
  const TComplexCurve withZero = ComplexCurve({{10, 0, 1}, {100, 2000, 1}}, "M", 3, 0, 2000);
  EXPECT_EQ(withZero.curve.points.size(), 1u);
  EXPECT_FALSE(ComplexAxisBounds(withZero, 100, 101).minimum);
  EXPECT_FALSE(ComplexAxisBounds(c, 1, 2).minimum);  // an axis already lower stays
}

TEST(ComplexPermeability, ReaderInterpolatesBetweenRowsOnly) {
  const std::vector<TComplexRow> rows{{10, 2000, 10}, {100, 3000, 4000}, {1000, 1000, 2000}};
  EXPECT_DOUBLE_EQ(*ComplexReading(rows, 0, 2000, 100), 3000);  // a table frequency
  EXPECT_DOUBLE_EQ(*ComplexReading(rows, 0, 2000, 55), 2500);   // linear between rows
  // Between rows each value is computed at its own frequency: Z_N at 10 and 100 kHz.
  const double z10 = ComplexParameterValue(5, 10, 2000, 10, 2000);
  const double z100 = ComplexParameterValue(5, 100, 3000, 4000, 2000);
  EXPECT_NEAR(*ComplexReading(rows, 5, 2000, 55), (z10 + z100) / 2, 1e-9);
  EXPECT_FALSE(ComplexReading(rows, 0, 2000, 2000));
  EXPECT_FALSE(ComplexReading(rows, 0, 2000, 5));
  EXPECT_FALSE(ComplexReading({{10, 1, 1}}, 0, 2000, 10));
}

}  // namespace
