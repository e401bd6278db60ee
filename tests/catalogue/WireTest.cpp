// Wire table: AWG sizes with grade-1 enamel.
#include "CatalogueDb.h"

#include <gtest/gtest.h>

namespace gb::catalogue::test {
namespace {

TEST(Wires, Awg10To46WithTheirBareDiameters)
{
    const auto rows = catalogue().numbers("SELECT AWG, GROESSE, N_PRO_MM2, FCU FROM DRAHT ORDER BY AWG");
    ASSERT_EQ(rows.size(), 37u);
    EXPECT_EQ(*rows.front()[0], 10);
    EXPECT_EQ(*rows.back()[0], 46);
    // Reference diameters of the gauge definition.
    const std::map<double, double> known = {{10, 2.588}, {20, 0.812}, {24, 0.511}, {30, 0.255}, {40, 0.0799},
                                            {46, 0.0399}};
    for (const auto& r : rows)
        if (known.count(*r[0])) {
            EXPECT_NEAR(*r[1], known.at(*r[0]), 0.003 * known.at(*r[0])) << "AWG " << *r[0];
        }
}

TEST(Wires, EnamelAndPackingArePlausibleAndMonotonic)
{
    const auto rows = catalogue().numbers("SELECT AWG, GROESSE, N_PRO_MM2, FCU FROM DRAHT ORDER BY AWG");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double awg = *rows[i][0], bare = *rows[i][1], perMm2 = *rows[i][2], fcu = *rows[i][3];
        SCOPED_TRACE("AWG " + std::to_string(int(awg)));
        ASSERT_GT(fcu, 0);
        ASSERT_LT(fcu, 1);
        const double overall = bare / std::sqrt(fcu);  // as the wire page reads it
        const double enamel = overall - bare;
        EXPECT_GT(enamel, 0.004);  // grade 1 adds a few µm on fine wire …
        EXPECT_LT(enamel, 0.1);    // … and under 0.1 mm on 10 AWG
        // A practical random winding: 0.7 … 0.9 turns per overall diameter squared.
        EXPECT_GT(perMm2 * overall * overall, 0.7);
        EXPECT_LT(perMm2 * overall * overall, 0.9);
        if (i > 0) {
            EXPECT_LT(bare, *rows[i - 1][1]);
            EXPECT_LE(fcu, *rows[i - 1][3] + 0.01);  // enamel is relatively thicker on finer wire
            EXPECT_GT(perMm2, *rows[i - 1][2]);
        }
    }
}

} // namespace
} // namespace gb::catalogue::test
