#include "Igse.h"

#include <algorithm>
#include <cmath>

#include "Constants.h"
#include "MagneticsError.h"

namespace gb::magnetics {

double CosPowerIntegral(double alpha) {
  // 4·∫0..π/2 cos^α θ dθ = 4·B((α+1)/2, 1/2)/2 = 2·√π·Γ((α+1)/2)/Γ(α/2+1).
  return 2 * std::sqrt(Pi) * std::exp(std::lgamma((alpha + 1) / 2) - std::lgamma(alpha / 2 + 1));
}

namespace {
double Ki(double k, double alpha, double beta, double integral) {
  return k / (std::pow(2 * Pi, alpha - 1) * integral * std::pow(2.0, beta - alpha));
}
}  // namespace

double IgseKi(double k, double alpha, double beta) { return Ki(k, alpha, beta, CosPowerIntegral(alpha)); }

double IgseLoss(double k, double alpha, double beta, double f, const std::vector<TFluxStretch>& stretches) {
  if (!(f > 0) || !(k > 0) || !(alpha > 0) || !std::isfinite(beta))
    throw MagneticsError("iGSE: the frequency and the Steinmetz coefficients k and alpha must be positive");
  double shares = 0, flux = 0, low = 0, high = 0, swing = 0;
  for (const TFluxStretch& s : stretches) {
    if (!(s.share > 0) || !std::isfinite(s.dB)) throw MagneticsError("iGSE: every stretch needs a positive share");
    shares += s.share;
    flux += s.dB;
    low = std::min(low, flux);
    high = std::max(high, flux);
    swing += std::abs(s.dB);
  }
  const double scale = swing > 0 ? swing : 1.0;
  if (std::abs(shares - 1) > 1e-9 || std::abs(flux) > 1e-9 * scale)
    throw MagneticsError("iGSE: the waveform is not periodic (shares must add up to 1, the flux back to its start)");
  const double deltaB = high - low;
  if (deltaB == 0) return 0.0;

  const double integral = CosPowerIntegral(alpha);
  double mean = 0;  // (1/T)·∫|dB/dt|^α dt
  for (const TFluxStretch& s : stretches) {
    if (s.dB == 0) continue;
    const double dB = std::abs(s.dB);
    if (s.cosine)
      mean += std::pow(dB * Pi * f / (2 * s.share), alpha) * s.share * integral / (2 * Pi);
    else
      mean += std::pow(dB * f / s.share, alpha) * s.share;
  }
  return Ki(k, alpha, beta, integral) * std::pow(deltaB, beta - alpha) * mean;
}

std::vector<TFluxStretch> SineFlux(double bPeak) {
  return {{0.5, 2 * bPeak, true}, {0.5, -2 * bPeak, true}};
}

}  // namespace gb::magnetics
