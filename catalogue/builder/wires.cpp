#include "wires.h"

#include "csv.h"

#include <cmath>
#include <stdexcept>

namespace gb::catalogue {

std::vector<WireRow> makeWires(const CsvTable& grade1)
{
    std::vector<double> nominal, increase;
    for (std::size_t i = 0; i < grade1.rows(); ++i) {
        const double d = grade1.number(i, "nominal"), o = grade1.number(i, "overall_max");
        if (!(o > d && d > 0) || (!nominal.empty() && d <= nominal.back()))
            throw std::runtime_error(grade1.path() + ": diameters must rise and overall exceed nominal");
        nominal.push_back(d);
        increase.push_back(o - d);
    }
    auto increaseAt = [&](double d) {
        if (d < nominal.front() || d > nominal.back())
            throw std::runtime_error("wire diameter outside the grade-1 table");
        std::size_t i = 1;
        while (nominal[i] < d)
            ++i;
        const double t = (d - nominal[i - 1]) / (nominal[i] - nominal[i - 1]);
        return increase[i - 1] + t * (increase[i] - increase[i - 1]);
    };

    std::vector<WireRow> rows;
    for (int awg = 10; awg <= 46; ++awg) {
        WireRow w;
        w.awg = awg;
        // AWG definition: 36 gauge is 0.005 in, 0000 gauge 0.46 in, geometric
        // in between (39 steps).
        const double bare = 0.127 * std::pow(92.0, (36.0 - awg) / 39.0);
        w.bare = std::round(bare * 1e4) / 1e4;
        w.overall = std::round((w.bare + increaseAt(w.bare)) * 1e4) / 1e4;
        w.fcu = std::round(w.bare * w.bare / (w.overall * w.overall) * 1e4) / 1e4;
        const double n = wirePacking / (w.overall * w.overall);
        const double scale = std::pow(10.0, 3 - static_cast<int>(std::floor(std::log10(n))));
        w.turnsPerMm2 = std::round(n * scale) / scale;
        rows.push_back(w);
    }
    return rows;
}

} // namespace gb::catalogue
