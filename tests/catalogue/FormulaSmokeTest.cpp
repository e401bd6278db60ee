// Every core-page formula over every displayed core and every current grade,
// with the catalogue's values as a page passes them: no NaN, no infinity, no
// exception.
#include "CatalogueDb.h"

#include "magnetics/CoreFormulas.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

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

// The working-point search of "DC-BIAS" returns the very grid point of the
// full scan, for every displayed core (Ve = Ae·le, as the page passes it)
// with every grade that has the µa(B) curve, at 25 and 100 °C, for a spread
// of chokes: from a small one whose working point sits at the start of the
// grid, through the 0.2 mH / 5 A storage choke, to one driven far into
// saturation.  The scan is slow (9901 points): two threads share the grades,
// and the sanitizer build walks every seventh core.
TEST(FormulaSmoke, DcBiasWorkingPointSearchIsTheScan)
{
    const auto cores = catalogue().numbers("SELECT Ae, le FROM Kernform WHERE Anzeige = 1");
    ASSERT_GT(cores.size(), 700u);
#ifdef GB_SANITIZED
    const std::size_t step = 7;
#else
    const std::size_t step = 1;
#endif
    struct Requirement {
        double l, idc, drop;  // mH, A, %
    };
    const Requirement requirements[] = {{0.001, 0.5, 10}, {0.2, 5, 10}, {0.2, 5, 25}, {300, 30, 5}};
    struct Case {
        std::string grade;
        double bs, mua0, mui;
    };
    std::vector<Case> cases;
    for (const auto& g : grades())
        for (const std::string tag : {"T25", "T100"}) {
            const Points muaB = curve("MUAB", "B", g.name + tag);
            if (muaB.empty() || muaB.front().first != 0)
                continue;
            cases.push_back({g.name + tag, g.bsAt(tag), muaB.front().second, g.mui});
        }
    ASSERT_GE(cases.size(), 20u);

    std::vector<std::string> mismatches[2];
    long compared[2] = {0, 0};
    long balanced[2] = {0, 0};       // the balance changes sign at the working point
    std::map<double, int> xSeen[2];  // where the working points fall on the grid
    auto work = [&](int t) {
        for (std::size_t c = std::size_t(t); c < cases.size(); c += 2)
            for (std::size_t i = 0; i < cores.size(); i += step)
                for (const auto& r : requirements) {
                    const Case& k = cases[c];
                    const double ve = *cores[i][0] * *cores[i][1];
                    const double fast = m::FindXnull(k.bs, k.mua0, r.l, k.mui, ve, r.idc, r.drop);
                    const double scan = m::FindXnullScan(k.bs, k.mua0, r.l, k.mui, ve, r.idc, r.drop);
                    ++compared[t];
                    ++xSeen[t][std::round(scan)];
                    auto negative = [&](double x) {
                        return m::BiasBalance(x, k.bs, k.mua0, r.l, k.mui, ve, r.idc, r.drop) < 0;
                    };
                    const long at = std::lround(scan * 1000);
                    if ((at > 100 && negative((at - 1) / 1000.0) != negative(scan)) ||
                        (at < 10000 && negative((at + 1) / 1000.0) != negative(scan)))
                        ++balanced[t];
                    if (fast != scan) {
                        std::ostringstream o;
                        o << k.grade << " Ve=" << ve << " L=" << r.l << " Idc=" << r.idc << " drop=" << r.drop
                          << ": search " << fast << ", scan " << scan;
                        mismatches[t].push_back(o.str());
                    }
                }
    };
    {
        std::jthread other(work, 1);
        work(0);
    }
    for (const auto& list : mismatches)
        for (const auto& text : list)
            ADD_FAILURE() << text;
    const long all = compared[0] + compared[1];
    EXPECT_GE(all, long(cores.size() / step * cases.size() * 4));
    // The cases reach both ends of the grid and the middle, with and without
    // a change of sign.
    std::map<double, int> seen = xSeen[0];
    for (const auto& [x, n] : xSeen[1])
        seen[x] += n;
    EXPECT_TRUE(seen.count(0) && seen.count(10)) << "working points between " << seen.begin()->first << " and "
                                                 << seen.rbegin()->first;
    EXPECT_GE(seen.size(), 8u);
    EXPECT_GT(balanced[0] + balanced[1], all / 10);
    EXPECT_LT(balanced[0] + balanced[1], all - all / 10);
}

} // namespace
} // namespace gb::catalogue::test
