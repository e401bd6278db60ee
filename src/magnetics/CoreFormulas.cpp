#include "CoreFormulas.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {

// The biased-core balance of the DC-bias working point at grid point k
// (x = k/1000).  With d = p/100, f = L(x), g = 3·L'(x), t = (1 − d − g)/(d·µi·g):
//   left  = ((Bs·f/µ0)·(1/µa + t))²
//   right = Idc²·(1 − d)·L0/(µ0·Ve)·(1/(µi·g) + t)
// The working point is the grid point where |left − right| is least.
class BiasBalance {
 public:
  BiasBalance(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p)
      : b_(Bs / 1000.0), q_(p / 100.0), mua_(mua), mui_(mui),
        k_(Idc * Idc * (1.0 - q_) * (L0 * 0.001) / (Mu0 * (Ve * 1e-9))) {}

  struct Point {
    double f = 0, g = 0, t = 0;  // L(x), 3·L'(x), the gap term
    double u = 0;                // 1/µa + t
    double left = 0, right = 0, d = 0;
  };

  Point At(int k) const {
    Point p;
    const double x = k / 1000.0;
    p.f = Getfx(x);
    p.g = Getgx(x);
    p.t = (1.0 - q_ - p.g) / (q_ * mui_ * p.g);
    p.u = 1.0 / mua_ + p.t;
    p.left = std::pow((b_ * p.f / Mu0) * p.u, 2);
    p.right = k_ * (1.0 / (mui_ * p.g) + p.t);
    p.d = p.left - p.right;
    return p;
  }

  // Bounds of left − right over the grid points strictly between two
  // evaluated points a and b.  On the whole grid f rises and g falls, so t,
  // u and right are monotone in x whatever the signs of the inputs: left lies
  // between the products of the smallest and largest f and |u| of the
  // ends (|u| down to 0 where u changes sign), right between its end values.
  // The bounds are widened by far more than the rounding of the arithmetic
  // (the sums inside u and right cancel), so a bound never excludes a value
  // the computed balance can take.
  void Bounds(const Point& a, const Point& b, double& lo, double& hi) const {
    const double c = std::fabs(b_) / Mu0;
    const double fLo = std::min(a.f, b.f), fHi = std::max(a.f, b.f);
    const double ua = std::fabs(a.u), ub = std::fabs(b.u);
    const double uLo = (a.u < 0) != (b.u < 0) ? 0.0 : std::min(ua, ub);
    const double uHi = std::max(ua, ub);
    const double leftLo = (c * fLo * uLo) * (c * fLo * uLo);
    const double leftHi = (c * fHi * uHi) * (c * fHi * uHi);
    const double rightLo = std::min(a.right, b.right), rightHi = std::max(a.right, b.right);
    const double tHi = std::max(std::fabs(a.t), std::fabs(b.t));
    const double gLo = std::min(std::fabs(a.g), std::fabs(b.g));
    const double scale = (c * fHi * (1.0 / std::fabs(mua_) + tHi)) * (c * fHi * (1.0 / std::fabs(mua_) + tHi)) +
                         std::fabs(k_) * (1.0 / std::fabs(mui_ * gLo) + tHi);
    const double margin = 1e-9 * scale;
    lo = leftLo - rightHi - margin;
    hi = leftHi - rightLo + margin;
  }

 private:
  double b_, q_, mua_, mui_, k_;
};

constexpr int kFirstGridPoint = 100;   // x = 0.100
constexpr int kLastGridPoint = 10000;  // x = 10.000

void CheckBiasInputs(double mua, double mui, double Ve, double p) {
  if (p == 0.0)
    throw MagneticsError("DC-bias operating point: the permitted permeability drop must not be 0 %.");
  if (mui == 0.0)
    throw MagneticsError("DC-bias operating point: the material has no initial permeability (µi = 0).");
  if (mua == 0.0)
    throw MagneticsError("DC-bias operating point: the material has no amplitude permeability (µa = 0).");
  if (Ve == 0.0)
    throw MagneticsError("DC-bias operating point: the core has no effective volume (Ve = 0).");
}

}  // namespace

double FindXnullScan(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  CheckBiasInputs(mua, mui, Ve, p);
  const BiasBalance balance(Bs, mua, L0, mui, Ve, Idc, p);
  double bestX = 0.0;
  double bestDeviation = 0.0;
  double previousDeviation = 0.0;
  // Grid 0.100 … 10.000 in steps of 0.001: 9901 points, each the double nearest its decimal value.
  for (int k = kFirstGridPoint; k <= kLastGridPoint; ++k) {
    const double d = balance.At(k).d;
    if (previousDeviation == 0.0 || std::fabs(bestDeviation) > std::fabs(d)) {
      bestDeviation = d;
      bestX = k / 1000.0;
    }
    previousDeviation = d;
  }
  return bestX;
}

double FindXnull(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  CheckBiasInputs(mua, mui, Ve, p);
  const BiasBalance balance(Bs, mua, L0, mui, Ve, Idc, p);

  // Branch and bound over the grid: evaluate a coarse set of grid points,
  // then split only those stretches whose bounds (BiasBalance::Bounds) admit
  // a deviation as small as the least found so far.  A stretch is dropped
  // only when every grid point inside it is certainly worse, so the result
  // is the grid point of the full scan: the least |left − right|, the first
  // of equal ones.  Where the scan's own rule needs every point (a deviation
  // of exactly 0 makes it take the next point; a value that is not finite
  // never compares), the scan runs instead.
  struct Node {
    int k;
    BiasBalance::Point p;
  };
  bool scan = false;
  int bestK = 0;
  double best = 0.0;
  auto visit = [&](int k) {
    Node n{k, balance.At(k)};
    if (!std::isfinite(n.p.d) || !std::isfinite(n.p.left) || !std::isfinite(n.p.right) || n.p.d == 0.0) scan = true;
    const double a = std::fabs(n.p.d);
    if (bestK == 0 || a < best || (a == best && k < bestK)) {
      best = a;
      bestK = k;
    }
    return n;
  };

  struct Stretch {
    Node a, b;
    double floor;  // no |deviation| inside is below this
  };
  auto floorOf = [&](const Node& a, const Node& b) {
    double lo = 0, hi = 0;
    balance.Bounds(a.p, b.p, lo, hi);
    if (lo > 0) return lo;
    if (hi < 0) return -hi;
    return 0.0;  // a zero may lie inside (or the bounds are no numbers): split
  };
  auto later = [](const Stretch& x, const Stretch& y) { return x.floor > y.floor; };
  std::vector<Stretch> heap;
  heap.reserve(64);
  auto push = [&](const Node& a, const Node& b) {
    if (b.k - a.k < 2) return;  // no grid point inside
    heap.push_back({a, b, floorOf(a, b)});
    std::push_heap(heap.begin(), heap.end(), later);
  };

  constexpr int kStride = 1024;  // about 30 points a search in all
  Node previous = visit(kFirstGridPoint);
  for (int k = kFirstGridPoint + kStride;; k += kStride) {
    const Node next = visit(std::min(k, kLastGridPoint));
    if (scan) break;
    push(previous, next);
    previous = next;
    if (next.k == kLastGridPoint) break;
  }
  while (!scan && !heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const Stretch s = heap.back();
    heap.pop_back();
    if (s.floor > best) break;  // every stretch left is worse than the best point
    const Node mid = visit((s.a.k + s.b.k) / 2);
    push(s.a, mid);
    push(mid, s.b);
  }
  if (scan) return FindXnullScan(Bs, mua, L0, mui, Ve, Idc, p);
  return bestK / 1000.0;
}

double GetRdc(double Ln, double N, double d) {
  if (d == 0.0) return 0.0;
  return RhoCopper * (Ln * 0.001) * N / (Pi / 4 * (d * 0.001) * (d * 0.001));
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
