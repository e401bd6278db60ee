// A 100-point µa(B) curve read through the lookup, once with the curve read a
// single time and reused, once with it read again at every point.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "data/CatalogueFile.h"
#include "data/TDm.h"

namespace {

struct Catalogue {
  QTemporaryDir dir;
  gb::data::TDm dm;
  Catalogue() {
    gb::data::WriteCatalogue(dir.path() + "/gbx.db", {}, [](QSqlDatabase& db) {
      QSqlQuery q(db);
      q.exec("ALTER TABLE MUAB ADD COLUMN KX1T25 float");
      q.prepare("INSERT INTO MUAB (B, KX1T25) VALUES (?, ?)");
      for (int b = 0; b <= 500; b += 5) {  // 101 points
        q.addBindValue(double(b));
        q.addBindValue(2000.0 + 8.0 * b - 0.016 * b * b);
        q.exec();
      }
    });
    dm.Open(dir.path());
  }
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

void BM_MuaCurve_ReadOnce(benchmark::State& state) {
  auto& dm = Shared().dm;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 100; ++i) sum += dm.FasterGetMuaB("KX1T25", 4.9 * i, i == 0);
    dm.CloseMuaB();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MuaCurve_ReadOnce);

void BM_MuaCurve_ReadEveryPoint(benchmark::State& state) {
  auto& dm = Shared().dm;
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 100; ++i) sum += dm.FasterGetMuaB("KX1T25", 4.9 * i, true);
    dm.CloseMuaB();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MuaCurve_ReadEveryPoint);

}  // namespace
