// Core shapes in the built catalogue: effective parameters, winding data and
// the variant rules the core window relies on.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <set>

namespace gb::catalogue::test {
namespace {

struct Core {
    std::string type;
    double ae, le, ve, amin, an, ln, hw;
    Cell k1, k2, cdf, rth;
    bool rthAnzeige, anzeige, lp, loch;
    Cell a[5], l[5];
};

std::vector<Core> cores()
{
    const auto& db = catalogue();
    const auto types = db.texts("SELECT Kerntyp FROM Kernform ORDER BY N");
    const auto rows = db.numbers(
        "SELECT Ae, le, Ve, Amin, An, Ln, hWickel, K1, K2, CDF, Rth, RthAnzeige, Anzeige, Lp, Loch, "
        "A1, A2, A3, A4, A5, l1, l2, l3, l4, l5 FROM Kernform ORDER BY N");
    std::vector<Core> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        Core c{types[i], r[0].value_or(0), r[1].value_or(0), r[2].value_or(0), r[3].value_or(0), r[4].value_or(0),
               r[5].value_or(0), r[6].value_or(0), r[7], r[8], r[9], r[10], r[11] == 1.0, r[12] == 1.0,
               r[13] == 1.0, r[14] == 1.0, {}, {}};
        for (int k = 0; k < 5; ++k) {
            c.a[k] = r[15 + k];
            c.l[k] = r[20 + k];
        }
        out.push_back(c);
    }
    return out;
}

bool isToroid(const std::string& type)
{
    return type.rfind("R ", 0) == 0;
}

bool isEType(const std::string& type)
{
    for (const char* p : {"E ", "EFD ", "ETD ", "ELP ", "ER ", "EC "})
        if (type.rfind(p, 0) == 0)
            return true;
    return false;
}

TEST(Cores, EffectiveParametersAreConsistent)
{
    const auto all = cores();
    ASSERT_GE(all.size(), 100u);
    for (const auto& c : all) {
        SCOPED_TRACE(c.type);
        EXPECT_GT(c.ae, 0);
        EXPECT_GT(c.le, 0);
        EXPECT_NEAR(c.ve, c.ae * c.le, 0.001 * c.ve);  // Ve = Ae·le
        EXPECT_GT(c.amin, 0);
        EXPECT_LE(c.amin, c.ae);
        // The stored path segments reproduce the core constants
        // C1 = Σ l/A = le/Ae and C2 = Σ l/A² = le/Ae².
        double c1 = 0, c2 = 0;
        for (int k = 0; k < 5; ++k)
            if (c.a[k] && c.l[k]) {
                c1 += *c.l[k] / *c.a[k];
                c2 += *c.l[k] / (*c.a[k] * *c.a[k]);
            }
        EXPECT_NEAR(c1, c.le / c.ae, 0.02 * c1);
        EXPECT_NEAR(c2, c.le / (c.ae * c.ae), 0.03 * c2);
    }
}

TEST(Cores, DisplayedCoresHaveWindingData)
{
    for (const auto& c : cores()) {
        if (!c.anzeige)
            continue;
        SCOPED_TRACE(c.type);
        EXPECT_GT(c.an, 0);
        EXPECT_GT(c.ln, 0);
        EXPECT_GT(c.hw, 0);
        // The winding window is smaller than the space around the core and a
        // turn is longer than the limb it goes round.
        EXPECT_GT(c.ln, 2 * std::sqrt(c.ae));
        ASSERT_TRUE(c.cdf.has_value());
        EXPECT_GT(*c.cdf, 0);
    }
}

TEST(Cores, EachTypeHasOneStandardVariantAndReachableVariants)
{
    std::map<std::string, std::vector<Core>> byType;
    for (const auto& c : cores())
        byType[c.type].push_back(c);
    EXPECT_GE(byType.size(), 90u);
    int lowProfile = 0, withHole = 0;
    for (const auto& [type, variants] : byType) {
        SCOPED_TRACE(type);
        int shown = 0;
        std::set<std::pair<bool, bool>> flags;
        for (const auto& v : variants) {
            // Unchecked boxes select the displayed row, so it must be the plain
            // one: the others are then reached by checking Lp and/or Loch.
            if (v.anzeige) {
                ++shown;
                EXPECT_FALSE(v.lp || v.loch);
            }
            EXPECT_TRUE(flags.insert({v.lp, v.loch}).second) << "two variants with the same Lp/Loch";
            lowProfile += v.lp;
            withHole += v.loch;
        }
        EXPECT_EQ(shown, 1);
    }
    EXPECT_GT(lowProfile, 5);
    EXPECT_GT(withHole, 5);
}

TEST(Cores, ThermalResistanceOnlyOnDisplayedRows)
{
    int usable = 0;
    for (const auto& c : cores()) {
        SCOPED_TRACE(c.type);
        if (c.rthAnzeige) {
            ++usable;
            EXPECT_TRUE(c.anzeige);  // else the Ptrans core list would show a type twice
            ASSERT_TRUE(c.rth.has_value());
            // Rth ≈ 53·Ve^-0.54 (K/W, Ve in cm³), within rounding.
            EXPECT_NEAR(*c.rth, 53 * std::pow(c.ve / 1000, -0.54), 0.06);
        }
        if (c.anzeige && !isToroid(c.type)) {
            EXPECT_TRUE(c.rthAnzeige);
        }
    }
    EXPECT_GT(usable, 50);
}

TEST(Cores, ToroidsAreNamedByTheirDimensions)
{
    int toroids = 0;
    for (const auto& c : cores()) {
        if (!isToroid(c.type))
            continue;
        ++toroids;
        SCOPED_TRACE(c.type);
        double dOut = 0, dIn = 0, h = 0;
        ASSERT_EQ(std::sscanf(c.type.c_str(), "R %lf/%lf/%lf", &dOut, &dIn, &h), 3);
        // Ring of rectangular section: le = π·ln(do/di)/(1/di − 1/do), and Ae a
        // little below the geometric section h·(do − di)/2.
        EXPECT_NEAR(c.le, std::numbers::pi * std::log(dOut / dIn) / (1 / dIn - 1 / dOut), 0.01 * c.le);
        // Ae = h·(do − di)/2 · k·ln²k/(k − 1)² with k = do/di: close to the
        // geometric section for thin rings, well below it for thick ones.
        const double k = dOut / dIn;
        EXPECT_LE(c.ae, h * (dOut - dIn) / 2 * 1.001);
        EXPECT_NEAR(c.ae, h * (dOut - dIn) / 2 * k * std::log(k) * std::log(k) / ((k - 1) * (k - 1)),
                    0.01 * c.ae + 0.005);  // Ae is rounded to 0.01 mm²
        EXPECT_NEAR(c.an, std::numbers::pi * dIn * dIn / 4, 0.01 * c.an);  // the hole is the window
    }
    EXPECT_GE(toroids, 15);
}

TEST(Cores, FringeFluxConstantsOnlyForETypesAndAboveThePlainGapModel)
{
    const auto g = gradesByName();
    const double mui = std::sqrt(g.at("KX1").mui * g.at("KX3").mui);
    int withK = 0, withoutK = 0;
    std::set<std::string> typesWithK;
    for (const auto& c : cores()) {
        SCOPED_TRACE(c.type);
        if (c.k1)
            typesWithK.insert(c.type);
        if (!isEType(c.type)) {
            EXPECT_FALSE(c.k1.has_value() && *c.k1 != 0);
            continue;
        }
        // Only where the model holds: very small windows (gaps up to 3.5 mm
        // would not fit) and the largest cores (the power law strays from the
        // model) have none.
        EXPECT_EQ(c.k1.has_value(), c.k2.has_value());
        if (!c.k1) {
            ++withoutK;
            continue;
        }
        ++withK;
        EXPECT_GT(*c.k2, -1.2);
        EXPECT_LT(*c.k2, -0.5);
        // Fringing adds inductance: AL(s) lies above the plain model
        // µ0·Ae/(s + le/µi) over the valid gap range, but not absurdly so.
        for (double s : {0.1, 0.3, 1.0, 2.0, 3.5}) {
            const double plain = mu0 * 1e6 * c.ae / (s + c.le / mui);
            const double fringe = *c.k1 * std::pow(s, *c.k2);
            EXPECT_GT(fringe, 0.95 * plain) << "s = " << s;
            EXPECT_LT(fringe, 3.0 * plain) << "s = " << s;
        }
    }
    EXPECT_GT(withK, 2 * withoutK);
    for (const char* type : {"E 13/7/4", "E 25/13/7", "E 65/32/27", "ETD 29", "ETD 59", "EFD 10/5/3", "EFD 30/15/9",
                             "ELP 22/6/16", "ER 28", "EC 35"})
        EXPECT_TRUE(typesWithK.count(type)) << type;
}

// Well-known figures of a few standard shapes, with the spread of published
// effective parameters (a few per cent) plus our model's simplifications.
TEST(Cores, StandardShapesLookFamiliar)
{
    struct Known {
        const char* type;
        bool hole;
        double ae, le;
    };
    const Known known[] = {
        {"E 25/13/7", false, 52.5, 57.5},   {"ETD 34", false, 97.1, 78.6},     {"ETD 49", false, 211, 114},
        {"EFD 20/10/7", false, 31, 47},     {"RM 10", false, 98, 44.6},        {"P 26/16", true, 94, 37.6},
        {"PQ 26/20", false, 119, 45.0},     {"R 25/15/10", false, 48.9, 60.2}, {"ELP 22/6/16", false, 78.5, 32.5},
        {"EP 20", false, 78.7, 40.0},       {"PM 62/49", false, 570, 109},
    };
    // Not here: PQ 32/20, printed as Ae 170 mm², le 55.5 mm, although its
    // sections (post 142 mm², outer limbs 168 mm²) and path (49 mm) give
    // 156 mm² and 48.8 mm by the standard calculation on the standard's
    // dimensions; the catalogue follows the calculation.
    const auto all = cores();
    for (const auto& k : known) {
        SCOPED_TRACE(k.type);
        const Core* found = nullptr;
        for (const auto& c : all)
            if (c.type == k.type && c.loch == k.hole && !c.lp)
                found = &c;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->ae, k.ae, 0.12 * k.ae);
        EXPECT_NEAR(found->le, k.le, 0.12 * k.le);
    }
}

} // namespace
} // namespace gb::catalogue::test

namespace gb::catalogue::test {
namespace {

// Effective parameters against figures printed in ferrite data sheets for the
// standard shapes (pairs; E + plate for the low-profile planar rows): within
// 3 %, the spread between makers' own figures.
TEST(Cores, DataSheetFiguresWithinThreePercent)
{
    struct Known {
        const char* type;
        bool hole, lp;
        double ae, le;
        double tolerance = 0.03;
    };
    const Known known[] = {
        {"E 25/13/7", false, false, 52.5, 57.5},    {"E 42/21/15", false, false, 178, 97},
        {"E 65/32/27", false, false, 535, 147},     {"ETD 34", false, false, 97.1, 78.6},
        {"ETD 49", false, false, 211, 114},         {"ETD 59", false, false, 368, 139},
        {"EFD 20/10/7", false, false, 31, 47},      {"ELP 22/6/16", false, false, 78.5, 32.5},
        {"ELP 22/6/16", false, true, 78.5, 26.1},   {"ELP 64/10/50", false, false, 519, 79.9},
        {"ELP 64/10/50", false, true, 519, 69.7},   {"P 26/16", true, false, 93.9, 37.5},
        {"P 36/22", true, false, 202, 53.2},        {"R 25/15/10", false, false, 48.9, 60.2},
        // P 42/29 is made only with a centre hole: its plain row is that shape.
        {"P 42/29", false, false, 265, 68.6},
        // The standard's mid-tolerance dimensions of P 18/11 lie above the
        // nominal ones of the data sheet (window 7.4 against 7.2 mm).
        {"P 18/11", true, false, 43.3, 25.8, 0.05},
        {"EP 7", false, false, 10.7, 15.7},         {"EP 10", false, false, 11.3, 19.2},
        {"EP 13", false, false, 19.5, 24.2},        {"EP 17", false, false, 33.7, 28.5},
        {"EP 20", false, false, 78.7, 40.0},        {"RM 8", false, false, 64, 38.4},
        {"RM 10", false, false, 98, 44.6},          {"RM 12", false, false, 146, 56.6},
        {"PQ 20/16", false, false, 62.6, 37.6},     {"PQ 26/25", false, false, 120, 54.3},
        {"PQ 50/50", false, false, 328, 113},       {"EC 35", false, false, 84.3, 77.4},
        {"EC 41", false, false, 121, 89.3},         {"EC 52", false, false, 180, 105},
        {"EC 70", false, false, 279, 144},          {"U 93/76/16", false, false, 448, 354},
        {"ER 9.5/2.5/5", false, false, 8.47, 14.2}, {"ER 11/2.5/6", false, false, 11.9, 14.7},
        {"ER 14.5/3/7", false, false, 17.6, 19.0},
    };
    const auto all = cores();
    for (const auto& k : known) {
        SCOPED_TRACE(std::string(k.type) + (k.hole ? " with hole" : "") + (k.lp ? " low profile" : ""));
        const Core* found = nullptr;
        for (const auto& c : all)
            if (c.type == k.type && c.loch == k.hole && c.lp == k.lp)
                found = &c;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->ae, k.ae, k.tolerance * k.ae);
        EXPECT_NEAR(found->le, k.le, k.tolerance * k.le);
    }
}

// The catalogue an engineer looks through: the standard families, at least
// 300 displayed types.
TEST(Cores, StandardFamiliesAndCount)
{
    std::map<std::string, int> perFamily;
    int displayed = 0;
    for (const auto& c : cores()) {
        if (!c.anzeige)
            continue;
        ++displayed;
        ++perFamily[c.type.substr(0, c.type.find(' '))];
    }
    EXPECT_GE(displayed, 300);
    for (const char* family : {"E", "ETD", "EFD", "EP", "EQ", "ER", "EC", "PQ", "PM", "RM", "P", "U", "ELP", "R"})
        EXPECT_GT(perFamily[family], 0) << family;
}

} // namespace
} // namespace gb::catalogue::test
