#include "magnetics/CoreFormulas.h"

#include <gtest/gtest.h>

#include <random>

#include <cmath>

#include "magnetics/MagneticsError.h"

using namespace gb::magnetics;

TEST(AirGap, PlainModelRoundTrip) {
  const double s = GetS(100, 100, 250, 2000);
  EXPECT_GT(s, 0.0);
  EXPECT_NEAR(GetAl(100, 100, s, 2000), 250.0, 1e-9);
  // µe of the gapped core agrees between GetAl and GetMue.
  EXPECT_NEAR(GetAl(100, 100, s, 2000), 4e-7 * M_PI * GetMue(2000, s, 100) * 100e-6 / 0.1 * 1e9, 1e-6);
}

TEST(AirGap, PlainModelFallbacks) {
  EXPECT_EQ(GetS(100, 100, 250, 1), 0.0);  // (µi − 1)·µe = 0
  EXPECT_EQ(GetS(100, 0, 250, 2000), 0.0);  // Ae = 0
  EXPECT_EQ(GetAl(100, 100, 0.5, 0), 0.0);
  EXPECT_EQ(GetAl(0, 100, 0.5, 2000), 0.0);
  EXPECT_EQ(GetAl(100, 0, 0.5, 2000), 0.0);
  EXPECT_EQ(GetMue(2000, 0, 100), 2000.0);  // no gap
  EXPECT_EQ(GetMue(2000, 1, 0), 2000.0);
  EXPECT_EQ(GetMue(0, 1, 100), 0.0);
}

TEST(AirGap, FringeFluxModelIsItsOwnInverse) {
  for (double s : {0.1, 0.25, 1.0, 3.5}) {
    const double al = GetAlWithFringeFlux(s, 150.0, -0.7);
    EXPECT_NEAR(GetsWithFringeFlux(al, 150.0, -0.7), s, 1e-12) << s;
  }
  EXPECT_EQ(GetAlWithFringeFlux(0, 150, -0.7), 0.0);
  EXPECT_EQ(GetAlWithFringeFlux(1, 0, -0.7), 0.0);
  EXPECT_EQ(GetAlWithFringeFlux(1, 150, 0), 0.0);
  EXPECT_EQ(GetsWithFringeFlux(0, 150, -0.7), 0.0);
  EXPECT_EQ(GetsWithFringeFlux(100, 0, -0.7), 0.0);
  EXPECT_EQ(GetsWithFringeFlux(100, 150, 0), 0.0);
}

TEST(AirGap, MueFromAl) {
  // AL = 1000 nH on le = 50 mm, Ae = 40 mm²: µe = AL·le/(µ0·Ae) ≈ 994.7
  EXPECT_NEAR(GetMue2(1000, 50, 40), 1000e-9 * 0.05 / (4e-7 * M_PI * 40e-6), 1e-9);
  EXPECT_EQ(GetMue2(0, 50, 40), 0.0);
  EXPECT_EQ(GetMue2(1000, 0, 40), 0.0);
  EXPECT_EQ(GetMue2(1000, 50, 0), 0.0);
  EXPECT_DOUBLE_EQ(GetL2(250, 20), 0.1);
}

TEST(Langevin, FunctionAndGuards) {
  EXPECT_EQ(Getfx(0), 1.0);
  EXPECT_EQ(Getfx(-1), 1.0);
  EXPECT_EQ(Getfx(305), 1.0);
  EXPECT_NEAR(Getfx(1), 0.31304, 5e-6);
  EXPECT_NEAR(Getfx(304), 1.0 - 1.0 / 304, 1e-12);
  EXPECT_EQ(Getgx(41), 1.0);
  EXPECT_NEAR(Getgx(40), 0.001875, 1e-12);
  EXPECT_NEAR(Getgx(0.01), 1.0, 1e-4);  // tends to 1 for small x
  EXPECT_EQ(GetBx(0, 400), 1.0);        // the guard value, not 0 or 400
  EXPECT_EQ(GetBx(400, 400), 1.0);
  EXPECT_NEAR(GetBx(1, 400), 400 * 0.3130352855, 1e-6);
  EXPECT_EQ(Getmurevx(41, 2000), 1.0);
  EXPECT_NEAR(Getmurevx(1, 2000), 2000 * Getgx(1), 1e-9);
}

TEST(Langevin, ZeroArgumentIsReportedNotInfinite) {
  EXPECT_THROW(Getgx(0), MagneticsError);
  EXPECT_THROW(Getmurevx(0, 2000), MagneticsError);
}

TEST(Langevin, GappedPermeabilityWithMua) {
  EXPECT_EQ(GetmueAl(3000, 100, 0, 2000, 250), 2000.0);
  EXPECT_EQ(GetmueAl(3000, 100, 100, 0, 250), 0.0);
  // mua = mui: just the µe of the gap series connection, i.e. GetMue2 of the AL.
  EXPECT_NEAR(GetmueAl(2000, 100, 100, 2000, 250), GetMue2(250, 100, 100), 1e-9);
}

TEST(DcBiasOperatingPoint, WorkedExamples) {
  EXPECT_NEAR(FindXnull(390, 3000, 1, 2000, 5000, 1, 10), 2.239, 1e-9);
  EXPECT_NEAR(FindXnull(390, 3000, 10, 2000, 5000, 1, 10), 4.587, 1e-9);
}

// The balance runs over orders of magnitude: near x = 0.1 it deviates less
// (−109) than next to its change of sign near x = 9.27, which is the working
// point all the same.
TEST(DcBiasOperatingPoint, TheChangeOfSignDecides) {
  const double x = FindXnull(490, 2000, 1, 2000, 10000, 3, 70);
  EXPECT_NEAR(x, 9.266, 1e-9);
  const double before = BiasBalance(x - 0.001, 490, 2000, 1, 2000, 10000, 3, 70);
  const double after = BiasBalance(x + 0.001, 490, 2000, 1, 2000, 10000, 3, 70);
  EXPECT_TRUE((before < 0) != (after < 0));
  EXPECT_LT(std::fabs(BiasBalance(0.1, 490, 2000, 1, 2000, 10000, 3, 70)),
            std::fabs(BiasBalance(x, 490, 2000, 1, 2000, 10000, 3, 70)));
}

TEST(DcBiasOperatingPoint, ResultIsAlwaysAGridPoint) {
  // Inputs that never balance still give a point of the grid, at one of its ends here.
  const double high = FindXnull(390, 3000, 1e6, 2000, 5000, 100, 10);
  const double low = FindXnull(390, 3000, 1e-9, 2000, 5000, 1e-6, 10);
  for (double x : {high, low}) {
    EXPECT_GE(x, 0.1);
    EXPECT_LE(x, 10.0);
    EXPECT_NEAR(x * 1000, std::round(x * 1000), 1e-6);
  }
}

// The balance can dip below 0 for a single grid point (two changes of sign
// one step apart, which a search bracketing by the signs of far-apart points
// passes over), and there deviate more than at the next point: the first
// change of sign decides all the same.
TEST(DcBiasOperatingPoint, ADipOfOneGridPointIsTheWorkingPoint) {
  const double in[] = {450, 18500, 0.009, 12600, 780000, 0.006, 84};  // Bs, µa, L, µi, Ve, Idc, p
  auto balance = [&](double x) { return BiasBalance(x, in[0], in[1], in[2], in[3], in[4], in[5], in[6]); };
  EXPECT_GE(balance(2.613), 0);
  EXPECT_LT(balance(2.614), 0);
  EXPECT_GE(balance(2.615), 0);
  EXPECT_LT(std::fabs(balance(2.615)), std::fabs(balance(2.614)));
  EXPECT_EQ(FindXnullScan(in[0], in[1], in[2], in[3], in[4], in[5], in[6]), 2.614);
  EXPECT_EQ(FindXnull(in[0], in[1], in[2], in[3], in[4], in[5], in[6]), 2.614);
}

// The bounded search against the full scan far beyond catalogue values
// (negative and zero currents, negative µa, µa far from µi, drops near 0 and
// beyond 100 %, inputs that overflow the balance), where a bound that is too
// tight would show.  The inputs reach all three answers of the scan: a first
// change of sign that is not the least deviation, one that is, and none.
TEST(DcBiasOperatingPoint, SearchReturnsTheScansPoint) {
  std::mt19937_64 rng(20240611);
  auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto logUniform = [&](double a, double b) { return std::exp(uniform(std::log(a), std::log(b))); };
  int firstChangeNotLeast = 0, firstChangeLeast = 0, noChange = 0;
  for (int i = 0; i < 1500; ++i) {
    const double mui = logUniform(10, 30000);
    double mua = mui * logUniform(0.3, 3);
    if (i % 17 == 0) mua = -mua;
    double p = i % 50 == 0 ? logUniform(1e-300, 1e-200) : uniform(0.01, 99.99);
    if (i % 19 == 0) p = uniform(100.5, 300);
    double idc = logUniform(1e-4, 1e3);
    if (i % 9 == 0) idc = 0;
    if (i % 11 == 0) idc = -idc;
    const double bs = i % 13 == 0 ? -uniform(100, 500) : uniform(100, 600);
    const double L = logUniform(1e-6, 1e6), Ve = logUniform(1e-2, 1e8);
    const double search = FindXnull(bs, mua, L, mui, Ve, idc, p);
    const double scan = FindXnullScan(bs, mua, L, mui, Ve, idc, p);
    EXPECT_EQ(search, scan) << "Bs=" << bs << " mua=" << mua << " L=" << L << " mui=" << mui << " Ve=" << Ve
                            << " Idc=" << idc << " p=" << p;
    // Which of the scan's answers this was.
    bool changed = false;
    double least = 0, previous = 0;
    int leastK = 0;
    for (int k = 100; k <= 10000; ++k) {
      const double d = BiasBalance(k / 1000.0, bs, mua, L, mui, Ve, idc, p);
      changed = changed || (k > 100 && (previous < 0) != (d < 0));
      if (k == 100 || std::fabs(d) < least) least = std::fabs(d), leastK = k;
      previous = d;
    }
    if (!changed)
      ++noChange;
    else if (std::lround(scan * 1000) == leastK)
      ++firstChangeLeast;
    else
      ++firstChangeNotLeast;
  }
  EXPECT_GT(firstChangeNotLeast, 50);
  EXPECT_GT(firstChangeLeast, 50);
  EXPECT_GT(noChange, 50);
}

TEST(DcBiasOperatingPoint, DivisionByZeroInputsAreClearErrors) {
  struct Case { double mua, mui, Ve, p; const char* word; };
  const Case cases[] = {
      {3000, 2000, 5000, 0, "drop"},
      {3000, 0, 5000, 10, "initial permeability"},
      {0, 2000, 5000, 10, "amplitude permeability"},
      {3000, 2000, 0, 10, "volume"},
  };
  for (const auto& c : cases) {
    try {
      FindXnull(390, c.mua, 1, c.mui, c.Ve, 1, c.p);
      ADD_FAILURE() << "no error for " << c.word;
    } catch (const MagneticsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.word), std::string::npos) << e.what();
    }
  }
}

TEST(Winding, SkinDepth) {
  EXPECT_NEAR(GetSkin(100), 0.2123, 5e-5);
  EXPECT_EQ(GetSkin(0), 0.0);
  EXPECT_EQ(GetSkin(-5), 0.0);
}

TEST(Winding, DowellResistanceFactor) {
  EXPECT_NEAR(GetFr(0.5, 100, 1), 2.3123, 5e-5);
  EXPECT_NEAR(GetFr(0.5, 100, 3), 14.611, 5e-4);
  EXPECT_NEAR(GetFr(0.05, 1, 1), 1.00000003, 5e-9);  // thin conductor: DC value
  // Very thick conductors (Δ beyond where exp(2Δ) fits a double) stay finite:
  // F → Δ, G → 2Δ, so Fr → Δ + (m² − 1)·2Δ/3.
  const double delta = 380.0;
  const double h = delta * GetSkin(100);
  EXPECT_NEAR(GetFr(h, 100, 1), delta, 1e-6);
  EXPECT_NEAR(GetFr(h, 100, 2), delta + 3 * 2 * delta / 3, 1e-6);
  EXPECT_EQ(GetFr(401 * GetSkin(100), 100, 1), 0.0);  // beyond the model's range
  // The two evaluations meet where they hand over.
  EXPECT_NEAR(GetFr(299.999 * GetSkin(100), 100, 2), GetFr(300.001 * GetSkin(100), 100, 2), 1e-2);
}

TEST(Winding, DowellRejectsInputsWithoutAnAnswer) {
  EXPECT_THROW(GetFr(0.5, 0, 1), MagneticsError);
  EXPECT_THROW(GetFr(0.5, -1, 1), MagneticsError);
  EXPECT_THROW(GetFr(0, 100, 1), MagneticsError);
}
