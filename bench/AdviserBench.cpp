// The design adviser over the delivered catalogue: every displayed core type
// × every current grade for the choke 0.2 mH, 5 A, 1 A ripple at 100 kHz and
// for a 100 W flyback transformer at 100 kHz; on all processors and on one.
// The catalogue is read once beforehand (that read is measured on its own).
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include "calc/Adviser.h"
#include "data/TDm.h"

namespace {

gb::data::TDm& AdviserCatalogue() {
  static gb::data::TDm dm;
  if (!dm.Connected()) dm.Open(QFileInfo(QStringLiteral(GB_DELIVERED_CATALOGUE)).absolutePath());
  return dm;
}

const gb::calc::TAdviserCatalogue& Snapshot() {
  static const gb::calc::TAdviserCatalogue catalogue = gb::calc::ReadAdviserCatalogue(AdviserCatalogue());
  return catalogue;
}

gb::calc::TAdviserInputs Choke() {
  gb::calc::TAdviserInputs in;
  in.mode = gb::calc::TAdviserMode::kInductor;
  in.inductor.L = 0.2;
  in.inductor.Idc = 5;
  in.inductor.ripple = 1;
  in.inductor.f = 100;
  return in;
}

gb::calc::TAdviserInputs Flyback() {
  gb::calc::TAdviserInputs in;
  in.mode = gb::calc::TAdviserMode::kTransformer;
  in.transformer.P = 100;
  in.transformer.f = 100;
  in.transformer.converter = 2;
  return in;
}

void Sweep(benchmark::State& state, gb::calc::TAdviserInputs in) {
  if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) {
    state.SkipWithError("no delivered catalogue");
    return;
  }
  in.threads = static_cast<int>(state.range(0));
  const gb::calc::TAdviserCatalogue& catalogue = Snapshot();
  for (auto _ : state) {
    const gb::calc::TAdviserResults r = gb::calc::Advise(catalogue, in);
    if (r.feasible == 0) state.SkipWithError("no design");
    benchmark::DoNotOptimize(r);
  }
  state.counters["candidates"] = static_cast<double>(catalogue.cores.size() * catalogue.grades.size());
}

void BM_AdviseInductor(benchmark::State& state) { Sweep(state, Choke()); }
BENCHMARK(BM_AdviseInductor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdviseTransformer(benchmark::State& state) { Sweep(state, Flyback()); }
BENCHMARK(BM_AdviseTransformer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAdviserCatalogue(benchmark::State& state) {
  if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) {
    state.SkipWithError("no delivered catalogue");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(gb::calc::ReadAdviserCatalogue(AdviserCatalogue()));
}
BENCHMARK(BM_ReadAdviserCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
