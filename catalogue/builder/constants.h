// Constants the catalogue's figures are computed with.
#pragma once

#include <numbers>

namespace gb::catalogue {

inline constexpr double pi = std::numbers::pi;
inline constexpr double mu0 = 1.2566370614359173e-06;  // H/m
inline constexpr double mu0mT = mu0 * 1000;            // mT per (A/m): B = mu0mT·µ·H

} // namespace gb::catalogue
