// Enamelled round copper wires, AWG 10 … 46.
#pragma once

#include <vector>

namespace gb::catalogue {

class CsvTable;

struct WireRow {
    int awg = 0;
    double bare = 0;     // mm
    double overall = 0;  // mm, grade 1
    double turnsPerMm2 = 0;
    double fcu = 0;
};

// Packing of a practical random winding: turns per mm² = kp/do².
constexpr double wirePacking = 0.8;

// Overall diameters from the table of grade-1 maximum overall diameters
// (nominal diameter -> overall diameter), interpolated on the increase.
std::vector<WireRow> makeWires(const CsvTable& grade1);

} // namespace gb::catalogue
