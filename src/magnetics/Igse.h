// Core loss under a non-sinusoidal flux waveform by the improved generalized
// Steinmetz equation (iGSE):
//
//   Pv = (1/T)·∫ ki·|dB/dt|^α·(ΔB)^(β−α) dt,
//   ki = k / ((2π)^(α−1) · ∫0..2π |cos θ|^α · 2^(β−α) dθ),
//
// with k, α, β the Steinmetz coefficients of the sinusoidal loss
// Pv = k·f^α·B̂^β at the operating point and ΔB the peak-to-peak flux swing
// of the (single) major loop.  For a sine it gives exactly k·f^α·B̂^β.
//
// The waveform is given as a sequence of stretches, each changing the flux by
// dB within a share of the period, either linearly (constant voltage) or
// along a half cosine (a resonant transition).  A linear stretch contributes
// |dB|^α·f^α·share^(1−α); a half-cosine stretch of duration τ has
// dB/dt = (dB·π/2τ)·sin(πt/τ), which contributes (|dB|·π·f/(2·share))^α·
// share·I(α)/(2π), I(α) = ∫0..2π |cos θ|^α dθ.  Stretches with dB = 0 (the
// flux rests) contribute nothing.
//
// Units follow k: with Pv in kW/m³, f in kHz and B in mT, the result is in
// kW/m³ for f in kHz and dB in mT.
#pragma once

#include <vector>

namespace gb::magnetics {

struct TFluxStretch {
  double share = 0;      // part of the period, 0 < share ≤ 1
  double dB = 0;         // change of flux density over the stretch (signed), mT
  bool cosine = false;   // false: linear; true: half-cosine transition
};

// I(α) = ∫0..2π |cos θ|^α dθ = 2·√π·Γ((α+1)/2)/Γ(α/2+1) (α > −1), in closed
// form through the Beta function.
double CosPowerIntegral(double alpha);

// ki of the iGSE for the Steinmetz coefficients k, α, β.
double IgseKi(double k, double alpha, double beta);

// Loss density by the iGSE at frequency f for the waveform `stretches`.
// The shares must add up to 1 and the flux changes to 0 (a periodic
// waveform); otherwise, or for f ≤ 0, k ≤ 0, α ≤ 0 or a share ≤ 0, it throws
// MagneticsError.  A waveform without flux swing gives 0.
double IgseLoss(double k, double alpha, double beta, double f, const std::vector<TFluxStretch>& stretches);

// A sine of amplitude bPeak as two half-cosine stretches.
std::vector<TFluxStretch> SineFlux(double bPeak);

}  // namespace gb::magnetics
