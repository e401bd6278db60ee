// Closed-form magnetics of gapped ferrite cores, the Langevin model used for
// DC bias, skin depth and the AC resistance factor of a winding.
//
// Units at the interface: lengths and air gap s in mm, cross-sections in mm²,
// volumes in mm³, inductance factor AL in nH, inductance in mH, flux density
// in mT, current in A, frequency in kHz, permeabilities relative.
//
// Degenerate inputs give the fixed fallback values documented per function.
// Inputs for which the model has no answer at all (a division by zero) throw
// MagneticsError with a message an engineer understands.
#pragma once

namespace gb::magnetics {

// Air gap s (mm) for a required AL, plain model
//   s = le·(µi − µe)/((µi − 1)·µe),  µe = AL·le/(µ0·Ae).
// 0 when Ae = 0 or µi = 1.
double GetS(double Le, double Ae, double Al, double MaterialUi);

// AL (nH) of a core with air gap s, plain model: µ0·µe·Ae/le with
// 1/µe = 1/µi + (1 − 1/µi)·s/le.  0 when µi, le or Ae is 0.
double GetAl(double Le, double Ae, double s, double MaterialUi);

// Effective permeability of a core with air gap s: 1/(r + (1 − r)/µi), r = s/le.
// µi when there is no gap (s = 0) or le = 0; 0 when µi = 0.
double GetMue(double MaterialUi, double s, double Le);

// Fringe-flux model AL = K1·s^K2 and its inverse s = (AL/K1)^(1/K2).
// Either gives 0 when any input is 0.
double GetsWithFringeFlux(double Al, double K1, double K2);
double GetAlWithFringeFlux(double s, double K1, double K2);

// µe from a known AL: AL·le/(µ0·Ae) in consistent units; 0 when any input is 0.
double GetMue2(double Al, double Le, double Ae);

// Langevin function L(x) = coth x − 1/x; 1 for x ≤ 0 or |x| > 304.
double Getfx(double Xvalue);

// Normalised slope g(x) = 3·L′(x) = 3·(1/x² − 1/sinh²x); 1 for x > 40.
// Throws for x = 0.
double Getgx(double Xvalue);

// Langevin argument x of the DC-bias operating point on the grid 0.100, 0.101,
// …, 10.000: where the magnetisation balance first changes sign (the nearer
// grid point, the earlier on a tie), or, if it never does, where it deviates
// least (the first of equal ones).
// Inputs: Bs (mT), mua, L0 (mH), mui, Ve (mm³), Idc (A), p = permitted drop of
// the reversible permeability (%).  Throws when p, mui, mua or Ve is 0.
// A bounded search that evaluates a few dozen grid points and returns the
// very point FindXnullScan returns.
double FindXnull(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p);
// The same by walking the grid point by point (the reference of FindXnull).
double FindXnullScan(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p);
// The number of grid points FindXnull evaluates for these inputs (9901 where
// it leaves the answer to the scan).  For benchmarks.
int FindXnullEvaluations(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p);
// The magnetisation balance FindXnull looks at, at x: the flux side minus the
// current side.  Negative where the current asks for more than the core gives.
double BiasBalance(double x, double Bs, double mua, double L0, double mui, double Ve, double Idc, double p);
inline constexpr double kXnullMin = 0.1;  // the grid FindXnull walks
inline constexpr double kXnullMax = 10.0;

// Flux density Bs·L(X) in the unit of Bs; 1 for X ≤ 0 or |X| > 304.
double GetBx(double X, double Bs);

// Effective permeability of a gapped core when the material works at µa:
// 1/(µ0·Ae·10⁶/(le·AL) + 1/µa − 1/µi).  µi when le = 0; 0 when µi = 0.
double GetmueAl(double mua, double Ae, double Le, double mui, double Al);

// Reversible permeability µi·g(X); 1 for X > 40.  Throws for X = 0.
double Getmurevx(double X, double mui);

// Inductance (mH) of N turns: N²·AL/10⁶.
double GetL2(double Al, double N);

// DC resistance (Ω) of N turns of round copper wire of bare diameter d (mm)
// on a mean turn length Ln (mm): ρ·Ln·N/(π/4·d²), ρ the copper of GetSkin.
// 0 for d = 0.
double GetRdc(double Ln, double N, double d);

// Skin depth in copper (mm) at f (kHz); 0 for f ≤ 0.
double GetSkin(double f);

// AC-to-DC resistance ratio of a winding of m layers of conductor thickness
// H (mm) at f (kHz), Dowell:  F + (m² − 1)·G/3  with Δ = H/δ,
//   F = Δ·(sinh 2Δ + sin 2Δ)/(cosh 2Δ − cos 2Δ),
//   G = 2Δ·(sinh Δ − sin Δ)/(cosh Δ + cos Δ).
// 0 when |Δ| > 400.  Throws for f ≤ 0 or H = 0.
double GetFr(double H, double f, double m);

}  // namespace gb::magnetics
