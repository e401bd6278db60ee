// Ferrite grades and their permeability curves: every table must follow from
// the same grade, so the cross-table relations are checked here.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

namespace gb::catalogue::test {
namespace {

TEST(Grades, TheGradesTheWindowsNameExistWithTheirRoles)
{
    const auto g = gradesByName();
    for (const char* name : {"KX1", "KX2", "KX3", "KX4", "KX5", "KX6", "KX7"}) {
        ASSERT_TRUE(g.count(name)) << name;
        EXPECT_TRUE(g.at(name).aktuell) << name;
        EXPECT_GT(g.at(name).pv, 0) << name;  // all seven appear on the loss page
    }
    for (const char* name : {"KX1", "KX2", "KX3", "KX4", "KX5", "KX6"}) {
        EXPECT_TRUE(g.at(name).leistung) << name;
        EXPECT_GT(g.at(name).dT, 0) << name;  // offered on the transferable-power page
    }
    EXPECT_FALSE(g.at("KX7").leistung);
    EXPECT_EQ(g.at("KX7").dT, 0);
    // One set of fringe-flux constants serves KX1 and KX3: their µi must agree.
    EXPECT_NEAR(g.at("KX1").mui, g.at("KX3").mui, 0.15 * g.at("KX3").mui);

    int highPermeability = 0, retired = 0;
    for (const auto& [name, grade] : g) {
        highPermeability += grade.aktuell && grade.mui >= 5000 && grade.mui <= 15000;
        retired += !grade.aktuell;
    }
    EXPECT_GE(highPermeability, 3);
    EXPECT_GE(retired, 1);
}

TEST(Grades, DataSheetValuesArePhysical)
{
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name);
        EXPECT_GT(g.bs25, g.bs100);
        EXPECT_GT(g.hc25, g.hc100);
        EXPECT_GT(g.tc, 100);
        EXPECT_LT(g.fmin, g.fmax);
        EXPECT_GT(g.hb, 0);
        EXPECT_GT(g.tandmuei, 0);
        EXPECT_GT(g.dichte, 4500);
        EXPECT_LT(g.dichte, 5200);
        EXPECT_TRUE(g.mua);
        if (g.leistung) {
            // A typical MnZn power grade.
            EXPECT_GE(g.mui, 800);
            EXPECT_LE(g.mui, 3000);
            EXPECT_NEAR(g.bs25, 495, 35);
            EXPECT_NEAR(g.bs100, 395, 35);
            EXPECT_GE(g.tc, 200);
        }
    }
}

TEST(InitialPermeability, CoversMinus40ToBeyondCurieAndStartsAtMui)
{
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name);
        const Points p = curve("MUIT", "T", g.name);
        ASSERT_GE(p.size(), 20u);
        EXPECT_LE(p.front().first, -40);
        EXPECT_GE(p.back().first, g.tc + 10);
        EXPECT_EQ(*interpolate(p, 25), g.mui);
        double peak = 0;
        for (const auto& [t, mu] : p)
            if (t < g.tc)
                peak = std::max(peak, mu);
        EXPECT_GT(peak, g.mui);                           // a maximum above µi(25 °C) below Tc
        EXPECT_LT(*interpolate(p, g.tc + 5), 0.01 * peak);  // collapse at the Curie point
        EXPECT_GT(*interpolate(p, g.tc - 20), 0.3 * g.mui);
        // Rows keep the order of their key N (the windows order by N).
        const Points byKey = curve("MUIT", "N", g.name);
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(byKey[i].second, p[i].second);
    }
}

// µa(B) and µa(H) at 25 °C and 100 °C.
class AmplitudePermeability : public ::testing::TestWithParam<std::string> {};

TEST_P(AmplitudePermeability, StartsAtMuiAndReachesNearSaturation)
{
    const std::string tag = GetParam();
    const double t = tag == "T25" ? 25 : 100;
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name + tag);
        const double muiT = *interpolate(curve("MUIT", "T", g.name), t);
        const Points byB = curve("MUAB", "B", g.name + tag);
        const Points byH = curve("MUAH", "H", g.name + tag);
        ASSERT_FALSE(byB.empty());
        ASSERT_FALSE(byH.empty());
        EXPECT_EQ(byB.front().first, 0);  // the DC-bias page reads µa at B = 0
        EXPECT_NEAR(byB.front().second, muiT, 0.001 * muiT);
        EXPECT_EQ(byH.front().first, 0);
        EXPECT_NEAR(byH.front().second, muiT, 0.001 * muiT);
        // The DC-bias curve runs up to Bs·L(10) = 0.9·Bs.
        EXPECT_GE(byB.back().first, 0.9 * g.bsAt(tag));
        EXPECT_LE(byB.back().first, g.bsAt(tag));
        // The last field row is the loop tip, where B = Bs.
        const auto [hTip, muTip] = byH.back();
        EXPECT_NEAR(1000 * mu0 * muTip * hTip, g.bsAt(tag), 0.01 * g.bsAt(tag));
    }
}

TEST_P(AmplitudePermeability, FluxAndFieldTablesAgreeThroughBEqualsMu0MuaH)
{
    const std::string tag = GetParam();
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name + tag);
        const Points byB = curve("MUAB", "B", g.name + tag);
        int compared = 0;
        for (const auto& [h, mua] : curve("MUAH", "H", g.name + tag)) {
            const double b = 1000 * mu0 * mua * h;  // mT
            if (h == 0 || b > 0.9 * g.bsAt(tag))
                continue;
            const auto fromB = interpolate(byB, b);
            ASSERT_TRUE(fromB.has_value()) << "B = " << b;
            EXPECT_NEAR(*fromB, mua, 0.03 * mua) << "H = " << h << " A/m, B = " << b << " mT";
            ++compared;
        }
        EXPECT_GT(compared, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Temperatures, AmplitudePermeability, ::testing::Values("T25", "T100"));

TEST(HysteresisLoop, ClosedThroughCoerciveAndRemanentPointsBelowSaturation)
{
    for (const auto& g : grades())
        for (const std::string tag : {"T25", "T100"}) {
            SCOPED_TRACE(g.name + tag);
            const std::string h = "H" + g.name + tag, b = "B" + g.name + tag;
            const auto rows = catalogue().numbers("SELECT " + quoted(h) + ", " + quoted(b) + " FROM HYSTERESE WHERE "
                                                  + quoted(h) + " <> 0 ORDER BY N");
            ASSERT_GT(rows.size(), 40u);
            const double bs = g.bsAt(tag), hc = g.hcAt(tag);
            double bMax = 0;
            bool throughMinusHc = false, throughPlusHc = false;
            std::vector<double> bAtZero;  // B where the loop crosses H = 0
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const double hi = *rows[i][0], bi = *rows[i][1];
                bMax = std::max(bMax, std::fabs(bi));
                throughMinusHc |= hi == -hc && bi == 0;
                throughPlusHc |= hi == hc && bi == 0;
                if (i > 0) {
                    const double h0 = *rows[i - 1][0], b0 = *rows[i - 1][1];
                    if ((h0 < 0) != (hi < 0))
                        bAtZero.push_back(b0 + (bi - b0) * (0 - h0) / (hi - h0));
                }
            }
            EXPECT_LE(bMax, bs);
            EXPECT_NEAR(bMax, bs, 0.005 * bs);  // the tip saturates at Bs
            EXPECT_TRUE(throughMinusHc);
            EXPECT_TRUE(throughPlusHc);
            ASSERT_EQ(bAtZero.size(), 2u);  // one descending and one ascending crossing
            EXPECT_GT(bAtZero[0], 0.05 * bs);  // +Br
            EXPECT_LT(bAtZero[0], 0.6 * bs);
            EXPECT_NEAR(bAtZero[1], -bAtZero[0], 0.01 * bAtZero[0]);  // −Br
            EXPECT_EQ(*rows.front()[0], *rows.back()[0]);  // closed
            EXPECT_EQ(*rows.front()[1], *rows.back()[1]);
        }
}

TEST(HysteresisConstant, FollowsTheGradeOverTemperature)
{
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name);
        const Points p = curve("HBT", "T", g.name);
        ASSERT_FALSE(p.empty());
        EXPECT_LE(p.front().first, -40);
        EXPECT_GE(p.back().first, std::min(100.0, g.tc - 20));  // the distortion page's temperatures
        EXPECT_NEAR(*interpolate(p, 25), g.hb, 0.005 * g.hb);
        // Rayleigh: ηB ∝ 1/µi(T) for these grades; it is smallest where µi peaks.
        const Points mu = curve("MUIT", "T", g.name);
        for (const auto& [t, eta] : p)
            EXPECT_NEAR(eta * *interpolate(mu, t), g.hb * g.mui, 0.005 * g.hb * g.mui) << t;
    }
}

TEST(ComplexPermeability, StartsAtMuiAndRollsOffAboveTheGradesRange)
{
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name);
        const Points real = curve("MU_MU__F", "F", "mu_" + g.name);
        const Points imag = curve("MU_MU__F", "F", "mu__" + g.name);
        ASSERT_EQ(real.size(), imag.size());
        EXPECT_EQ(real.front().first, 1);
        EXPECT_EQ(real.back().first, 100000);
        EXPECT_NEAR(real.front().second, g.mui, 0.01 * g.mui);
        for (std::size_t i = 0; i < real.size(); ++i) {
            EXPECT_GT(real[i].second, 0);
            EXPECT_GT(imag[i].second, 0);
            if (i > 0) {
                EXPECT_LE(real[i].second, real[i - 1].second);
            }
        }
        // Usable up to fmax, rolled off well above it.
        EXPECT_GT(*interpolate(real, g.fmax), 0.8 * g.mui);
        EXPECT_LT(real.back().second, 0.1 * g.mui);
        // tanδ/µi at fmax as stated on the data sheet (1e-6).
        auto tanDelta = [&](double f) {
            return *interpolate(imag, f) / *interpolate(real, f) / g.mui * 1e6;
        };
        EXPECT_NEAR(tanDelta(g.fmax), g.tandmuei, 0.08 * g.tandmuei);
    }
}

// Snoek's limit of a spinel ferrite: the permeability cannot stay up beyond
// the gyromagnetic resonance of its magnetisation, (µi − 1)·f ≤ (2/3)·γ·Bs with
// γ/2π = 28.0 GHz/T.  The loss peak of µ'' (where µ' has fallen to about half)
// must lie below it, and not far below: a grade's µ' falls about where the
// limit says.
TEST(ComplexPermeability, LossPeakObeysSnoeksLimit)
{
    constexpr double gammaGHzPerT = 28.0;
    for (const auto& g : grades()) {
        SCOPED_TRACE(g.name);
        const Points imag = curve("MU_MU__F", "F", "mu__" + g.name);
        ASSERT_FALSE(imag.empty());
        auto peak = imag.front();
        for (const auto& p : imag)
            if (p.second > peak.second)
                peak = p;
        const double productGHz = (g.mui - 1) * peak.first * 1e-6;  // F in kHz
        const double limitGHz = 2.0 / 3.0 * gammaGHzPerT * g.bs25 * 1e-3;
        EXPECT_LE(productGHz, limitGHz) << "µ'' peak at " << peak.first << " kHz";
        EXPECT_GE(productGHz, 0.3 * limitGHz) << "µ'' peak at " << peak.first << " kHz";
    }
}

} // namespace
} // namespace gb::catalogue::test
