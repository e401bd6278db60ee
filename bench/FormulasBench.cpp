#include <benchmark/benchmark.h>

#include "magnetics/CoreFormulas.h"

using namespace gb::magnetics;

// One DC-bias operating point: the bounded search (a few dozen grid points)
// and the full scan of all 9901 grid points it stands for.
static void BM_FindXnull(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindXnull(390, 3000, 1, 2000, 5000, 1, 10));
  state.counters["points"] = FindXnullEvaluations(390, 3000, 1, 2000, 5000, 1, 10);
}
BENCHMARK(BM_FindXnull);

static void BM_FindXnullScan(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FindXnullScan(390, 3000, 1, 2000, 5000, 1, 10));
}
BENCHMARK(BM_FindXnullScan);

static void BM_GetFr(benchmark::State& state) {
  double h = 0.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetFr(h, 100, 3));
    h = h < 2.0 ? h + 0.001 : 0.5;
  }
}
BENCHMARK(BM_GetFr);
