// Rounding of the figures the catalogue stores.
#pragma once

#include <cmath>

namespace gb::catalogue {

// v to a multiple of step.  A decimal step (0.1, 0.01, …) divides by its
// whole reciprocal, so that the result is the double nearest the decimal
// figure (30.7, not 30.700000000000003).
inline double roundTo(double v, double step)
{
    const double per = std::round(1 / step);
    if (step < 1 && std::fabs(per * step - 1) < 1e-12)
        return std::round(v * per) / per;
    return std::round(v / step) * step;
}

// v to the given number of significant digits.
inline double significant(double v, int digits)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    const int exponent = digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const double scale = std::pow(10.0, std::abs(exponent));
    return exponent >= 0 ? std::round(v * scale) / scale : std::round(v / scale) * scale;
}

} // namespace gb::catalogue
