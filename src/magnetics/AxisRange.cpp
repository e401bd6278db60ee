#include "AxisRange.h"

#include <cmath>

#include "Constants.h"

namespace gb::magnetics {

namespace {
constexpr double DecadeOffset = 0.99;
constexpr double Margin = 0.05;
}  // namespace

double GetMu_Value(double mu1, double mu2) { return std::sqrt(mu1 * mu1 + mu2 * mu2); }

double GetZn(double mu1, double mu2, double Frequency) {
  return 6.283185307179586 * Frequency * Mu0 * GetMu_Value(mu1, mu2);
}

double CalculateMaximum(double Value) {
  if (Value <= 0.0) return 0.0;
  const double e = std::trunc(std::log10(Value) + DecadeOffset);
  const double m = std::pow(10.0, e);
  return m + m * Margin;
}

double CalculateMinimum(double Value) {
  if (Value <= 0.0) return 0.0;
  const double e = std::trunc(std::log10(Value) - DecadeOffset);
  const double m = std::pow(10.0, e);
  return m - m * Margin;
}

}  // namespace gb::magnetics
