// Every core-page calculation over every displayed core and every current
// grade of the delivered catalogue: no NaN, no infinity, no crash.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

#include "calc/AlValue.h"
#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "calc/UeT.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

using namespace gb::calc;

namespace {
bool Finite(const std::optional<double>& v) { return !v || std::isfinite(*v); }
}  // namespace

TEST(PageSmoke, EveryDisplayedCoreWithEveryCurrentGrade) {
  const QString path = QStringLiteral(GB_DELIVERED_CATALOGUE);
  if (!QFile::exists(path)) GTEST_SKIP() << "no delivered catalogue in this build";
  gb::data::TDm dm;
  dm.Open(QFileInfo(path).absolutePath());
  const auto cores = dm.Query("SELECT * FROM Kernform WHERE Anzeige = 1");
  const auto materials = dm.Query("SELECT *, dT / 2 AS dt2 FROM Material WHERE Aktuell = 1");
  ASSERT_GT(cores.RowCount(), 80);
  ASSERT_GT(materials.RowCount(), 5);
  int runs = 0;
  for (int m = 0; m < materials.RowCount(); ++m) {
    const TRow material = TRow::FromDataSet(materials, m);
    for (int c = 0; c < cores.RowCount(); ++c) {
      const TRow core = TRow::FromDataSet(cores, c);
      const std::string where = (core.Text("Kerntyp") + " / " + material.Text("Name")).toStdString();

      TAlInputs al;
      al.SetSelection(core, material);
      // An AL every core can have: between the air path's and the ungapped core's.
      al.neAl1 = std::sqrt(AirPathAl(al.Ae, al.le) * UngappedAl(al.Ae, al.le, al.mui));
      al.neAlFringeFlux = 1.0;
      al.rgAlInput2 = 1;
      al.neAlL = 250;
      al.neLN = 20;
      const TAlResults a = CalculateAl(al);
      for (const auto* g : {&a.gbAl1, &a.gbAl2, &a.gbAl3})
        EXPECT_TRUE(Finite(g->result) && Finite(g->mue) && (!g->mue || (*g->mue >= 1 && *g->mue <= al.mui)))
            << where;
      EXPECT_TRUE(a.gbAl1.result.has_value()) << where;

      // µe(T) differs between cores only by le: every core with the first
      // grade, every tenth with the others (keeps the run short on a catalogue
      // of several hundred types).
      if (m > 0 && c % 10 != 0) {
        ++runs;
        continue;
      }
      for (bool relative : {false, true}) {
        TUeTInputs ue;
        ue.SetSelection(core, material);
        ue.s = 0.5;
        ue.relative = relative;
        const TUeTResults u = CalculateUeT(dm, ue);
        ASSERT_TRUE(u.curve) << where;
        EXPECT_GT(u.curve->points.size(), 10u) << where;
        for (const auto& p : u.curve->points) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << where;
        EXPECT_TRUE(Finite(u.mue25)) << where;
      }
      ++runs;
    }
  }
  EXPECT_EQ(runs, cores.RowCount() * materials.RowCount());
}
