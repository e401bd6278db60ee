#include "build.h"

#include "constants.h"
#include "cores.h"
#include "csv.h"
#include "rounding.h"
#include "database.h"
#include "materials.h"
#include "wires.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace gb::catalogue {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Value flagValue(bool b)
{
    return Value(static_cast<long long>(b ? 1 : 0));
}

// Abscissas of the curve tables.
std::vector<double> temperatureGrid()  // MUIT, HBT: −40 … 250 °C
{
    std::vector<double> t;
    for (int i = -40; i <= 250; i += 5)
        t.push_back(i);
    return t;
}

std::vector<double> fluxGrid()  // MUAB, mT
{
    std::vector<double> b = {0, 1, 2, 3, 5, 7, 10, 15, 20, 25, 30};
    for (int i = 40; i <= 550; i += 10)
        b.push_back(i);
    return b;
}

std::vector<double> fieldGrid()  // MUAH, A/m: fine at low field for the high-permeability grades
{
    return {0,   0.5, 1,   1.5, 2,   2.5, 3,   4,   5,   6,   7,   8,   10,  12,  15,  20,  25,  30,  35,  40,  50,
            60,  70,  80,  90,  100, 120, 140, 160, 180, 200, 250, 300, 350, 400, 500, 600, 700, 800, 1000, 1200};
}

std::vector<double> frequencyGridR10()  // MU_MU__F: 1 kHz … 100 MHz, R10 series
{
    const double mantissa[] = {1, 1.25, 1.6, 2, 2.5, 3.15, 4, 5, 6.3, 8};
    std::vector<double> f;
    for (double decade = 1; decade < 1e5; decade *= 10)
        for (double m : mantissa)
            f.push_back(m * decade);
    f.push_back(1e5);
    return f;
}

// Loss tables: the frequencies, flux densities and temperatures the windows ask for.
const std::vector<double> lossF = {25, 50, 100, 200, 300, 500, 700, 1000, 2000, 3000};
const std::vector<double> lossB = {13, 25, 50, 100, 141, 200, 300};
const std::vector<double> lossT = {25, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};

constexpr double loopTemperatures[] = {25, 100};

std::string tag(double t)
{
    return t < 50 ? "T25" : "T100";
}

double pvTable(const GradeModel& m, double f, double b, double t)
{
    return significant(m.pv(f, b, t), 4);
}

// The frequency exponent stored in PVD: α at the reference frequency, or,
// where the grade has no loss figure there at this B and T, at the tabulated
// frequency nearest to it.
std::optional<double> lossExponent(const GradeModel& m, double b, double t)
{
    const double f0 = *m.grade().fRef;
    std::optional<double> best;
    double bestDistance = INFINITY;
    for (double f : lossF) {
        if (!m.lossTabulated(f, b, t))
            continue;
        const double d = std::fabs(std::log(f / f0));
        if (d < bestDistance) {
            bestDistance = d;
            best = f;
        }
    }
    if (!best)
        return std::nullopt;
    return roundTo(m.alpha(*best, b, t), 0.001);
}

void writeCores(Database& db, const std::vector<CoreRow>& cores)
{
    std::vector<std::string> columns = {"N",   "Kerntyp",    "Ae",      "le", "Ve",   "Amin", "An", "Ln", "K1",
                                        "K2",  "CDF",        "hWickel", "Rth", "RthAnzeige", "Anzeige", "Lp",
                                        "Loch", "CORE_SOURCE_ID"};
    for (int i = 1; i <= 5; ++i) {
        columns.push_back("A" + std::to_string(i));
        columns.push_back("l" + std::to_string(i));
    }
    std::vector<std::vector<Value>> rows;
    long long n = 0;
    for (const auto& c : cores) {
        std::vector<Value> r = {Value(static_cast<double>(++n)), c.kerntyp, c.Ae, c.le, c.Ve, c.Amin, c.An, c.Ln,
                                optional(c.K1), optional(c.K2), optional(c.CDF), c.hWickel, optional(c.Rth),
                                flagValue(c.rthAnzeige), flagValue(c.anzeige), flagValue(c.lp), flagValue(c.loch), Value(1LL)};
        for (std::size_t i = 0; i < 5; ++i) {
            if (i < c.segments.size()) {
                r.emplace_back(significant(c.segments[i].A, 4));
                r.emplace_back(significant(c.segments[i].l, 4));
            } else {
                r.emplace_back();
                r.emplace_back();
            }
        }
        rows.push_back(std::move(r));
    }
    db.insert("Kernform", columns, rows);
}

std::vector<CoreRow> readAllCores(const std::string& dir, double fringeMui)
{
    struct Source {
        const char* file;
        const char* family;
        enum { E, EP, RM, PQ, PM, Pot, Toroid, U } kind;
        bool fringe;
    };
    const Source sources[] = {
        {"e.csv", "E", Source::E, true},       {"efd.csv", "EFD", Source::E, true},
        {"etd.csv", "ETD", Source::E, true},   {"planar.csv", "ELP", Source::E, true},
        {"er.csv", "ER", Source::E, true},     {"ec.csv", "EC", Source::E, true},
        {"eq.csv", "EQ", Source::E, false},    {"u.csv", "U", Source::U, false},
        {"ep.csv", "EP", Source::EP, false},   {"pq.csv", "PQ", Source::PQ, false},
        {"pm.csv", "PM", Source::PM, false},   {"rm.csv", "RM", Source::RM, false},
        {"pot.csv", "P", Source::Pot, false},  {"toroid.csv", "R", Source::Toroid, false},
    };
    std::vector<CoreRow> all;
    for (const auto& s : sources) {
        const CsvTable csv = CsvTable::read(dir + "/cores/" + s.file);
        std::vector<CoreRow> rows;
        switch (s.kind) {
        case Source::E: rows = readECores(csv, s.family); break;
        case Source::EP: rows = readEpCores(csv); break;
        case Source::RM: rows = readRmCores(csv); break;
        case Source::PQ: rows = readPqCores(csv); break;
        case Source::PM: rows = readPmCores(csv); break;
        case Source::Pot: rows = readPotCores(csv); break;
        case Source::Toroid: rows = readToroids(csv); break;
        case Source::U: rows = readUCores(csv); break;
        }
        for (auto& c : rows) {
            if (s.fringe) {
                fitFringeFlux(c, fringeMui);
                if (!fringeFitHolds(c, fringeMui))
                    c.K1.reset(), c.K2.reset();
            }
            if (c.family != "R") {
                c.Rth = roundTo(thermalResistance(c.Ve), 0.1);
                c.rthAnzeige = c.anzeige;
            }
            all.push_back(std::move(c));
        }
    }
    // Variants share a type name; exactly one of them is the displayed one.
    std::map<std::string, int> displayed;
    for (const auto& c : all)
        displayed[c.kerntyp] += c.anzeige ? 1 : 0;
    for (const auto& [name, count] : displayed)
        if (count != 1)
            throw std::runtime_error("core type " + name + " needs exactly one standard variant");
    return all;
}

void writeWires(Database& db, const std::vector<WireRow>& wires)
{
    std::vector<std::vector<Value>> rows;
    for (const auto& w : wires)
        rows.push_back({Value(static_cast<double>(w.awg)), w.bare, w.turnsPerMm2, w.fcu});
    db.insert("DRAHT", {"AWG", "GROESSE", "N_PRO_MM2", "FCU"}, rows);
}

void writeMaterials(Database& db, const std::vector<GradeModel>& models)
{
    const std::vector<std::string> columns = {"N",        "Name", "Aktuell", "mui", "Bs25",    "Bs100", "Hc25",
                                              "Hc100",    "Tc",   "fmin",    "fmax", "ftyp",   "tandmuei", "hb",
                                              "af",       "Dichte", "dcresist", "Pv", "f",     "B",     "T",
                                              "dT",       "Leistung", "mua"};
    std::vector<std::vector<Value>> rows;
    for (const auto& m : models) {
        const Grade& g = m.grade();
        const bool loss = m.hasLoss();
        rows.push_back({Value(static_cast<double>(g.n)), g.name, flagValue(g.aktuell), g.mui, g.bs25, g.bs100, g.hc25,
                        g.hc100, g.tc, g.fmin, g.fmax, loss ? *g.fRef : std::sqrt(g.fmin * g.fmax),
                        roundTo(m.tanDeltaOverMui(g.fmax), 0.1), significant(m.etaB(25), 3),
                        roundTo(m.alphaF(), 0.01), g.dichte, g.dcresist,
                        loss ? pvTable(m, *g.fRef, *g.bRef, *g.tRef) : 0.0, loss ? *g.fRef : 0.0,
                        loss ? *g.bRef : 0.0, loss ? *g.tRef : 0.0, g.dT, flagValue(g.leistung), flagValue(true)});
    }
    db.insert("Material", columns, rows);
}

// One curve table: abscissa rows, and per grade the value columns.
struct CurveTable {
    std::string name;
    std::vector<std::string> abscissas;
    std::vector<std::vector<double>> keys;  // abscissa values per row
    std::vector<std::string> valueColumns;
    std::vector<std::vector<std::optional<double>>> values;  // [row][column]

    void write(Database& db) const
    {
        for (const auto& c : valueColumns)
            db.addFloatColumn(name, c);
        std::vector<std::string> columns = abscissas;
        columns.insert(columns.end(), valueColumns.begin(), valueColumns.end());
        std::vector<std::vector<Value>> rows;
        for (std::size_t r = 0; r < keys.size(); ++r) {
            std::vector<Value> row;
            for (double k : keys[r])
                row.emplace_back(k);
            for (const auto& v : values[r])
                row.push_back(optional(v));
            rows.push_back(std::move(row));
        }
        db.insert(name, columns, rows);
    }
};

// Fills a table whose rows are given up front; each value column is a
// function of the row's abscissas.
using Cell = std::function<std::optional<double>(const std::vector<double>&)>;

CurveTable sample(const std::string& name, const std::vector<std::string>& abscissas,
                  const std::vector<std::vector<double>>& keys,
                  const std::vector<std::pair<std::string, Cell>>& columns, bool dropEmptyRows = false)
{
    CurveTable t{name, abscissas, {}, {}, {}};
    for (const auto& c : columns)
        t.valueColumns.push_back(c.first);
    for (const auto& k : keys) {
        std::vector<std::optional<double>> row;
        bool any = false;
        for (const auto& c : columns) {
            row.push_back(c.second(k));
            any = any || row.back().has_value();
        }
        if (dropEmptyRows && !any)
            continue;
        t.keys.push_back(k);
        t.values.push_back(std::move(row));
    }
    return t;
}

void writeCurves(Database& db, const std::vector<GradeModel>& models)
{
    const auto temperatures = temperatureGrid();

    {   // MUIT: N (row number), T
        std::vector<std::vector<double>> keys;
        for (std::size_t i = 0; i < temperatures.size(); ++i)
            keys.push_back({static_cast<double>(i + 1), temperatures[i]});
        std::vector<std::pair<std::string, Cell>> cols;
        for (const auto& m : models)
            cols.emplace_back(m.grade().name, [&m](const std::vector<double>& k) -> std::optional<double> {
                return roundTo(m.muiT(k[1]), 0.1);
            });
        sample("MUIT", {"N", "T"}, keys, cols).write(db);
    }
    {   // HBT: ηB(T) where the Rayleigh region is meaningful, below the Curie collapse
        std::vector<std::vector<double>> keys;
        for (double t : temperatures)
            keys.push_back({t});
        std::vector<std::pair<std::string, Cell>> cols;
        for (const auto& m : models)
            cols.emplace_back(m.grade().name, [&m](const std::vector<double>& k) -> std::optional<double> {
                if (k[0] > m.grade().tc - 15)
                    return std::nullopt;
                return significant(m.etaB(k[0]), 4);
            });
        sample("HBT", {"T"}, keys, cols).write(db);
    }
    {   // MUAB and MUAH at 25 °C and 100 °C
        std::vector<std::vector<double>> bKeys, hKeys;
        for (double b : fluxGrid())
            bKeys.push_back({b});
        for (double h : fieldGrid())
            hKeys.push_back({h});
        std::vector<std::pair<std::string, Cell>> bCols, hCols;
        for (const auto& m : models)
            for (double t : loopTemperatures) {
                bCols.emplace_back(m.grade().name + tag(t),
                                   [&m, t](const std::vector<double>& k) -> std::optional<double> {
                                       const double b = k[0];
                                       if (b > m.bs(t))
                                           return std::nullopt;
                                       if (b == 0)
                                           return roundTo(m.muiT(t), 0.1);
                                       return roundTo(b / (mu0mT * m.normalH(b, t)), 0.1);
                                   });
                hCols.emplace_back(m.grade().name + tag(t),
                                   [&m, t](const std::vector<double>& k) -> std::optional<double> {
                                       if (k[0] > m.grade().hMax)
                                           return std::nullopt;
                                       return roundTo(m.amplitudePermeabilityAtH(k[0], t), 0.1);
                                   });
            }
        sample("MUAB", {"B"}, bKeys, bCols).write(db);
        sample("MUAH", {"H"}, hKeys, hCols).write(db);
    }
    {   // HYSTERESE: major loops, descending branch from +Hmax then ascending back
        CurveTable t{"HYSTERESE", {"N"}, {}, {}, {}};
        std::vector<std::vector<std::optional<double>>> columns;
        std::size_t length = 0;
        for (const auto& m : models)
            for (double temp : loopTemperatures) {
                const Grade& g = m.grade();
                const double hc = m.hc(temp);
                std::set<double> magnitudes = {hc, g.hMax};
                constexpr int steps = 40;
                for (int i = 0; i < steps; ++i)
                    magnitudes.insert(significant(hc / 10 * std::pow(g.hMax / (hc / 10), double(i) / steps), 3));
                std::vector<double> h;
                for (auto it = magnitudes.rbegin(); it != magnitudes.rend(); ++it)
                    h.push_back(*it);
                for (auto it = magnitudes.begin(); it != magnitudes.end(); ++it)
                    h.push_back(-*it);
                std::vector<std::optional<double>> hs, bs;
                for (double x : h) {  // descending branch: B(H) = −B_asc(−H)
                    hs.emplace_back(x);
                    bs.emplace_back(roundTo(-m.loopAscending(-x, temp), 0.01));
                }
                // Ascending branch: the same fields in reverse, without repeating −Hmax.
                for (int i = static_cast<int>(h.size()) - 2; i >= 0; --i) {
                    hs.emplace_back(h[i]);
                    bs.emplace_back(roundTo(m.loopAscending(h[i], temp), 0.01));
                }
                t.valueColumns.push_back("H" + g.name + tag(temp));
                t.valueColumns.push_back("B" + g.name + tag(temp));
                columns.push_back(hs);
                columns.push_back(bs);
                length = std::max(length, hs.size());
            }
        for (std::size_t r = 0; r < length; ++r) {
            t.keys.push_back({static_cast<double>(r + 1)});
            std::vector<std::optional<double>> row;
            for (const auto& c : columns)
                row.push_back(r < c.size() ? c[r] : std::nullopt);
            t.values.push_back(std::move(row));
        }
        t.write(db);
    }
    {   // MU_MU__F: complex permeability at 25 °C
        std::vector<std::vector<double>> keys;
        for (double f : frequencyGridR10())
            keys.push_back({f});
        std::vector<std::pair<std::string, Cell>> cols;
        for (const auto& m : models) {
            cols.emplace_back("mu_" + m.grade().name, [&m](const std::vector<double>& k) -> std::optional<double> {
                return significant(m.muReal(k[0]), 4);
            });
            cols.emplace_back("mu__" + m.grade().name, [&m](const std::vector<double>& k) -> std::optional<double> {
                return significant(m.muImag(k[0]), 4);
            });
        }
        sample("MU_MU__F", {"F"}, keys, cols).write(db);
    }

    // Loss tables: every grade has its columns; grades without a loss model
    // leave them empty.
    std::vector<std::vector<double>> pvtKeys, steinmetzKeys, pvdKeys, expoKeys;
    for (double f : lossF)
        for (double b : lossB)
            for (double t : lossT) {
                pvtKeys.push_back({f, b, t});
                steinmetzKeys.push_back({t, f, b});
            }
    for (double b : lossB)
        for (double t : lossT)
            pvdKeys.push_back({b, t});
    for (double f : lossF)
        for (double t : lossT)
            expoKeys.push_back({f, t});

    std::vector<std::pair<std::string, Cell>> pvt, pvd, expo, steinmetz;
    for (const auto& m : models) {
        const std::string name = m.grade().name;
        pvt.emplace_back(name, [&m](const std::vector<double>& k) -> std::optional<double> {
            if (!m.lossTabulated(k[0], k[1], k[2]))
                return std::nullopt;
            return pvTable(m, k[0], k[1], k[2]);
        });
        pvd.emplace_back(name, [&m](const std::vector<double>& k) -> std::optional<double> {
            return m.hasLoss() ? lossExponent(m, k[0], k[1]) : std::nullopt;
        });
        // Least-squares fit of ln Pv over ln B at one F and T, on the
        // tabulated points: Pv = e^C·B^X (Pv kW/m³, B mT).
        auto fit = [&m](double f, double t) -> std::optional<std::pair<double, double>> {
            double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (double b : lossB) {
                if (!m.lossTabulated(f, b, t))
                    continue;
                const double x = std::log(b), y = std::log(pvTable(m, f, b, t));
                n += 1;
                sx += x;
                sy += y;
                sxx += x * x;
                sxy += x * y;
            }
            if (n < 2)
                return std::nullopt;
            const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
            return std::make_pair(slope, (sy - slope * sx) / n);
        };
        expo.emplace_back(name + "X", [fit](const std::vector<double>& k) -> std::optional<double> {
            const auto r = fit(k[0], k[1]);
            return r ? std::optional<double>(roundTo(r->first, 0.0001)) : std::nullopt;
        });
        expo.emplace_back(name + "C", [fit](const std::vector<double>& k) -> std::optional<double> {
            const auto r = fit(k[0], k[1]);
            return r ? std::optional<double>(roundTo(r->second, 0.0001)) : std::nullopt;
        });
        steinmetz.emplace_back(name + "_pvsin", [&m](const std::vector<double>& k) -> std::optional<double> {
            if (!m.lossTabulated(k[1], k[2], k[0]))
                return std::nullopt;
            return pvTable(m, k[1], k[2], k[0]);
        });
        steinmetz.emplace_back(name + "_a", [&m](const std::vector<double>& k) -> std::optional<double> {
            if (!m.lossTabulated(k[1], k[2], k[0]))
                return std::nullopt;
            return roundTo(m.alpha(k[1], k[2], k[0]), 0.001);
        });
        steinmetz.emplace_back(name + "_b", [&m](const std::vector<double>& k) -> std::optional<double> {
            if (!m.lossTabulated(k[1], k[2], k[0]))
                return std::nullopt;
            return roundTo(m.beta(k[1], k[2], k[0]), 0.001);
        });
    }
    sample("PVT", {"F", "B", "T"}, pvtKeys, pvt, true).write(db);
    sample("PVD", {"B", "T"}, pvdKeys, pvd, true).write(db);
    sample("PVEXPO", {"F", "T"}, expoKeys, expo, true).write(db);
    sample("PV_STEINMETZ", {"T", "F", "B"}, steinmetzKeys, steinmetz, true).write(db);
}

void report(std::ostream& out, const std::vector<CoreRow>& cores, const std::vector<GradeModel>& models)
{
    const GradeModel* kx1 = nullptr;
    for (const auto& m : models)
        if (m.grade().name == "KX1")
            kx1 = &m;
    out << std::fixed;
    out << "core                 var   Ae     le     Ve       Amin   An     Ln     hW    AL(KX1)  Rth   K1      K2      CDF\n";
    for (const auto& c : cores) {
        const double al = kx1 ? 1.2566370614359173e-06 * 1e6 * kx1->grade().mui * c.Ae / c.le : 0;
        out << std::left << std::setw(20) << c.kerntyp << std::right << " " << (c.anzeige ? "*" : " ")
            << (c.lp ? "L" : " ") << (c.loch ? "H" : " ") << std::setprecision(1) << std::setw(7) << c.Ae
            << std::setw(7) << c.le << std::setw(9) << c.Ve << std::setw(7) << c.Amin << std::setw(7) << c.An
            << std::setw(7) << c.Ln << std::setw(6) << c.hWickel << std::setprecision(0) << std::setw(9) << al
            << std::setprecision(1) << std::setw(6) << c.Rth.value_or(0) << std::setprecision(2) << std::setw(8)
            << c.K1.value_or(0) << std::setprecision(3) << std::setw(8) << c.K2.value_or(0) << std::setprecision(5)
            << std::setw(9) << c.CDF.value_or(0) << "\n";
    }
    out << "\ngrade  cur  mui    Bs25  Bs100  Hc25  Hc100  Tc   Pv(f,B,T)                mui(100)  Tmin  hb     af     tand/mui\n";
    for (const auto& m : models) {
        const Grade& g = m.grade();
        out << std::left << std::setw(6) << g.name << std::right << std::setw(4) << g.aktuell << std::setprecision(0)
            << std::setw(7) << g.mui << std::setw(6) << g.bs25 << std::setw(7) << g.bs100 << std::setprecision(1)
            << std::setw(6) << g.hc25 << std::setw(7) << g.hc100 << std::setprecision(0) << std::setw(5) << g.tc;
        if (m.hasLoss()) {
            std::ostringstream pv;
            pv << std::fixed << std::setprecision(1) << m.pv(*g.fRef, *g.bRef, *g.tRef) << " @" << std::setprecision(0)
               << *g.fRef << "kHz/" << *g.bRef << "mT/" << *g.tRef << "C";
            out << "  " << std::left << std::setw(24) << pv.str() << std::right;
        } else {
            out << "  " << std::setw(24) << "-";
        }
        out << std::setw(8) << m.muiT(100) << std::setw(7) << (m.hasLoss() ? m.minimumLossTemperature() : 0)
            << std::setprecision(3) << std::setw(7) << m.etaB(25) << std::setprecision(2) << std::setw(7)
            << m.alphaF() << std::setprecision(1) << std::setw(8) << m.tanDeltaOverMui(g.fmax) << "\n";
    }
}

} // namespace

void buildCatalogue(Database& db, const BuildOptions& options)
{
    const std::string& dir = options.sourcesDir;
    const auto grades = readGrades(CsvTable::read(dir + "/materials/grades.csv"),
                                   CsvTable::read(dir + "/materials/permeability.csv"),
                                   CsvTable::read(dir + "/materials/losses.csv"));
    std::vector<GradeModel> models;
    models.reserve(grades.size());
    for (const auto& g : grades)
        models.emplace_back(g);

    // The fringe-flux constants belong to the two general power grades; both
    // have nearly the same µi, and the fit uses their geometric mean.
    double kx1 = 0, kx3 = 0;
    for (const auto& g : grades) {
        if (g.name == "KX1")
            kx1 = g.mui;
        if (g.name == "KX3")
            kx3 = g.mui;
    }
    if (kx1 <= 0 || kx3 <= 0)
        throw std::runtime_error("grades KX1 and KX3 are needed for the fringe-flux constants");
    const auto cores = readAllCores(dir, std::sqrt(kx1 * kx3));
    const auto wires = makeWires(CsvTable::read(dir + "/wires/grade1.csv"));

    db.exec("BEGIN");
    db.exec(readFile(options.schemaPath));
    writeCores(db, cores);
    writeWires(db, wires);
    writeMaterials(db, models);
    writeCurves(db, models);
    db.exec("COMMIT");

    if (options.report)
        report(*options.report, cores, models);
}

void keepUserCores(Database& db, const std::string& previousPath)
{
    std::string literal = "'";
    for (char ch : previousPath)
        literal += ch == '\'' ? std::string("''") : std::string(1, ch);
    literal += "'";
    db.exec("ATTACH DATABASE " + literal + " AS previous");
    const std::string columns =
        "Kerntyp, Ae, le, Ve, Amin, An, Ln, K1, K2, CDF, hWickel, Rth, RthAnzeige, Anzeige, Lp, Loch, "
        "A1, A2, A3, A4, A5, l1, l2, l3, l4, l5, Ar, BNr, CORE_SOURCE_ID";
    db.exec("INSERT INTO Kernform (N, " + columns + ") SELECT (SELECT MAX(N) FROM main.Kernform) + "
            "ROW_NUMBER() OVER (ORDER BY N), " + columns +
            " FROM previous.Kernform WHERE CORE_SOURCE_ID = 2 ORDER BY N");
    db.exec("DETACH DATABASE previous");
}

} // namespace gb::catalogue
