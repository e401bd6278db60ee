#pragma once

namespace gb::magnetics {

// Magnetic constant µ0 in H/m (4π·10⁻⁷ rounded to double).
inline constexpr double Mu0 = 1.2566370614359173e-06;
// Resistivity of copper in Ω·m, used for skin depth and winding resistance.
inline constexpr double RhoCopper = 1.77935e-08;
inline constexpr double Pi = 3.141592653589793238462643383279502884;

}  // namespace gb::magnetics
