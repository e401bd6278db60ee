// Every core-page calculation over every displayed core and every current
// grade of the delivered catalogue: no NaN, no infinity, no crash.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

#include "calc/AlValue.h"
#include "calc/DcBias.h"
#include "calc/Impedance.h"
#include "calc/Ptrans.h"
#include "calc/GapLimits.h"
#include "calc/TRow.h"
#include "calc/UeT.h"
#include "calc/WireCalc.h"
#include "data/DataErrors.h"
#include "data/TDm.h"

using namespace gb::calc;

namespace {
bool Finite(const std::optional<double>& v) { return !v || std::isfinite(*v); }

// The delivered catalogue with its displayed cores and its current grades.
class PageSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = QStringLiteral(GB_DELIVERED_CATALOGUE);
    if (!QFile::exists(path)) GTEST_SKIP() << "no delivered catalogue in this build";
    dm.Open(QFileInfo(path).absolutePath());
    cores = dm.Query("SELECT * FROM Kernform WHERE Anzeige = 1");
    materials = dm.Query("SELECT *, dT / 2 AS dt2 FROM Material WHERE Aktuell = 1");
  }
  gb::data::TDm dm;
  gb::data::TDataSet cores, materials;
};
}  // namespace

TEST_F(PageSmoke, EveryDisplayedCoreWithEveryCurrentGrade) {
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

// Wire page over every displayed core, Ptrans page over every core type with
// a thermal resistance and every grade with a temperature-rise limit, with
// the page's defaults and presets.
TEST_F(PageSmoke, WireAndPtransOverTheDeliveredCatalogue) {
  ASSERT_GT(cores.RowCount(), 80);
  int wires = 0;
  for (int c = 0; c < cores.RowCount(); ++c) {
    const TRow core = TRow::FromDataSet(cores, c);
    for (double n : {5.0, 40.0, 400.0}) {
      for (double m : {1.0, 3.0}) {
        TWireInputs in;
        in.SetSelection(core, TRow());
        in.neNTotal = n;
        in.neLayer = m;
        const TWireResults r = CalculateWire(dm, in);
        const std::string where = core.Text("Kerntyp").toStdString() + " N=" + std::to_string(n);
        EXPECT_TRUE(Finite(r.fw) && Finite(r.rdc) && Finite(r.dp) && Finite(r.rac)) << where;
        if (r.curve) {
          ++wires;
          EXPECT_TRUE(r.warnings.empty()) << where;
          for (const auto& p : r.curve->points) EXPECT_TRUE(std::isfinite(p.Y) && p.Y >= 1) << where;
          EXPECT_GT(*r.rdc, 0) << where;  // a small Rdc keeps two significant digits
          EXPECT_GT(*r.fw, 0) << where;
        } else if (r.error.isEmpty()) {  // (or the fill factor is surpassed: the error says it)
          // No wire thin enough: said, not left as an empty result.
          ASSERT_EQ(r.warnings.size(), 1u) << where;
          EXPECT_TRUE(r.warnings[0].text.startsWith("No wire of the wire table fits")) << where;
        }
      }
    }
  }
  EXPECT_GT(wires, cores.RowCount());  // most windings find a wire

  const auto types = dm.Query("SELECT * FROM Kernform WHERE RthAnzeige = 1");
  const auto grades = dm.Query("SELECT *, dT / 2 AS dt2 FROM Material WHERE Aktuell = 1 AND dT > 0");
  ASSERT_GT(types.RowCount(), 50);
  ASSERT_GT(grades.RowCount(), 3);
  for (int m = 0; m < grades.RowCount(); ++m) {
    const TRow material = TRow::FromDataSet(grades, m);
    for (int c = 0; c < types.RowCount(); ++c) {
      const TRow core = TRow::FromDataSet(types, c);
      const std::string where = (core.Text("Kerntyp") + " / " + material.Text("Name")).toStdString();
      for (int converter : {0, 1, 2}) {
        TPtransInputs in;
        in.SetSelection(core, material);
        in.nePRth = PresetRth(core);
        in.nePTCu = in.nePTFe = PresetTemperatureRise(material);
        in.nePFreq = material.Number("f");  // inside the grade's range of use
        in.rgPConverterType = converter;
        const TPtransResults r = CalculatePtrans(in);
        EXPECT_TRUE(r.warnings.empty()) << where;
        ASSERT_TRUE(r.dB && r.J && r.P) << where;
        EXPECT_TRUE(std::isfinite(*r.dB) && *r.dB > 0 && *r.dB <= material.Number("Bs25")) << where;
        EXPECT_TRUE(std::isfinite(*r.J) && *r.J > 0) << where;
        // P is shown to 0.1 W, or with two significant digits where it is
        // less (the smallest pot cores, P 3.3/2.6): never as 0.
        EXPECT_TRUE(std::isfinite(*r.P) && *r.P > 0) << where;
      }
    }
  }
}

// The DC-bias design for every displayed core in every grade of the page's
// list (current grades with µa data), at both temperatures and a light and a
// heavy load; the impedance curve for every displayed core in every current
// grade.  A design is either refused with a warning or wholly finite and positive.
// The sanitizer build walks every seventh core (a sample of every family is
// what its memory checks need); the release build walks them all.
#ifdef GB_SANITIZED
constexpr int kCoreStride = 7;
#else
constexpr int kCoreStride = 1;
#endif

TEST_F(PageSmoke, DcBiasAndImpedanceOverEveryDisplayedCoreAndGrade) {
  int designs = 0, curves = 0;
  const int walked = (cores.RowCount() + kCoreStride - 1) / kCoreStride;
  for (int m = 0; m < materials.RowCount(); ++m) {
    const TRow material = TRow::FromDataSet(materials, m);
    for (int c = 0; c < cores.RowCount(); c += kCoreStride) {
      const TRow core = TRow::FromDataSet(cores, c);
      const std::string where = (core.Text("Kerntyp") + " / " + material.Text("Name")).toStdString();
      if (material.Text("mua").compare("True", Qt::CaseInsensitive) == 0 || material.Number("mua") != 0) {
        for (int t : {0, 1})
          for (double idc : {0.2, 5.0}) {
            TDcBiasInputs in;
            in.SetSelection(core, material);
            in.temperature = t;
            in.Idc = idc;
            const TDcBiasResults r = CalculateDCBias(dm, in);
            if (!r.design) {
              EXPECT_EQ(r.warnings.size(), 1u) << where;
              EXPECT_FALSE(r.curve) << where;
              continue;
            }
            ++designs;
            for (double v : {r.design->s, r.design->al, r.design->n, r.design->mue})
              EXPECT_TRUE(std::isfinite(v) && v >= 0) << where;
            EXPECT_GT(r.design->al, 0) << where;
            EXPECT_GT(r.design->n, 0) << where;
            EXPECT_LE(r.design->mue, in.mui) << where;
            ASSERT_TRUE(r.curve) << where;
            for (const auto& p : r.curve->points) EXPECT_TRUE(std::isfinite(p.X) && p.Y > 0 && std::isfinite(p.Y)) << where;
          }
      }
      TImpedanceInputs z;
      z.SetSelection(core, material);
      z.turns = 10;
      const TImpedanceResults r = CalculateImpedance(dm, z, true);
      ASSERT_TRUE(r.curve) << where;
      EXPECT_GT(r.curve->points.size(), 10u) << where;
      for (const auto& p : r.curve->points) EXPECT_TRUE(std::isfinite(p.Y) && p.Y > 0) << where;
      ++curves;
      const TImpedanceResults at = CalculateImpedance(dm, z, false, 100);
      EXPECT_TRUE(!at.z || (std::isfinite(*at.z) && *at.z > 0)) << where;
    }
  }
  EXPECT_GT(designs, walked);
  EXPECT_EQ(curves, walked * materials.RowCount());
}
