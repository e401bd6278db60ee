// Decade-based axis bounds for logarithmic charts and the complex-permeability
// quantities shared by the impedance and material pages.
#pragma once

namespace gb::magnetics {

// |µ| = √(µ'² + µ''²).
double GetMu_Value(double mu1, double mu2);

// Impedance of one turn on a core of unit le/Ae: 2π·f·µ0·|µ|; f in kHz gives Ω/mm.
double GetZn(double mu1, double mu2, double Frequency);

// Upper bound just above Value: 1.05 × 10^trunc(log10(Value) + 0.99); 0 for Value ≤ 0.
double CalculateMaximum(double Value);

// Lower bound just below Value: 0.95 × 10^trunc(log10(Value) − 0.99); 0 for Value ≤ 0.
double CalculateMinimum(double Value);

}  // namespace gb::magnetics
