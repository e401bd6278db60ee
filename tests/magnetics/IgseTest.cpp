#include "magnetics/Igse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "magnetics/MagneticsError.h"

using namespace gb::magnetics;

namespace {

constexpr double pi = std::numbers::pi;

// ∫0..2π |cos θ|^α dθ in closed form: 2·√π·Γ((α+1)/2)/Γ(α/2+1).
double CosPowerExact(double alpha) { return 2 * std::sqrt(pi) * std::tgamma((alpha + 1) / 2) / std::tgamma(alpha / 2 + 1); }

struct Steinmetz {
  double k, alpha, beta;
};
// Typical ferrite coefficients (Pv in kW/m³, f in kHz, B in mT) and the
// pure hysteresis (α = 1) and pure eddy-current (α = 2) limits.
const Steinmetz kCoefficients[] = {
    {1.5e-3, 1.3, 2.6}, {4e-4, 1.45, 2.5}, {2e-2, 1.0, 2.7}, {1e-4, 2.0, 2.0}, {7e-5, 1.8, 2.3},
};

}  // namespace

TEST(Igse, CosPowerIntegralMatchesClosedForm) {
  for (double alpha : {0.5, 1.0, 1.3, 1.7, 2.0, 2.6, 3.0}) {
    const double tolerance = alpha < 1 ? 1e-6 : 1e-9;
    EXPECT_NEAR(CosPowerIntegral(alpha) / CosPowerExact(alpha), 1.0, tolerance) << alpha;
  }
  EXPECT_NEAR(CosPowerIntegral(1), 4.0, 1e-9);
  EXPECT_NEAR(CosPowerIntegral(2), pi, 1e-9);
}

TEST(Igse, SineGivesTheSteinmetzLoss) {
  for (const auto& c : kCoefficients)
    for (double f : {25.0, 100.0, 700.0})
      for (double b : {25.0, 100.0, 200.0}) {
        const double steinmetz = c.k * std::pow(f, c.alpha) * std::pow(b, c.beta);
        EXPECT_NEAR(IgseLoss(c.k, c.alpha, c.beta, f, SineFlux(b)) / steinmetz, 1.0, 1e-9)
            << c.alpha << " " << c.beta << " f=" << f << " B=" << b;
      }
}

// 50 % square voltage: triangular flux, ±B̂ in T/2 each way.  By hand:
// |dB/dt| = 2B̂/(T/2) = 4·B̂·f throughout, ΔB = 2B̂, so
// Pv = ki·(2B̂)^(β−α)·(4B̂f)^α with ki from the closed-form integral.
TEST(Igse, TriangularFluxMatchesHandCalculation) {
  for (const auto& c : kCoefficients)
    for (double f : {50.0, 300.0})
      for (double b : {50.0, 141.0}) {
        const double ki = c.k / (std::pow(2 * pi, c.alpha - 1) * CosPowerExact(c.alpha) * std::pow(2, c.beta - c.alpha));
        const double hand = ki * std::pow(2 * b, c.beta - c.alpha) * std::pow(4 * b * f, c.alpha);
        const std::vector<TFluxStretch> triangle{{0.5, 2 * b}, {0.5, -2 * b}};
        EXPECT_NEAR(IgseLoss(c.k, c.alpha, c.beta, f, triangle) / hand, 1.0, 1e-9) << c.alpha;
      }
}

// Two physical limits: pure hysteresis loss (α = 1) depends on the swing
// only, so a triangle loses as much as a sine; eddy-current loss (α = 2)
// follows the mean square of dB/dt, 8/π² of the sine's for a triangle.
TEST(Igse, TriangleAgainstSineInTheLimits) {
  const std::vector<TFluxStretch> triangle{{0.5, 200}, {0.5, -200}};
  const double sine1 = IgseLoss(1, 1.0, 2.5, 100, SineFlux(100));
  EXPECT_NEAR(IgseLoss(1, 1.0, 2.5, 100, triangle) / sine1, 1.0, 1e-9);
  const double sine2 = IgseLoss(1, 2.0, 2.5, 100, SineFlux(100));
  EXPECT_NEAR(IgseLoss(1, 2.0, 2.5, 100, triangle) / sine2, 8 / (pi * pi), 1e-9);
}

TEST(Igse, RestingFluxAndSteepEdges) {
  const double k = 1e-3, alpha = 1.4, beta = 2.6;
  const double full = IgseLoss(k, alpha, beta, 100, {{0.5, 100}, {0.5, -100}});
  // The same swing in half the period, then rest: each edge twice as steep.
  const double squeezed = IgseLoss(k, alpha, beta, 100, {{0.25, 100}, {0.25, -100}, {0.5, 0}});
  EXPECT_NEAR(squeezed / full, std::pow(2.0, alpha - 1), 1e-9);
  // The order of the stretches does not matter, nor where the rest sits.
  EXPECT_NEAR(IgseLoss(k, alpha, beta, 100, {{0.25, 100}, {0.5, 0}, {0.25, -100}}), squeezed, 1e-9 * squeezed);
  // No swing, no loss.
  EXPECT_EQ(IgseLoss(k, alpha, beta, 100, {{1.0, 0}}), 0.0);
}

TEST(Igse, RefusesWhatIsNoPeriodicWaveform) {
  const std::vector<TFluxStretch> triangle{{0.5, 100}, {0.5, -100}};
  EXPECT_THROW(IgseLoss(1e-3, 1.3, 2.6, 0, triangle), MagneticsError);
  EXPECT_THROW(IgseLoss(0, 1.3, 2.6, 100, triangle), MagneticsError);
  EXPECT_THROW(IgseLoss(1e-3, 0, 2.6, 100, triangle), MagneticsError);
  EXPECT_THROW(IgseLoss(1e-3, 1.3, 2.6, 100, {{0.5, 100}, {0.4, -100}}), MagneticsError);  // shares 0.9
  EXPECT_THROW(IgseLoss(1e-3, 1.3, 2.6, 100, {{0.5, 100}, {0.5, -90}}), MagneticsError);   // flux drifts
  EXPECT_THROW(IgseLoss(1e-3, 1.3, 2.6, 100, {{0, 100}, {1.0, -100}}), MagneticsError);    // zero share
}
