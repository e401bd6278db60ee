#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "data/DataErrors.h"

using gb::data::NoDataError;
using gb::data::TDm;
using gb::test::OpenCatalogue;

namespace {
template <typename F>
void ExpectNoData(F&& call, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no error";
  } catch (const NoDataError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("No data for this selection!")) << what;
  }
}
}  // namespace

TEST(GetMuiT, InterpolatesBetweenTheBracketingTemperatures) {
  OpenCatalogue c;
  struct Case { double t, expected; };
  const Case cases[] = {{25, 2000}, {100, 3000}, {50, 2000 + 1000.0 / 3}, {150, 0}, {0, 0}, {62.5, 2500}};
  for (const auto& tc : cases) EXPECT_DOUBLE_EQ(c.dm->GetMuiT(QStringLiteral("KX1"), tc.t), tc.expected) << tc.t;
  // A stored 0 takes part as 0 (it is not skipped here).
  EXPECT_DOUBLE_EQ(c.dm->GetMuiT(QStringLiteral("DUP"), 62.5), 1250.0);
}

TEST(FasterGetMuaB, InterpolatesBetweenNonZeroPoints) {
  OpenCatalogue c;
  struct Case { double b, expected; };
  const Case cases[] = {{0, 2000}, {150, 2750}, {200, 3000}, {250, 0}, {-1, 0}, {50, 2250}, {100, 2500}};
  for (const auto& tc : cases)
    EXPECT_DOUBLE_EQ(c.dm->FasterGetMuaB(QStringLiteral("KX1T25"), tc.b, true), tc.expected) << tc.b;
  EXPECT_DOUBLE_EQ(c.dm->FasterGetMuaB(QStringLiteral("KX1T100"), 50, true), 2500.0);
  // Two rows at the same B that bracket the value: equal abscissas give 0.
  EXPECT_DOUBLE_EQ(c.dm->FasterGetMuaB(QStringLiteral("DUPT25"), 150, true), 0.0);
  EXPECT_DOUBLE_EQ(c.dm->FasterGetMuaB(QStringLiteral("DUPT25"), 175, true), 2850.0);
  // Column names are matched without regard to letter case.
  EXPECT_DOUBLE_EQ(c.dm->FasterGetMuaB(QStringLiteral("kx1t25"), 150, true), 2750.0);
}

TEST(FasterGetMuaB, ReusesTheCurveUntilAskedToReadAgain) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  EXPECT_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 150, false), 0.0);  // nothing read yet
  EXPECT_DOUBLE_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 150, true), 2750.0);
  dm.Execute(QStringLiteral("DELETE FROM MUAB"));
  EXPECT_DOUBLE_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 100, false), 2500.0);  // no SQL run
  EXPECT_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 100, true), 0.0);            // read again: empty
  dm.CloseMuaB();
  EXPECT_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 100, false), 0.0);
}

TEST(GetMuaH, InterpolatesOverFieldStrength) {
  OpenCatalogue c;
  EXPECT_DOUBLE_EQ(c.dm->GetMuaH(QStringLiteral("KX1T25"), 15, true), 2600.0);
  EXPECT_DOUBLE_EQ(c.dm->GetMuaH(QStringLiteral("KX1T25"), 5, false), 2200.0);
  EXPECT_EQ(c.dm->GetMuaH(QStringLiteral("KX1T25"), 25, false), 0.0);
}

TEST(CurveLookups, MaterialWithoutACurveColumnHasNoData) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  ExpectNoData([&] { dm.FasterGetMuaB(QStringLiteral("NoCurveT25"), 100, true); }, "MUAB");
  ExpectNoData([&] { dm.GetMuaH(QStringLiteral("NoCurveT100"), 10, true); }, "MUAH");
  ExpectNoData([&] { dm.GetMuiT(QStringLiteral("NoCurve"), 25); }, "MUIT");
  ExpectNoData([&] { dm.aqMuiT(QStringLiteral("NoCurve")); }, "aqMuiT");
  ExpectNoData([&] { dm.aqHysterese(QStringLiteral("HNoCurveT25"), QStringLiteral("BNoCurveT25")); }, "loop");
  // A failed read leaves nothing to reuse.
  EXPECT_EQ(dm.FasterGetMuaB(QStringLiteral("KX1T25"), 100, false), 0.0);
}

TEST(CurveLookups, HostileNamesCannotChangeTheStatement) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  const QString hostile[] = {
      QStringLiteral("KX1T25 FROM MUAB; DROP TABLE Kernform; --"),
      QStringLiteral("KX1T25\" FROM MUAB; DROP TABLE Kernform; --"),
      QStringLiteral("KX1T25'; DROP TABLE Kernform; --"),
      QStringLiteral("B, (SELECT group_concat(Name) FROM Material) AS x"),
  };
  for (const QString& name : hostile) {
    ExpectNoData([&] { dm.FasterGetMuaB(name, 100, true); }, "MUAB");
    ExpectNoData([&] { dm.GetMuiT(name, 25); }, "MUIT");
  }
  EXPECT_EQ(dm.Query(QStringLiteral("SELECT count(*) FROM Kernform")).Number(0, "count(*)"), 8.0);
}

TEST(GetMaterialData, ReadsAColumnOfACurrentMaterial) {
  OpenCatalogue c;
  TDm& dm = *c.dm;
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("KX1"), QStringLiteral("Dichte")), QStringLiteral("4800"));
  EXPECT_EQ(dm.adsPvMaterial()->AsText(QStringLiteral("name")), QStringLiteral("KX1"));  // the list moved
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("DUP"), QStringLiteral("mui")), QStringLiteral("2500"));
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("KX9"), QStringLiteral("mui")), QString());  // not current
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("kx1"), QStringLiteral("mui")), QString());  // letter case counts
  EXPECT_EQ(dm.GetMaterialData(QStringLiteral("Nope"), QStringLiteral("mui")), QString());
  ExpectNoData([&] { dm.GetMaterialData(QStringLiteral("KX1"), QStringLiteral("NoSuchColumn")); }, "field");
}
