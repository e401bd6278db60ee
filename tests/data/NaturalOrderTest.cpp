#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

#include "TestCatalogue.h"
#include "data/NaturalOrder.h"

using gb::data::NaturalCompare;

TEST(NaturalOrder, NumbersCompareByValue) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"EP 7", "EP 10", -1},
      {"KX2", "KX10", -1},
      {"R 10/6/4", "R 12.5/7.5/5", -1},
      {"R 12.5/7.5/5", "R 12/8/4", 1},        // 12.5 after 12
      {"E 25/13/7", "E 25/13/11", -1},
      {"ETD 29", "etd 34", -1},                // letter case does not order
      {"ETD 34", "ETD 34 LP", -1},             // the shorter name first
      {"PQ 20/16", "PQ 20/16", 0},
      {"kx1", "KX1", 1},                       // equal to the eye: still a fixed order
      {"RM 6", "RM 6S", -1},
      {"P 9/5", "PM 50/39", -1},               // "P " before "PM"
      {"Core 2", "Core 10", -1},
      {"", "A", -1},
      {"1.5", "1.25", 1},
      {"v1.", "v1.x", -1},                     // a point with no digit after is text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    const int ab = NaturalCompare(a, b), ba = NaturalCompare(b, a);
    EXPECT_EQ((ab > 0) - (ab < 0), c.sign);
    EXPECT_EQ((ba > 0) - (ba < 0), -c.sign);  // antisymmetric
  }
}

// The lists the windows show come in that order, user cores after the catalogue's.
TEST(NaturalOrder, StandingListsAndQueriesUseIt) {
  gb::test::OpenCatalogue c;
  gb::data::TDm& dm = *c.dm;
  dm.Execute(QStringLiteral("INSERT INTO Kernform (N, Kerntyp, Ae, le, Anzeige, CORE_SOURCE_ID) VALUES "
                            "(40, 'R 12.5/7.5/5', 1, 1, 1, 1), (41, 'Core 1', 1, 1, 1, 2), "
                            "(42, 'A user core', 1, 1, 1, 2), (43, 'RM 10', 1, 1, 1, 1)"));
  dm.Execute(QStringLiteral("INSERT INTO Material (N, Name, mui, aktuell) VALUES (40, 'KX10', 1, 1), (41, 'KX2', 1, 1)"));
  dm.adsCoreHeadList()->Refresh();
  dm.adsMaterialList()->Refresh();
  QStringList cores, materials;
  for (int i = 0; i < dm.adsCoreHeadList()->RecordCount(); ++i)
    cores << dm.adsCoreHeadList()->TextAt(i, QStringLiteral("Kerntyp"));
  for (int i = 0; i < dm.adsMaterialList()->RecordCount(); ++i)
    materials << dm.adsMaterialList()->TextAt(i, QStringLiteral("Name"));
  auto before = [](const QStringList& list, const char* a, const char* b) {
    return list.indexOf(QString::fromUtf8(a)) < list.indexOf(QString::fromUtf8(b));
  };
  EXPECT_TRUE(before(cores, "R 10/6/4", "R 12.5/7.5/5")) << cores.join(", ").toStdString();
  EXPECT_TRUE(before(cores, "RM 8", "RM 10")) << cores.join(", ").toStdString();
  EXPECT_EQ(cores.mid(cores.size() - 2), QStringList({"A user core", "Core 1"})) << cores.join(", ").toStdString();
  EXPECT_TRUE(before(materials, "KX2", "KX10")) << materials.join(", ").toStdString();
  const auto current = dm.adsMaterial();
  QStringList names;
  for (int r = 0; r < current.RowCount(); ++r) names << current.Text(r, 1);
  EXPECT_TRUE(before(names, "KX2", "KX10")) << names.join(", ").toStdString();
}
