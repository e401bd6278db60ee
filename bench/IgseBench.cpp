// One iGSE evaluation (the closed-form integral of |cos θ|^α), for a
// piecewise-linear and for a resonant waveform.
#include <benchmark/benchmark.h>

#include "magnetics/Igse.h"

using namespace gb::magnetics;

static void BM_IgseFlyback(benchmark::State& state) {
  const std::vector<TFluxStretch> flux{{0.3, 200}, {0.5, -200}, {0.2, 0}};
  double alpha = 1.2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IgseLoss(4.8e-6, alpha, 2.6, 100, flux));
    alpha = alpha < 1.8 ? alpha + 0.01 : 1.2;
  }
}
BENCHMARK(BM_IgseFlyback);

static void BM_IgseResonant(benchmark::State& state) {
  const std::vector<TFluxStretch> flux{{0.25, 200, true}, {0.25, -200, true}, {0.5, 0}};
  for (auto _ : state) benchmark::DoNotOptimize(IgseLoss(4.8e-6, 1.4, 2.6, 100, flux));
}
BENCHMARK(BM_IgseResonant);
