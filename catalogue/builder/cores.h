// Core shapes: effective parameters from the dimensions of the standard drawings.
//
// The magnetic path of every shape is cut into segments of length l and
// cross-section A (IEC 60205).  The core constants are C1 = Σ l/A and
// C2 = Σ l/A², and the effective parameters follow as
//   Ae = C1/C2,  le = C1²/C2,  Ve = Ae·le.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb::catalogue {

class CsvTable;

struct Segment {
    double l = 0;  // mm
    double A = 0;  // mm²
};

struct CoreRow {
    std::string kerntyp;
    std::string family;          // "E", "EFD", "ETD", "ELP", "EP", "PQ", "PM", "RM", "P", "U", "R"
    double Ae = 0, le = 0, Ve = 0, Amin = 0;
    double An = 0, Ln = 0, hWickel = 0;
    double C1 = 0, C2 = 0;       // unrounded core constants, mm^-1 and mm^-3
    std::optional<double> K1, K2, CDF, Rth;
    bool rthAnzeige = false, anzeige = true, lp = false, loch = false;
    std::vector<Segment> segments;  // up to five, stored as A1..A5 / l1..l5
    double gapWindowHeight = 0;  // winding window height beside the gapped limb, mm (E types)
};

// Each reader returns the rows of one source file in file order.
// E-type sets (E, ETD, EFD, ER, EC, EQ); a file with a "plate" column holds
// planar types and gives each its E + plate row too.
std::vector<CoreRow> readECores(const CsvTable& csv, const std::string& family);
// Enclosed shapes, each with the closed forms of its family.
std::vector<CoreRow> readEpCores(const CsvTable& csv);
std::vector<CoreRow> readRmCores(const CsvTable& csv);
std::vector<CoreRow> readPqCores(const CsvTable& csv);
std::vector<CoreRow> readPmCores(const CsvTable& csv);
std::vector<CoreRow> readPotCores(const CsvTable& csv);
std::vector<CoreRow> readToroids(const CsvTable& csv);
std::vector<CoreRow> readUCores(const CsvTable& csv);

// Fringe-flux constants of a gapped E-type core: AL = K1·s^K2 (AL in nH,
// s in mm) fitted over 0.1 … 3.5 mm to the gap model with permeability mui.
void fitFringeFlux(CoreRow& core, double mui);
// Whether the fitted law stands for the model over 0.1 … 3.5 mm: a window
// taller than the largest gap, K2 in the usual range, the fit within 10 %.
bool fringeFitHolds(const CoreRow& core, double mui);

// Thermal resistance of a wound core set in free convection (K/W).
double thermalResistance(double VeMm3);

// AL of the gapped core by the fringing model (nH), s in mm.
double fringingAl(const CoreRow& core, double s, double mui);

} // namespace gb::catalogue
