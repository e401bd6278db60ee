// The wire page's calculation: one read of a 37-row wire table, the walk to
// the chosen wire, Rdc, the 15-point Rac/Rdc curve and Rac at one frequency;
// and the transferable-power calculation.
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/Ptrans.h"
#include "calc/WireCalc.h"
#include "data/CatalogueFile.h"
#include "data/TDm.h"

namespace {

struct WireCatalogue {
  QTemporaryDir dir;
  gb::data::TDm dm;
  WireCatalogue() {
    gb::data::WriteCatalogue(dir.path() + "/gbx.db", {}, [](QSqlDatabase& db) {
      QSqlQuery q(db);
      q.prepare("INSERT INTO DRAHT (AWG, GROESSE, N_PRO_MM2, FCU) VALUES (?, ?, ?, ?)");
      for (int awg = 10; awg <= 46; ++awg) {
        const double d = 0.127 * std::pow(92.0, (36.0 - awg) / 39.0);
        q.addBindValue(double(awg));
        q.addBindValue(d);
        q.addBindValue(0.8 / std::pow(d + 0.03, 2));
        q.addBindValue(std::pow(d / (d + 0.03), 2));
        q.exec();
      }
    });
    dm.Open(dir.path());
  }
};

void BM_WirePage(benchmark::State& state) {
  static WireCatalogue catalogue;
  gb::calc::TWireInputs in;
  in.An = 50;
  in.hWickel = 12;
  in.Ln = 60;
  in.neNTotal = static_cast<double>(state.range(0));
  for (auto _ : state) {
    const gb::calc::TWireResults r = gb::calc::CalculateWire(catalogue.dm, in);
    benchmark::DoNotOptimize(r.rac);
  }
}
BENCHMARK(BM_WirePage)->Arg(20)->Arg(400);  // a wire early in the table; none fits, the whole table walked

void BM_PtransPage(benchmark::State& state) {
  gb::calc::TPtransInputs in;
  in.Ae = in.le = 100;
  in.An = 50;
  in.Ln = 60;
  in.Pv = in.fRef = 100;
  in.B = 200;
  in.Bs25 = 490;
  in.nePRth = 20;
  in.nePFreq = 100;
  in.nePTCu = in.nePTFe = 20;
  for (auto _ : state) benchmark::DoNotOptimize(gb::calc::CalculatePtrans(in).P);
}
BENCHMARK(BM_PtransPage);

}  // namespace
