// The DC-bias page's work (the operating-point search alone is in
// FormulasBench): one whole "Calculate" (µa(B) column read, search, design, wire table, 100-point
// curve) on a catalogue of delivered size.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <benchmark/benchmark.h>

#include "calc/DcBias.h"
#include "data/CatalogueFile.h"
#include "data/TDm.h"

namespace {

struct BiasCatalogue {
  QTemporaryDir dir;
  gb::data::TDm dm;
  BiasCatalogue() {
    gb::data::WriteCatalogue(dir.path() + "/gbx.db", {}, [](QSqlDatabase& db) {
      QSqlQuery q(db);
      q.exec("ALTER TABLE MUAB ADD COLUMN KX1T25 float");
      q.prepare("INSERT INTO MUAB (B, KX1T25) VALUES (?, ?)");
      for (int b = 0; b <= 500; b += 5) {  // 101 points up to Bs
        q.addBindValue(double(b));
        q.addBindValue(2000.0 + 8.0 * b - 0.016 * b * b);
        q.exec();
      }
      q.prepare("INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) VALUES (?, ?, ?, 0.8)");
      for (int awg = 10; awg <= 45; ++awg) {  // 36 sizes, thickest first
        q.addBindValue(double(awg));
        q.addBindValue(2.588 * std::pow(0.8905, awg - 10));
        q.addBindValue(0.14 * std::pow(1.26, awg - 10));
        q.exec();
      }
    });
    dm.Open(dir.path());
  }
};

void BM_CalculateDCBias(benchmark::State& state) {
  static BiasCatalogue catalogue;
  gb::calc::TDcBiasInputs in;
  in.Ae = 97;
  in.le = 78;
  in.An = 120;
  in.mui = 2000;
  in.Bs25 = 500;
  in.materialName = "KX1";
  in.L = 0.5;
  in.Idc = 3;
  for (auto _ : state) {
    const gb::calc::TDcBiasResults r = gb::calc::CalculateDCBias(catalogue.dm, in);
    if (!r.curve || r.curve->points.size() != 100) state.SkipWithError("no full curve");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_CalculateDCBias)->Unit(benchmark::kMicrosecond);

}  // namespace
