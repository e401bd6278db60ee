// The core distortion factor CDF = Σ(l/A²)·(Ln/An)^1.5 in mm^-4.5 must put the
// third-harmonic distortion of ordinary signal transformers where engineers
// expect it, −40 … −100 dB.  The chain below is the harmonic-distortion
// page's, applied to catalogue data.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

#include <numbers>

namespace gb::catalogue::test {
namespace {

struct Design {
    const char* core;
    const char* grade;
    double fKHz, volts, l1mH, rSource, rLoad;
};

double k3cDb(const Design& d)
{
    const auto& db = catalogue();
    const auto core = db.numbers(std::string("SELECT Ae, le, An, Ln, CDF FROM Kernform WHERE Anzeige = 1 AND Kerntyp = '")
                                 + d.core + "'");
    EXPECT_EQ(core.size(), 1u) << d.core;
    const double ae = *core[0][0], le = *core[0][1], an = *core[0][2], ln = *core[0][3], cdf = *core[0][4];
    const double mui = gradesByName().at(d.grade).mui;
    const double etaB = *interpolate(curve("HBT", "T", d.grade), 25);

    // 1:1 transformer on the ungapped core, half the window each, fCu 0.5.
    constexpr double rho = 17.2, fCu = 0.5, pi = std::numbers::pi;
    const double al = mu0 * 1e6 * mui * ae / le;  // nH
    const double n = std::sqrt(d.l1mH * 1e6 / al);
    const double r = rho * 1e-6 * n * ln / (fCu * an / 2 / n);  // each winding: n turns in half the window
    const double v = etaB * (0.6 / (mu0 * 1e7)) * (d.volts / (2 * pi * d.fKHz)) * d.l1mH;
    const double w = std::pow((1 / r + 1 / r) * (rho / fCu), 1.5);
    const double k0 = v * w * cdf * 0.01;
    const double g = 1 / d.rLoad + 1 / d.rSource;
    return 20 * std::log10(k0 / std::sqrt(1 + std::pow(6 * pi * d.fKHz * d.l1mH * g, 2)));
}

TEST(Distortion, SignalTransformersLandInTheUsualRange)
{
    const Design designs[] = {
        {"RM 10", "KX7", 10, 1, 10, 600, 600},     {"RM 6", "KX7", 1, 1, 50, 600, 600},
        {"P 26/16", "KX7", 10, 3, 10, 600, 600},   {"P 14/8", "KX9", 3, 1, 100, 600, 600},
        {"E 25/13/7", "KX7", 20, 5, 5, 600, 600},  {"ETD 34", "KX3", 50, 10, 2, 50, 50},
        {"R 25/15/10", "KX9", 10, 1, 20, 600, 600}, {"EP 13", "KX8", 5, 0.5, 20, 600, 600},
    };
    for (const auto& d : designs) {
        const double k3c = k3cDb(d);
        EXPECT_LT(k3c, -40) << d.core << " " << d.grade;
        EXPECT_GT(k3c, -110) << d.core << " " << d.grade;
    }
}

} // namespace
} // namespace gb::catalogue::test
