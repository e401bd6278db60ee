#include "calc/Impedance.h"

#include <gtest/gtest.h>

#include "ImpedanceTestData.h"
#include "TestCatalogue.h"
#include "data/DataErrors.h"

using namespace gb::calc;

namespace {
struct Catalogue {
  gb::test::TestCatalogue catalogue;
  std::unique_ptr<gb::data::TDm> dm = std::make_unique<gb::data::TDm>();
  Catalogue() {
    gb::test::AddImpedanceData(catalogue);
    dm->Open(catalogue.Folder());
  }
};

TImpedanceInputs ImpedanceInputs(int turns = 10) {
  TImpedanceInputs in;
  in.Ae = 50;
  in.le = 100;
  in.kerntyp = "R 50/100";
  in.materialName = "KX1";
  in.materialN = 1;
  in.turns = turns;
  in.turnsText = QString::number(turns);
  return in;
}

// |Z| at the rows 10, 100, 1000 kHz for N = 10 (Ae/le = 1/2).
constexpr double kZ10 = 7.8957822, kZ100 = 79.0554696, kZ1000 = 671.1330993;
}  // namespace

TEST(Impedance, WorkedExampleCurve) {
  EXPECT_NEAR(ImpedanceAtRow(100, 2000, 100, 10, 100, 50), 79.06, 0.005);
  Catalogue c;
  const TImpedanceResults r = CalculateImpedance(*c.dm, ImpedanceInputs(), true);
  EXPECT_TRUE(r.warnings.empty());
  ASSERT_TRUE(r.curve);
  EXPECT_EQ(r.curve->title, QStringLiteral("KX1_R 50/100_N=10"));
  EXPECT_EQ(r.curve->tag, 1);
  // F = 0 is no frequency; the 5000 kHz row has no data and is not drawn.
  ASSERT_EQ(r.curve->points.size(), 3u);
  const double F[] = {10, 100, 1000}, Z[] = {kZ10, kZ100, kZ1000};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.curve->points[i].X, F[i]);
    EXPECT_NEAR(r.curve->points[i].Y, Z[i], 1e-6);
  }
  EXPECT_NEAR(r.largest, kZ1000, 1e-6);

  // Twice the turns, four times the impedance.
  const TImpedanceResults r2 = CalculateImpedance(*c.dm, ImpedanceInputs(20), true);
  EXPECT_EQ(r2.curve->title, QStringLiteral("KX1_R 50/100_N=20"));
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(r2.curve->points[i].Y, 4 * r.curve->points[i].Y);
}

TEST(Impedance, SingleFrequency) {
  Catalogue c;
  struct Case {
    double f;
    std::optional<double> z;
  };
  const Case cases[] = {
      {100, kZ100},                                   // a table frequency gives its row exactly
      {10, kZ10},   {1000, kZ1000},                   // both ends
      {55, kZ10 + (kZ100 - kZ10) * 45 / 90},          // straight line between the rows
      {5, std::nullopt},                              // below the table
      {3000, std::nullopt},                           // next to a row without data
      {6000, std::nullopt},                           // above the table
  };
  for (const Case& k : cases) {
    const TImpedanceResults r = CalculateImpedance(*c.dm, ImpedanceInputs(), false, k.f);
    EXPECT_FALSE(r.curve);
    ASSERT_EQ(r.z.has_value(), k.z.has_value()) << k.f;
    if (k.z) {
      EXPECT_NEAR(*r.z, *k.z, 1e-6) << k.f;
    }
  }
}

TEST(Impedance, MissingData) {
  Catalogue c;
  TImpedanceInputs in = ImpedanceInputs();
  in.Ae = 0;
  TImpedanceResults r = CalculateImpedance(*c.dm, in, true);
  EXPECT_EQ(r.warnings, (TWarnings{{InvalidCoreInputData(kCoreAeLe), {}}}));
  EXPECT_FALSE(r.curve);
  in = ImpedanceInputs();
  in.turnsShown = false;
  EXPECT_EQ(CalculateImpedance(*c.dm, in, true).warnings, (TWarnings{{InvalidCoreInputData(kCoreAeLe), {}}}));

  // No name, or a grade that is not current: nothing, silently.
  for (const char* name : {"", "KX9"}) {
    in = ImpedanceInputs();
    in.materialName = name;
    r = CalculateImpedance(*c.dm, in, true);
    EXPECT_FALSE(r.curve) << name;
    EXPECT_TRUE(r.warnings.empty()) << name;
  }
  // A grade without complex-permeability columns.
  in = ImpedanceInputs();
  in.materialName = "DUP";
  EXPECT_THROW(CalculateImpedance(*c.dm, in, true), gb::data::NoDataError);
}
