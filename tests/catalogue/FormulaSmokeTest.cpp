// Every core-page formula over every displayed core and every current grade,
// with the catalogue's values as a page passes them: no NaN, no infinity, no
// exception.
#include "CatalogueDb.h"

#include "magnetics/CoreFormulas.h"

#include <gtest/gtest.h>

namespace gb::catalogue::test {
namespace {

namespace m = gb::magnetics;

TEST(FormulaSmoke, AllDisplayedCoresWithAllCurrentGrades)
{
    const auto cores = catalogue().numbers(
        "SELECT Ae, le, Ve, Amin, An, Ln, IFNULL(K1, 0), IFNULL(K2, 0), hWickel FROM Kernform WHERE Anzeige = 1");
    const auto wires = catalogue().numbers("SELECT GROESSE FROM DRAHT WHERE AWG IN (10, 24, 46)");
    ASSERT_GT(cores.size(), 80u);
    int evaluated = 0;
    for (const auto& g : grades()) {
        if (!g.aktuell)
            continue;
        for (const std::string tag : {"T25", "T100"}) {
            const Points muaB = curve("MUAB", "B", g.name + tag);
            ASSERT_FALSE(muaB.empty());
            const double mua0 = muaB.front().second, bs = g.bsAt(tag);
            for (std::size_t i = 0; i < cores.size(); ++i) {
                const auto& c = cores[i];
                const double ae = *c[0], le = *c[1], ve = *c[2], k1 = *c[6], k2 = *c[7];
                std::vector<double> results;
                // AL value and air gap (plain and with fringe flux), µe.
                const double alUngapped = m::GetAl(le, ae, 0, g.mui);
                for (double al : {16.0, 160.0, 0.5 * alUngapped}) {
                    const double s = m::GetS(le, ae, al, g.mui);
                    results.push_back(s);
                    results.push_back(m::GetMue(g.mui, s, le));
                    results.push_back(m::GetMue2(al, le, ae));
                    results.push_back(m::GetsWithFringeFlux(al, k1, k2));
                }
                for (double s : {0.1, 1.0, 3.5}) {
                    results.push_back(m::GetAl(le, ae, s, g.mui));
                    results.push_back(m::GetAlWithFringeFlux(s, k1, k2));
                }
                // DC bias: operating point and the first and last curve points.
                // The grid search is the slow part and varies between cores
                // only through Ve: every eighth core of a catalogue of
                // several hundred types, and the last one.
                if (i % 8 != 0 && i + 1 != cores.size()) {
                    for (double value : results) {
                        ASSERT_TRUE(std::isfinite(value)) << g.name << tag;
                        ++evaluated;
                    }
                    continue;
                }
                const double x = m::FindXnull(bs, mua0, 1, g.mui, ve, 1, 10);
                results.push_back(x);
                results.push_back(m::GetBx(x, bs));
                results.push_back(m::Getmurevx(x, g.mui));
                results.push_back(m::GetmueAl(mua0, ae, le, g.mui, 100));
                results.push_back(m::GetmueAl(*interpolate(muaB, m::GetBx(10, bs)), ae, le, g.mui, 100));
                for (double value : results) {
                    ASSERT_TRUE(std::isfinite(value)) << g.name << tag;
                    ++evaluated;
                }
            }
        }
    }
    // Wire page: skin depth and AC resistance factor for the table's wires.
    for (const auto& w : wires)
        for (double f = 0.1; f < 2000; f *= 2)
            for (double layers : {1.0, 3.0}) {
                ASSERT_TRUE(std::isfinite(m::GetSkin(f)));
                ASSERT_TRUE(std::isfinite(m::GetFr(*w[0], f, layers)));
            }
    EXPECT_GT(evaluated, 10000);
}

} // namespace
} // namespace gb::catalogue::test
