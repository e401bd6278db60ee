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

// The terms of the DC-bias balance at x.  With q = p/100, f = L(x),
// g = 3·L'(x) and the gap term t = (1 − q − g)/(q·µi·g):
//   left  = ((Bs·f/µ0)·(1/µa + t))²
//   right = Idc²·(1 − q)·L0/(µ0·Ve)·(1/(µi·g) + t)
// BiasBalance is left − right; the search evaluates these very expressions,
// so it sees the numbers the scan sees.
struct BalanceTerms {
  double f = 0, g = 0, t = 0;
  double u = 0;  // 1/µa + t
  double left = 0, right = 0, d = 0;
};

BalanceTerms BalanceAt(double x, double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  const double b = Bs / 1000.0;
  const double q = p / 100.0;
  const double v = Ve * 1e-9;
  const double l = L0 * 0.001;
  BalanceTerms r;
  r.f = Getfx(x);
  r.g = Getgx(x);
  r.t = (1.0 - q - r.g) / (q * mui * r.g);
  r.u = 1.0 / mua + r.t;
  r.left = std::pow((b * r.f / Mu0) * r.u, 2);
  r.right = Idc * Idc * (1.0 - q) * l / (Mu0 * v) * (1.0 / (mui * r.g) + r.t);
  r.d = r.left - r.right;
  return r;
}

void CheckBiasInputs(double mua, double mui, double Ve, double p) {
  if (p == 0.0)
    throw MagneticsError("DC-bias operating point: the permitted permeability drop must not be 0 %.");
  if (mui == 0.0)
    throw MagneticsError("DC-bias operating point: the initial permeability must not be 0.");
  if (mua == 0.0)
    throw MagneticsError("DC-bias operating point: the material has no amplitude permeability (µa = 0).");
  if (Ve == 0.0)
    throw MagneticsError("DC-bias operating point: the core has no effective volume (Ve = 0).");
}

constexpr int kFirstGridPoint = 100;   // x = 0.100
constexpr int kLastGridPoint = 10000;  // x = 10.000

// The scan's answer from far fewer grid points (x = k/1000).
//
// Interval bounds.  On the grid f = L(x) rises and g = 3·L'(x) falls and
// stays positive, so 1/g rises.  t = (1 − q)/(q·µi)·(1/g) − 1/(q·µi) and
// right = Idc²·(1 − q)·L0/(µ0·Ve)·(1/g − 1)/(q·µi) are linear in 1/g: t, u
// and right are monotone in x whatever the signs of the inputs, and left =
// ((|Bs|/µ0)·f·|u|)² is at most its value for the largest f and |u| of a
// stretch's ends and at least that for the smallest (|u| down to 0 where u
// changes sign).  So the balance at every grid point strictly between two
// evaluated points a and b lies in [left_lo − right_hi, left_hi − right_lo].
// The bounds are widened by 1e-9 of a magnitude no term of the balance
// exceeds (the rounding of the computed values is some 1e-15 of it), so they
// hold the computed values the scan compares, not only the exact ones.
// Where that magnitude is beyond double's comfortable range the bounds are
// not used and the stretch is evaluated point by point.
//
// 1. The first change of sign: stretches are taken from the left, starting
//    with the whole grid.  A stretch whose bounds keep every inner point on
//    one side of 0 holds no change of sign unless an end lies on the other
//    side, and then the change sits next to that end; any other stretch is
//    halved at a new grid point, the left half first.  So no stretch is
//    passed over that could hide a change of sign, and the first change found
//    is the scan's: the nearer of its two points, the earlier on a tie.
// 2. No change of sign anywhere: the least |balance| by branch and bound over
//    the stretches of step 1, the one with the smallest lower bound split
//    first, until every stretch left is certainly worse than the best point
//    (a stretch that may tie is split, so a tie goes to the earlier point).
// Any balance that is not a finite number (inputs that overflow) has the scan
// run instead: its comparisons with NaN decide what it returns.
class XnullSearch {
 public:
  XnullSearch(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p)
      : Bs_(Bs), mua_(mua), L0_(L0), mui_(mui), Ve_(Ve), Idc_(Idc), p_(p), c_(std::fabs(Bs / 1000.0) / Mu0),
        k_(std::fabs(Idc * Idc * (1.0 - p / 100.0) * (L0 * 0.001) / (Mu0 * (Ve * 1e-9)))) {}

  // The grid index k of the result; 0 when the scan has to decide.
  int Run() {
    const Node first = Visit(kFirstGridPoint), last = Visit(kLastGridPoint);
    if (bad_) return 0;
    std::vector<Stretch> todo{{first, last, 0}};  // the leftmost last
    while (!todo.empty()) {
      const Stretch s = todo.back();
      todo.pop_back();
      const bool aNegative = s.a.p.d < 0, bNegative = s.b.p.d < 0;
      if (s.b.k - s.a.k == 1) {
        if (aNegative != bNegative) return Nearer(s.a, s.b);
        continue;
      }
      double lo = 0, hi = 0;
      if (Bounds(s.a, s.b, lo, hi) && (lo > 0 || hi < 0)) {
        const bool innerNegative = hi < 0;
        if (aNegative != innerNegative) return Nearer(s.a, Visit(s.a.k + 1));
        if (bNegative != innerNegative) return Nearer(Visit(s.b.k - 1), s.b);
        proven_.push_back({s.a, s.b, innerNegative ? -hi : lo});
        continue;
      }
      const Node mid = Visit((s.a.k + s.b.k) / 2);
      if (bad_) return 0;
      todo.push_back({mid, s.b, 0});
      todo.push_back({s.a, mid, 0});
    }
    return LeastDeviation();
  }

  int evaluations() const { return evaluations_; }

 private:
  struct Node {
    int k = 0;
    BalanceTerms p;
  };
  struct Stretch {
    Node a, b;
    double floor = 0;  // no |balance| strictly inside is below this
  };

  Node Visit(int k) {
    ++evaluations_;
    Node n{k, BalanceAt(k / 1000.0, Bs_, mua_, L0_, mui_, Ve_, Idc_, p_)};
    if (!std::isfinite(n.p.d) || !std::isfinite(n.p.left) || !std::isfinite(n.p.right)) bad_ = true;
    const double a = std::fabs(n.p.d);
    if (bestK_ == 0 || a < best_ || (a == best_ && k < bestK_)) {
      best_ = a;
      bestK_ = k;
    }
    return n;
  }

  // The point main's scan keeps at a change of sign between neighbours.
  int Nearer(const Node& a, const Node& b) const {
    if (bad_) return 0;
    return std::fabs(a.p.d) <= std::fabs(b.p.d) ? a.k : b.k;
  }

  // Bounds of the balance strictly between a and b (see above); false where
  // they cannot be trusted.
  bool Bounds(const Node& a, const Node& b, double& lo, double& hi) const {
    const double fLo = std::min(a.p.f, b.p.f), fHi = std::max(a.p.f, b.p.f);
    const double ua = std::fabs(a.p.u), ub = std::fabs(b.p.u);
    const double uLo = (a.p.u < 0) != (b.p.u < 0) ? 0.0 : std::min(ua, ub);
    const double uHi = std::max(ua, ub);
    const double leftLo = (c_ * fLo * uLo) * (c_ * fLo * uLo);
    const double leftHi = (c_ * fHi * uHi) * (c_ * fHi * uHi);
    const double rightLo = std::min(a.p.right, b.p.right), rightHi = std::max(a.p.right, b.p.right);
    const double tHi = std::max(std::fabs(a.p.t), std::fabs(b.p.t));
    const double gLo = std::min(std::fabs(a.p.g), std::fabs(b.p.g));
    const double side = c_ * fHi * (1.0 / std::fabs(mua_) + tHi);
    const double scale = side * side + k_ * (1.0 / std::fabs(mui_ * gLo) + tHi);
    if (!(scale > 1e-250 && scale < 1e250)) return false;
    const double margin = 1e-9 * scale;
    lo = leftLo - rightHi - margin;
    hi = leftHi - rightLo + margin;
    return true;
  }

  // Step 2: the least |balance| (the first of equal ones) where it never
  // changes sign.
  int LeastDeviation() {
    auto later = [](const Stretch& x, const Stretch& y) { return x.floor > y.floor; };
    std::vector<Stretch>& heap = proven_;
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), later);
      const Stretch s = heap.back();
      heap.pop_back();
      if (s.floor > best_) break;  // this and every stretch left are worse than the best point
      const Node mid = Visit((s.a.k + s.b.k) / 2);
      for (const auto& [a, b] : {std::pair{s.a, mid}, std::pair{mid, s.b}}) {
        if (b.k - a.k < 2) continue;
        double lo = 0, hi = 0;
        if (Bounds(a, b, lo, hi)) {
          heap.push_back({a, b, lo > 0 ? lo : hi < 0 ? -hi : 0.0});
          std::push_heap(heap.begin(), heap.end(), later);
        } else {
          for (int k = a.k + 1; k < b.k; ++k) Visit(k);
        }
      }
      if (bad_) return 0;
    }
    return bad_ ? 0 : bestK_;
  }

  const double Bs_, mua_, L0_, mui_, Ve_, Idc_, p_;
  const double c_;  // |Bs|/µ0 in the units of left
  const double k_;  // |Idc²·(1 − q)·L0/(µ0·Ve)|
  std::vector<Stretch> proven_;  // step 1's stretches without a change of sign
  int bestK_ = 0;
  double best_ = 0;
  bool bad_ = false;
  int evaluations_ = 0;
};

}  // namespace

double BiasBalance(double x, double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  return BalanceAt(x, Bs, mua, L0, mui, Ve, Idc, p).d;
}

double FindXnullScan(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  CheckBiasInputs(mua, mui, Ve, p);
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

double FindXnull(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  CheckBiasInputs(mua, mui, Ve, p);
  XnullSearch search(Bs, mua, L0, mui, Ve, Idc, p);
  const int k = search.Run();
  if (k == 0) return FindXnullScan(Bs, mua, L0, mui, Ve, Idc, p);
  return k / 1000.0;
}

int FindXnullEvaluations(double Bs, double mua, double L0, double mui, double Ve, double Idc, double p) {
  CheckBiasInputs(mua, mui, Ve, p);
  XnullSearch search(Bs, mua, L0, mui, Ve, Idc, p);
  return search.Run() == 0 ? 9901 : search.evaluations();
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
