#include "CoreFormulas.h"

#include <cmath>

#include "Constants.h"
#include "MagneticsError.h"
#include "Numeric.h"

namespace gb::magnetics {

namespace {
constexpr double LangevinGuard = 304.0;
constexpr double SinhGuard = 40.0;
constexpr double SkinRatioGuard = 400.0;
}  // namespace

double GetS(double Le, double Ae, double Al, double MaterialUi) {
  const double le = Le / 1000.0;
  const double ae = Ae / 1e6;
  const double al = Al / 1e9;
  bool ok = false;
  const double mue = DivideNumbers(al * le, Mu0 * ae, ok);
  if (!ok) return 0.0;
  const double y = DivideNumbers(MaterialUi - mue, (MaterialUi - 1.0) * mue, ok);
  if (!ok) return 0.0;
  return y * 1000.0 * le;
}

double GetAl(double Le, double Ae, double s, double MaterialUi) {
  const double le = Le / 1000.0;
  const double ae = Ae / 1e6;
  const double sm = s / 1000.0;
  if (MaterialUi == 0.0 || le == 0.0 || ae == 0.0) return 0.0;
  const double i = 1.0 / MaterialUi;
  bool ok = false;
  const double mue = DivideNumbers(1.0, i + (1.0 - i) * sm / le, ok);
  if (!ok) return 0.0;
  return Mu0 * mue * ae / le * 1e9;
}

double GetMue(double MaterialUi, double s, double Le) {
  if (Le == 0.0 || s == 0.0) return MaterialUi;
  if (MaterialUi == 0.0) return 0.0;
  const double r = s / Le;
  return 1.0 / (r + (1.0 - r) / MaterialUi);
}

double GetsWithFringeFlux(double Al, double K1, double K2) {
  if (K1 == 0.0 || K2 == 0.0 || Al == 0.0) return 0.0;
  return std::pow(Al / K1, 1.0 / K2);
}

double GetAlWithFringeFlux(double s, double K1, double K2) {
  if (K1 == 0.0 || K2 == 0.0 || s == 0.0) return 0.0;
  return K1 * std::pow(s, K2);
}

double GetMue2(double Al, double Le, double Ae) {
  if (Al == 0.0 || Le == 0.0 || Ae == 0.0) return 0.0;
  return Al * Le / (4.0 * Pi * Ae) * 10.0;
}

double Getfx(double Xvalue) {
  if (Xvalue <= 0.0 || std::fabs(Xvalue) > LangevinGuard) return 1.0;
  const double e = std::exp(Xvalue);
  if (e == 0.0) return 1.0;
  return (e + 1.0 / e) / (e - 1.0 / e) - 1.0 / Xvalue;
}

namespace {
// 3·(1/x² − 1/sinh²x), the common core of g(x) and the reversible permeability.
double SlopeTerm(double x, const char* what) {
  if (x == 0.0) throw MagneticsError(std::string(what) + ": the Langevin argument must not be 0.");
  const double sh = (std::exp(x) - std::exp(-x)) / 2.0;
  return 3.0 * (1.0 / (x * x) - 1.0 / (sh * sh));
}
}  // namespace

double Getgx(double Xvalue) {
  if (Xvalue > SinhGuard) return 1.0;
  return SlopeTerm(Xvalue, "Langevin slope");
}

double Getmurevx(double X, double mui) {
  if (X > SinhGuard) return 1.0;
  return mui * SlopeTerm(X, "Reversible permeability");
}

double GetBx(double X, double Bs) {
  if (X <= 0.0 || std::fabs(X) > LangevinGuard) return 1.0;
  const double e = std::exp(X);
  return Bs * ((e + 1.0 / e) / (e - 1.0 / e) - 1.0 / X);
}

double GetmueAl(double mua, double Ae, double Le, double mui, double Al) {
  if (Le == 0.0) return mui;
  if (mui == 0.0) return 0.0;
  return 1.0 / (Mu0 * Ae * 1e6 / (Le * Al) + 1.0 / mua - 1.0 / mui);
}

double GetL2(double Al, double N) { return N * N * Al / 1e6; }

double BiasBalance(double x, double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  const double b = Bs / 1000.0;
  const double q = p / 100.0;
  const double v = Ve * 1e-9;
  const double l = L0 * 0.001;
  const double f = Getfx(x);
  const double g = Getgx(x);
  const double t = (1.0 - q - g) / (q * mui * g);
  const double left = std::pow((b * f / Mu0) * (1.0 / mua + t), 2);
  const double right = Idc * Idc * (1.0 - q) * l / (Mu0 * v) * (1.0 / (mui * g) + t);
  return left - right;
}

double FindXnull(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  if (p == 0.0)
    throw MagneticsError("DC-bias operating point: the permitted permeability drop must not be 0 %.");
  if (mui == 0.0)
    throw MagneticsError("DC-bias operating point: the material has no initial permeability (µi = 0).");
  if (mua == 0.0)
    throw MagneticsError("DC-bias operating point: the material has no amplitude permeability (µa = 0).");
  if (Ve == 0.0)
    throw MagneticsError("DC-bias operating point: the core has no effective volume (Ve = 0).");

  double bestX = 0.0;
  double bestDeviation = 0.0;
  double previousX = 0.0;
  double previousDeviation = 0.0;
  // Grid 0.100 … 10.000 in steps of 0.001: 9901 points, each the double nearest its decimal value.
  // The two sides span orders of magnitude over the grid: a small deviation far
  // from the balance can undercut the deviation next to it, so the first change
  // of sign decides (the nearer of its two points); the least deviation only
  // where the balance never changes sign.
  for (int k = 100; k <= 10000; ++k) {
    const double x = k / 1000.0;
    const double d = BiasBalance(x, Bs, mua, L0, mui, Ve, Idc, p);
    if (k > 100 && ((previousDeviation < 0) != (d < 0)))
      return std::fabs(previousDeviation) <= std::fabs(d) ? previousX : x;
    if (k == 100 || std::fabs(bestDeviation) > std::fabs(d)) {
      bestDeviation = d;
      bestX = x;
    }
    previousX = x;
    previousDeviation = d;
  }
  return bestX;
}

double GetSkin(double f) {
  if (f <= 0.0) return 0.0;
  return 1000.0 * std::sqrt(RhoCopper / (Pi * Mu0 * f * 1000.0));
}

double GetFr(double H, double f, double m) {
  if (f <= 0.0)
    throw MagneticsError("AC resistance factor: the frequency must be greater than 0 kHz.");
  if (H == 0.0)
    throw MagneticsError("AC resistance factor: the conductor thickness must be greater than 0 mm.");
  const double delta = H / GetSkin(f);
  if (std::fabs(delta) > SkinRatioGuard) return 0.0;

  double F = 0.0;
  double G = 0.0;
  const double a = std::fabs(delta);
  if (a < 300.0) {
    const double e2 = std::exp(2.0 * delta), em2 = std::exp(-2.0 * delta);
    const double e1 = std::exp(delta), em1 = std::exp(-delta);
    F = delta * (2.0 * std::sin(2.0 * delta) + (e2 - em2)) / ((e2 + em2) - 2.0 * std::cos(2.0 * delta));
    G = 2.0 * delta * ((e1 - em1) - 2.0 * std::sin(delta)) / ((e1 + em1) + 2.0 * std::cos(delta));
  } else {
    // exp(2Δ) would overflow a double here; the same ratios scaled by exp(−2Δ)
    // and exp(−Δ).  Both functions are even in Δ.
    const double s2 = std::exp(-2.0 * a), s1 = std::exp(-a);
    F = a * (1.0 - s2 * s2 + 2.0 * std::sin(2.0 * a) * s2) / (1.0 + s2 * s2 - 2.0 * std::cos(2.0 * a) * s2);
    G = 2.0 * a * (1.0 - s1 * s1 - 2.0 * std::sin(a) * s1) / (1.0 + s1 * s1 + 2.0 * std::cos(a) * s1);
  }
  return F + (m * m - 1.0) * G / 3.0;
}

}  // namespace gb::magnetics
