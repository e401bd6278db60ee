// Power-loss tables: PVT is the measured-style grid, and PVD, PVEXPO and
// PV_STEINMETZ are derived from the same grade, so they must agree with it.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

namespace gb::catalogue::test {
namespace {

const std::vector<double> gridF = {25, 50, 100, 200, 300, 500, 700, 1000, 2000, 3000};
const std::vector<double> gridB = {13, 25, 50, 100, 141, 200, 300};
const std::vector<double> gridT = {25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};

std::string number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// Pv of a grade at a grid point; nullopt where the grade has no figure.
class LossGrid {
public:
    explicit LossGrid(const std::string& grade)
    {
        for (const auto& r : catalogue().numbers("SELECT F, B, T, " + quoted(grade) + " FROM PVT WHERE "
                                                 + quoted(grade) + " > 0"))
            pv_[{*r[0], *r[1], *r[2]}] = *r[3];
    }
    std::optional<double> at(double f, double b, double t) const
    {
        const auto it = pv_.find({f, b, t});
        return it == pv_.end() ? std::nullopt : std::optional<double>(it->second);
    }
    bool empty() const { return pv_.empty(); }
    const std::map<std::tuple<double, double, double>, double>& all() const { return pv_; }

    // d ln Pv / d ln f at (f, b, t) from the neighbouring grid frequencies.
    std::optional<double> slopeF(double f, double b, double t) const { return slope(gridF, f, [&](double x) { return at(x, b, t); }); }
    std::optional<double> slopeB(double f, double b, double t) const { return slope(gridB, b, [&](double x) { return at(f, x, t); }); }

private:
    template <typename Get>
    static std::optional<double> slope(const std::vector<double>& grid, double x, Get get)
    {
        const auto i = std::find(grid.begin(), grid.end(), x) - grid.begin();
        const auto lo = i > 0 ? i - 1 : i, hi = i + 1 < long(grid.size()) ? i + 1 : i;
        const auto p0 = get(grid[lo]), p1 = get(grid[hi]);
        if (lo == hi || !p0 || !p1)
            return std::nullopt;
        return std::log(*p1 / *p0) / std::log(grid[hi] / grid[lo]);
    }

    std::map<std::tuple<double, double, double>, double> pv_;
};

std::vector<Grade> lossGrades()
{
    std::vector<Grade> out;
    for (const auto& g : grades())
        if (g.pv > 0)
            out.push_back(g);
    return out;
}

TEST(PowerLoss, MaterialPvIsThePvtValueAtItsOwnPoint)
{
    const auto lossy = lossGrades();
    ASSERT_GE(lossy.size(), 7u);
    for (const auto& g : lossy) {
        SCOPED_TRACE(g.name);
        const auto pv = LossGrid(g.name).at(g.f, g.b, g.t);
        ASSERT_TRUE(pv.has_value());
        EXPECT_DOUBLE_EQ(*pv, g.pv);
    }
    for (const auto& g : grades())
        if (g.pv == 0) {
            EXPECT_TRUE(LossGrid(g.name).empty()) << g.name;
        }
}

TEST(PowerLoss, GridPointsTheWindowsQueryExist)
{
    // Only grid abscissas appear, and every grid frequency, flux density and
    // temperature is used by some grade.
    std::set<double> f, b, t;
    for (const auto& r : catalogue().numbers("SELECT DISTINCT F, B, T FROM PVT")) {
        f.insert(*r[0]);
        b.insert(*r[1]);
        t.insert(*r[2]);
    }
    EXPECT_EQ(f, std::set<double>(gridF.begin(), gridF.end()));
    EXPECT_EQ(b, std::set<double>(gridB.begin(), gridB.end()));
    EXPECT_EQ(t, std::set<double>(gridT.begin(), gridT.end()));

    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        const LossGrid pv(g.name);
        for (double temperature : gridT)  // the T curve through the reference point
            EXPECT_TRUE(pv.at(g.f, g.b, temperature)) << temperature;
        for (double freq : {25.0, 50.0, 100.0})  // every grade down to low frequency
            EXPECT_TRUE(pv.at(freq, 25, 100)) << freq;
        // The power-loss page lists the flux densities measured at 30 °C.
        EXPECT_TRUE(pv.at(g.f, g.b, 30));
    }
    // Together the power grades run from 25 kHz to 1 MHz and beyond.
    EXPECT_TRUE(LossGrid("KX6").at(1000, 50, 100));
    EXPECT_TRUE(LossGrid("KX6").at(3000, 25, 100));
}

TEST(PowerLoss, NoFigureBeyondWhatTheGradeCanCarry)
{
    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        const LossGrid pv(g.name);
        for (const auto& [key, value] : pv.all()) {
            const auto [f, b, t] = key;
            EXPECT_LT(b, 0.9 * g.bs(t)) << f << " kHz " << b << " mT " << t << " °C";
            EXPECT_LT(value, 6000);
        }
    }
}

// Temperature of the smallest Pv on the grid at the grade's reference f and B.
double minimumLossTemperature(const Grade& g)
{
    const LossGrid pv(g.name);
    double tMin = 0, pMin = INFINITY;
    for (double t : gridT)
        if (const auto p = pv.at(g.f, g.b, t); p && *p < pMin) {
            pMin = *p;
            tMin = t;
        }
    return tMin;
}

TEST(PowerLoss, RisesWithFrequencyAndFluxAndHasATemperatureMinimum)
{
    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        const LossGrid pv(g.name);
        for (const auto& [key, value] : pv.all()) {
            const auto [f, b, t] = key;
            const auto i = std::find(gridF.begin(), gridF.end(), f) - gridF.begin();
            const auto j = std::find(gridB.begin(), gridB.end(), b) - gridB.begin();
            if (i + 1 < long(gridF.size()))
                if (const auto next = pv.at(gridF[i + 1], b, t)) {
                    EXPECT_GT(*next, value);
                }
            if (j + 1 < long(gridB.size()))
                if (const auto next = pv.at(f, gridB[j + 1], t)) {
                    EXPECT_GT(*next, value);
                }
        }
        if (g.leistung) {
            EXPECT_GT(minimumLossTemperature(g), 25);
            EXPECT_LT(minimumLossTemperature(g), 150);
        }
    }
    // The non-sinusoidal page's five grades span minimum-loss temperatures 60 … 120 °C.
    const auto g = gradesByName();
    std::vector<double> minima;
    for (const char* name : {"KX2", "KX3", "KX4", "KX5", "KX6"})
        minima.push_back(minimumLossTemperature(g.at(name)));
    EXPECT_EQ(*std::min_element(minima.begin(), minima.end()), 60);
    EXPECT_EQ(*std::max_element(minima.begin(), minima.end()), 120);
}

TEST(PowerLoss, TypicalPowerGradeFigures)
{
    // Pv at 100 kHz, 200 mT, 100 °C of a general power grade.
    for (const char* name : {"KX1", "KX3"}) {
        const auto pv = LossGrid(name).at(100, 200, 100);
        ASSERT_TRUE(pv) << name;
        EXPECT_GE(*pv, 300) << name;
        EXPECT_LE(*pv, 420) << name;
    }
}

TEST(LossExponent, IsTheLocalFrequencySlopeOfPvt)
{
    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        const LossGrid pv(g.name);
        const auto rows = catalogue().numbers("SELECT B, T, " + quoted(g.name) + " FROM PVD WHERE "
                                              + quoted(g.name) + " > 0");
        ASSERT_FALSE(rows.empty());
        for (const auto& r : rows) {
            const double b = *r[0], t = *r[1], x = *r[2];
            if (const auto s = pv.slopeF(g.f, b, t)) {
                EXPECT_NEAR(x, *s, 0.06) << b << " mT " << t << " °C";
            }
            EXPECT_GT(x, 1.0);
            EXPECT_LT(x, 2.5);
        }
        // Wherever the non-sinusoidal page finds a loss figure it also finds
        // the exponent (a missing one would read as 0 and scale Pv by 1/r).
        for (double b : {25, 50, 100, 141, 200, 300})
            for (double t : {25, 40, 60, 80, 100, 120})
                for (double f : {50, 100, 200, 300, 500, 700})
                    if (pv.at(f, b, t)) {
                        EXPECT_TRUE(catalogue().scalar("SELECT " + quoted(g.name) + " FROM PVD WHERE B = "
                                                       + number(b) + " AND T = " + number(t)))
                            << b << " mT " << t << " °C";
                    }
    }
}

TEST(LossFit, PvexpoReproducesPvt)
{
    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        std::map<std::pair<double, double>, std::pair<double, double>> fit;
        for (const auto& r : catalogue().numbers("SELECT F, T, " + quoted(g.name + "X") + ", " + quoted(g.name + "C")
                                                 + " FROM PVEXPO WHERE " + quoted(g.name + "X") + " > 0"))
            fit[{*r[0], *r[1]}] = {*r[2], *r[3]};
        ASSERT_FALSE(fit.empty());
        int checked = 0;
        const LossGrid pv(g.name);
        for (const auto& [key, value] : pv.all()) {
            const auto [f, b, t] = key;
            const auto it = fit.find({f, t});
            if (it == fit.end())
                continue;  // a single flux density at this F and T: no fit
            const auto [x, c] = it->second;
            EXPECT_NEAR(std::exp(c) * std::pow(b, x), value, 0.2 * value) << f << " kHz " << b << " mT " << t;
            ++checked;
        }
        EXPECT_GT(checked, 20);
    }
}

TEST(Steinmetz, CoefficientsAreTheLocalSlopesOfPvt)
{
    for (const auto& g : lossGrades()) {
        SCOPED_TRACE(g.name);
        const LossGrid pv(g.name);
        const auto rows = catalogue().numbers("SELECT F, B, T, " + quoted(g.name + "_pvsin") + ", "
                                              + quoted(g.name + "_a") + ", " + quoted(g.name + "_b")
                                              + " FROM PV_STEINMETZ WHERE " + quoted(g.name + "_pvsin") + " > 0");
        EXPECT_EQ(rows.size(), pv.all().size());
        for (const auto& r : rows) {
            const double f = *r[0], b = *r[1], t = *r[2];
            SCOPED_TRACE(std::to_string(f) + " kHz " + std::to_string(b) + " mT " + std::to_string(t));
            ASSERT_TRUE(pv.at(f, b, t));
            EXPECT_EQ(*r[3], *pv.at(f, b, t));
            if (const auto s = pv.slopeF(f, b, t)) {
                EXPECT_NEAR(*r[4], *s, 0.1);
            }
            if (const auto s = pv.slopeB(f, b, t)) {
                EXPECT_NEAR(*r[5], *s, 0.1);
            }
        }
    }
}

} // namespace
} // namespace gb::catalogue::test
