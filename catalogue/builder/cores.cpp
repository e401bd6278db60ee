#include "cores.h"

#include "constants.h"
#include "csv.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace gb::catalogue {

namespace {

// Path segments that belong to one kind of limb (centre limb, outer limbs,
// yokes, corners ...).  Segments of one kind are merged into one equivalent
// segment that keeps both Σ l/A and Σ l/A².
struct Kind {
    double c1 = 0, c2 = 0;
    void add(double l, double A)
    {
        c1 += l / A;
        c2 += l / (A * A);
    }
    // A continuous part given by its own integrals ∫dl/A and ∫dl/A².
    void addIntegrals(double i1, double i2)
    {
        c1 += i1;
        c2 += i2;
    }
    Segment segment() const { return {c1 * c1 / c2, c1 / c2}; }
};

// 0.001 below 1, 0.01 below 10, 0.1 from 10 on: three to four significant
// digits, as a catalogue gives them (the smallest ring cores have Ae < 1 mm²).
double roundDim(double v)
{
    return v < 1 ? roundTo(v, 0.001) : v < 10 ? roundTo(v, 0.01) : roundTo(v, 0.1);
}


void finish(CoreRow& row, const std::vector<Kind>& kinds, double amin)
{
    double c1 = 0, c2 = 0;
    for (const auto& k : kinds) {
        c1 += k.c1;
        c2 += k.c2;
        row.segments.push_back(k.segment());
    }
    if (!(c1 > 0 && c2 > 0))
        throw std::runtime_error(row.kerntyp + ": degenerate magnetic path");
    row.C1 = c1;
    row.C2 = c2;
    row.Ae = roundDim(c1 / c2);
    row.le = roundDim(c1 * c1 / c2);
    row.Ve = significant(row.Ae * row.le, 5);
    row.Amin = std::min(roundDim(amin), row.Ae);
    if (row.An > 0 && row.Ln > 0)
        row.CDF = significant(c2 * std::pow(row.Ln / row.An, 1.5), 4);
}

// Wall of a conventional bobbin (tube and flanges) in mm, from the core size.
double bobbinWall(double size)
{
    return 0.4 + 0.025 * size;
}

void checkPositive(const std::string& name, std::initializer_list<double> values)
{
    for (double v : values)
        if (!(v > 0))
            throw std::runtime_error(name + ": dimensions must be positive");
}

// Limb and yoke widths meeting at a corner: the flux turns on a quarter circle
// through the centre lines of both, π/8·(w1 + w2) long, with the mean of the
// two sections.
void addCorner(Kind& kind, double w1, double a1, double w2, double a2)
{
    kind.add(pi / 8 * (w1 + w2), (a1 + a2) / 2);
}

// The magnetic path of a core set (both halves, or half and plate), in the
// five kinds of segment stored with the core.
struct Path {
    Kind outer, yokes, centre, cornersOuter, cornersCentre;
    double amin = std::numeric_limits<double>::infinity();

    void add(Kind& kind, double l, double A)
    {
        if (!(A > 0) || !(l >= 0))
            throw std::runtime_error("non-positive section or length");
        if (l == 0)
            return;
        kind.add(l, A);
        amin = std::min(amin, A);
    }
    // A continuous part (a base plate spreading the flux radially), given by
    // its own integrals ∫dl/A and ∫dl/A².
    void addIntegrals(Kind& kind, double i1, double i2)
    {
        if (!(i1 > 0) || !(i2 > 0))
            throw std::runtime_error("non-positive path integral");
        kind.addIntegrals(i1, i2);
    }
    void section(double A)
    {
        if (!(A > 0))
            throw std::runtime_error("non-positive section");
        amin = std::min(amin, A);
    }
    std::vector<Kind> kinds() const { return {outer, yokes, centre, cornersOuter, cornersCentre}; }
};

// An E-type half seen by the flux: both outer limbs, the centre limb, the
// base on either side of the centre limb and its corners.
struct EShape {
    double p = 0;           // mean width of one outer limb
    double aOuter = 0;      // both outer limbs
    double aCentre = 0;     // centre limb
    double yokeLength = 0;  // (E − F)/2
    double depth = 0;       // C
    std::function<double(double h)> centreCorner;  // corner length at the centre limb, base h thick
};

// One half of a set: window height D (0 for a plate) and base thickness h.
void addEHalf(Path& path, const EShape& s, double D, double h)
{
    const double aYoke = 2 * s.depth * h;
    path.add(path.outer, D, s.aOuter);
    path.add(path.centre, D, s.aCentre);
    path.add(path.yokes, s.yokeLength, aYoke);
    path.add(path.cornersOuter, pi / 8 * (s.p + h), (s.aOuter + aYoke) / 2);
    path.add(path.cornersCentre, s.centreCorner(h), (aYoke + s.aCentre) / 2);
}

// One outer limb beside a round window of diameter E: the strip from x0 to
// A/2 over the depth C, less the part of the window circle inside it.  x0 is
// G/2 where the window has a straight part G, else the point where the circle
// meets the faces of the limb.
double limbBesideCircle(double A, double C, double E, double G)
{
    const double r = E / 2, c = C / 2;
    const double x0 = G > 0 ? G / 2 : std::sqrt(std::max(0.0, r * r - std::min(c * c, r * r)));
    // ∫ from x0 to r of the circle's height within the depth, 2·min(√(r² − x²), c).
    auto circleArea = [&](double x) {  // ∫ from x to r of 2√(r² − t²) dt
        const double t = std::acos(std::clamp(x / r, -1.0, 1.0));
        return r * r * (t - std::sin(t) * std::cos(t));
    };
    double inside = 0;
    if (x0 < r) {
        const double x1 = std::sqrt(std::max(0.0, r * r - c * c));  // where the circle is as high as the limb
        inside = x0 < x1 ? 2 * c * (x1 - x0) + circleArea(x1) : circleArea(x0);
    }
    return C * (A / 2 - x0) - inside;
}

// Fringe and winding data of an E-type set from its window.
void windEType(CoreRow& row, double E, double F, double centreDepth, bool roundCentre, double windowHeight,
               double wall)
{
    const double build = (E - F) / 2 - 1.2 * wall;
    if (build <= 0 || windowHeight - 2 * wall <= 0)
        throw std::runtime_error(row.kerntyp + ": winding window too small for the bobbin");
    row.hWickel = roundDim(windowHeight - 2 * wall);
    row.An = roundDim(build * (windowHeight - 2 * wall));
    row.Ln = roundDim(roundCentre ? pi * (F + 2 * wall + build)
                                  : 2 * (F + centreDepth) + 2 * pi * (wall + build / 2));
    row.gapWindowHeight = windowHeight;
}

// Winding data of an enclosed set (round post F in a window of diameter E).
void windEnclosed(CoreRow& row, double size, double E, double F, double windowHeight)
{
    const double w = bobbinWall(size);
    const double build = (E - F) / 2 - 1.2 * w;
    if (build <= 0 || windowHeight - 2 * w <= 0)
        throw std::runtime_error(row.kerntyp + ": winding window too small for the bobbin");
    row.hWickel = roundDim(windowHeight - 2 * w);
    row.An = roundDim(build * (windowHeight - 2 * w));
    row.Ln = roundDim(pi * (F + 2 * w + build));
}

// An enclosed set: outer limbs and centre post over the window height, the
// two bases (by their integrals ∫dl/A and ∫dl/A²) and the two corners.
struct Enclosed {
    double window = 0;  // 2D
    double aOuter = 0, aCentre = 0;
    double baseC1 = 0, baseC2 = 0;
    double baseSection = 0;  // counted in Amin where the family's formulas do
    double l4 = 0, a4 = 0, l5 = 0, a5 = 0;
};

// Bases that spread the flux from a post d3 to a window ring d2 over the share
// of the ring facing the outer limbs, on paths stretched by f; h thick each.
void spreadingBases(Enclosed& e, double d2, double d3, double f, double share, double h)
{
    e.baseC1 = std::log(d2 / d3) * f / (share * pi * h);
    e.baseC2 = (1 / d3 - 1 / d2) * f / std::pow(share * pi * h, 2);
}

void finishEnclosed(CoreRow& row, const Enclosed& e, double size, double E, double F)
{
    Path path;
    path.add(path.outer, e.window, e.aOuter);
    path.add(path.centre, e.window, e.aCentre);
    path.addIntegrals(path.yokes, e.baseC1, e.baseC2);
    if (e.baseSection > 0)
        path.section(e.baseSection);
    path.add(path.cornersOuter, e.l4, e.a4);
    path.add(path.cornersCentre, e.l5, e.a5);
    windEnclosed(row, size, E, F, e.window);
    finish(row, path.kinds(), path.amin);
}

void setVariant(CoreRow& row, const std::string& variant, const std::string& file)
{
    if (variant == "std") {
    } else if (variant == "hole") {
        row.loch = true;
    } else if (variant == "lp") {
        row.lp = true;
    } else if (variant == "lp_hole") {
        row.lp = row.loch = true;
    } else {
        throw std::runtime_error(file + ": unknown variant " + variant);
    }
    row.anzeige = variant == "std";
}

// The letters of one source row.
class Letters {
public:
    Letters(const CsvTable& csv, std::size_t row) : csv_(csv), row_(row) {}
    double operator()(const char* letter) const
    {
        const double v = csv_.number(row_, letter);
        if (!(v > 0))
            throw std::runtime_error(csv_.path() + ": " + csv_.text(row_, "kerntyp") + ": " + letter +
                                     " must be positive");
        return v;
    }
    // An optional letter: 0 when absent.
    double opt(const char* letter) const
    {
        if (!csv_.hasColumn(letter))
            return 0;
        return csv_.optNumber(row_, letter).value_or(0.0);
    }

private:
    const CsvTable& csv_;
    std::size_t row_;
};
// Reads every row of an enclosed-shape file: its type and variant, then the
// family's own calculation.
template <class Compute>
std::vector<CoreRow> readEach(const CsvTable& csv, const char* family, Compute compute)
{
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        CoreRow row;
        row.kerntyp = csv.text(i, "kerntyp");
        row.family = family;
        setVariant(row, csv.optText(i, "variant").value_or("std"), csv.path());
        try {
            compute(row, Letters(csv, i), i);
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            if (what.rfind(row.kerntyp, 0) == 0 || what.rfind(csv.path(), 0) == 0)
                throw;
            throw std::runtime_error(csv.path() + ": " + row.kerntyp + ": " + what);
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

double thermalResistance(double VeMm3)
{
    // Empirical relation for a wound core set in free convection:
    // Rth ≈ 53·Ve^-0.54 K/W with Ve in cm³.
    return 53.0 * std::pow(VeMm3 / 1000.0, -0.54);
}

std::vector<CoreRow> readECores(const CsvTable& csv, const std::string& family)
{
    const bool planar = csv.hasColumn("plate");
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const Letters m(csv, i);
        const std::string name = csv.text(i, "kerntyp");
        const std::string centre = csv.text(i, "centre");
        const double A = m("A"), B = m("B"), C = m("C"), D = m("D"), E = m("E"), F = m("F");
        if (E >= A || F >= E || D >= B)
            throw std::runtime_error(name + ": inconsistent E-core dimensions");
        const double h = B - D;

        EShape s;
        s.depth = C;
        s.yokeLength = (E - F) / 2;
        double centreDepth = C;
        if (centre == "rect") {
            s.p = (A - E) / 2;
            s.aOuter = 2 * C * s.p;
            s.aCentre = F * C;
            s.centreCorner = [F](double t) { return pi / 8 * (F / 2 + t); };
        } else if (centre == "round") {
            // Outer limbs with the window circle as inner face (less the clip
            // slot of EC cores); the corner at a round centre limb runs through
            // the centroid distance 0.5959·F/2 of the limb's half.
            const double limb = limbBesideCircle(A, C, E, m.opt("G")) - pi * std::pow(m.opt("s"), 2) / 2;
            s.p = limb / C;
            s.aOuter = 2 * limb;
            s.aCentre = pi * F * F / 4;
            s.centreCorner = [F](double t) { return pi / 8 * (0.5959 * F + t); };
            centreDepth = F;
        } else if (centre == "flat") {
            // EFD: a flat centre limb F wide, F2 thick, chamfered (q), set off
            // by K from the middle of the depth.
            const double F2 = m("F2"), K = m.opt("K"), q = m.opt("q");
            s.p = (A - E) / 2;
            s.aOuter = C * (A - E);
            s.aCentre = F * F2 - 2 * q * q;
            s.centreCorner = [F, F2, K, C](double t) {
                return pi / 4 * (F / 4 + std::hypot((C - F2 - 2 * K) / 2, t / 2));
            };
            centreDepth = F2;
        } else {
            throw std::runtime_error(csv.path() + ": centre must be rect, round or flat");
        }

        CoreRow row;
        row.kerntyp = name;
        row.family = family;
        const double wall = planar ? 0.2 : bobbinWall(A);  // printed or stamped windings: insulation only
        Path pair;
        addEHalf(pair, s, D, h);
        addEHalf(pair, s, D, h);
        windEType(row, E, F, centreDepth, centre == "round", 2 * D, wall);
        finish(row, pair.kinds(), pair.amin);
        rows.push_back(row);

        if (planar) {
            // E + plate: the low-profile variant of the same type.
            CoreRow withPlate;
            withPlate.kerntyp = name;
            withPlate.family = family;
            withPlate.lp = true;
            withPlate.anzeige = false;
            Path path;
            addEHalf(path, s, D, h);
            addEHalf(path, s, 0, csv.number(i, "plate"));
            windEType(withPlate, E, F, centreDepth, centre == "round", D, wall);
            finish(withPlate, path.kinds(), path.amin);
            rows.push_back(withPlate);
        }
    }
    return rows;
}

std::vector<CoreRow> readEpCores(const CsvTable& csv)
{
    return readEach(csv, "EP", [](CoreRow& row, const Letters& m, std::size_t) {
        const double a = m("A"), b = m("C"), h1 = 2 * m("B"), h2 = 2 * m("D"), d1 = m("E"), d2 = m("F");
        const double k = m.opt("K") > 0 ? m.opt("K") : d2 / 2;
        if (h2 >= h1 || d2 >= d1 || d1 >= a)
            throw std::runtime_error(row.kerntyp + ": inconsistent EP dimensions");
        // The outer limb wraps the window (a half circle d1 and its straight
        // continuation k); the base plates spread the flux from the post over
        // the angle π − α.
        const double a1 = a * b - pi * d1 * d1 / 8 - d1 * k;
        const double a3 = pi * d2 * d2 / 4 + (k - d2 / 2) * d2;
        const double alpha = std::atan(d1 / 2 / k);
        const double gamma = std::sqrt(((pi - alpha) * d1 * d1 + 2 * a1) / (4 * (pi - alpha)));
        const double rp = d2 / 2 + k;
        Enclosed set;
        set.window = h2;
        set.aOuter = a1;
        set.aCentre = a3;
        set.baseC1 = 2 / ((pi - alpha) * (h1 - h2)) * std::log(d1 / rp);
        set.baseC2 = 4 * (d1 - rp) / (std::pow(pi - alpha, 2) * std::pow(h1 - h2, 2) * d1 * rp);
        set.l4 = pi / 2 * (gamma - d1 / 2 + (h1 - h2) / 4);
        set.a4 = (a * b - pi / 8 * d1 * d1 - d1 * d2 / 2 + (pi - alpha) * d1 * (h1 - h2) / 2) / 2;
        set.l5 = pi / 2 * (0.29289 * rp / 2 + (h1 - h2) / 4);
        set.a5 = pi / 2 * (rp * rp / 4 + rp / 2 * (h1 - h2));
        finishEnclosed(row, set, a, d1, d2);
    });
}

std::vector<CoreRow> readRmCores(const CsvTable& csv)
{
    return readEach(csv, "RM", [&csv](CoreRow& row, const Letters& m, std::size_t i) {
        if ((m.opt("H") > 0) != row.loch)
            throw std::runtime_error(row.kerntyp + ": a centre hole needs H and only the hole variants have one");
        const std::string subtype = csv.text(i, "subtype");
        const double d2 = m("E"), d3 = m("F"), d4 = m.opt("H"), a = m("J"), c = m("C"), e = m("G");
        const double h = m("B") - m("D"), D = m("D");
        const double p = std::sqrt(2.0) * a - m("A");  // the cut corners of the square outline
        if (!(h > 0) || d3 >= d2 || d4 >= d3 || e >= d2)
            throw std::runtime_error(row.kerntyp + ": inconsistent RM dimensions");
        const double alpha = pi / 2, gamma = pi / 2;
        const double beta = alpha - std::asin(e / d2);
        // The base plates spread the flux from the post to the outer limbs
        // over the share a7/a8 of the window ring; the path through them runs
        // between lmin and lmax.
        const double lmin = (d2 - d3) / 2;
        const double lmaxRound = std::sqrt((d2 * d2 + d3 * d3) / 4 - d2 * d3 / 2 * std::cos(alpha - beta));
        double lmax = 0, a7 = 0;
        if (subtype == "1" || subtype == "2") {
            lmax = lmaxRound;
            a7 = (beta / 2 * d2 * d2 + e * e / 2 * std::tan(beta) - e * e / 2 * std::tan(alpha - gamma / 2) -
                  pi / 4 * d3 * d3) / 4;
        } else if (subtype == "3") {
            lmax = e / 2 + (1 - std::sin(gamma / 2)) * (d2 - c) / 2;
            a7 = (beta / 2 * d2 * d2 - pi / 4 * d3 * d3 + c * c / 2 * std::tan(alpha - beta)) / 4;
        } else if (subtype == "4") {
            lmax = lmaxRound;
            a7 = (beta / 2 * d2 * d2 + d2 * d3 / 2 * std::sin(alpha - beta) +
                  std::pow(c - d3, 2) / 2 * std::tan(gamma / 2) - pi / 4 * d3 * d3) / 4;
        } else {
            throw std::runtime_error(csv.path() + ": " + row.kerntyp + ": unknown RM outline " + subtype);
        }
        const double f = (lmin + lmax) / (2 * lmin);
        const double share = a7 / (alpha / 8 * (d2 * d2 - d3 * d3));

        Enclosed set;
        set.window = 2 * D;
        set.aOuter = a * a / 2 * (1 + std::tan(beta - pi / 4)) - beta / 2 * d2 * d2 - p * p / 2;
        set.aCentre = pi / 4 * (d3 * d3 - d4 * d4);
        spreadingBases(set, d2, d3, f, share, h);
        set.l4 = pi / 4 * (h + a / 2 - d2 / 2);
        set.a4 = (set.aOuter + 2 * beta * d2 * h) / 2;
        set.l5 = pi / 4 * (d3 + h - std::sqrt((d3 * d3 + d4 * d4) / 2));
        set.a5 = (set.aCentre + 2 * alpha * d3 * h) / 2;
        finishEnclosed(row, set, m("A"), d2, d3);
    });
}

std::vector<CoreRow> readPqCores(const CsvTable& csv)
{
    return readEach(csv, "PQ", [](CoreRow& row, const Letters& m, std::size_t) {
        const double A = m("A"), B = m("B"), C = m("C"), D = m("D"), E = m("E"), F = m("F"), G = m("G");
        // J and L, the flats of the centre limb, where the drawing gives
        // them; else the proportions of the types that do (J ≈ 0.52·F,
        // L ≈ 1.14·F; on those types Ae and le then change by 0.8 % at most).
        const double J = m.opt("J") > 0 ? m.opt("J") : 0.52 * F;
        const double L = m.opt("L") > 0 ? m.opt("L") : 1.14 * F;
        const double h = B - D;
        if (!(h > 0) || F >= E || G >= E || E >= A)
            throw std::runtime_error(row.kerntyp + ": inconsistent PQ dimensions");
        const double beta = std::acos(G / E);
        const double alpha = std::atan(L / J);
        const double I = E * std::sin(beta);
        const double a7 = (beta * E * E - alpha * F * F + G * L - J * I) / 8;
        const double a8 = pi / 16 * (E * E - F * F);
        const double share = a7 / a8;
        const double lmin = (E - F) / 2;
        const double lmax = std::sqrt(E * E + F * F - 2 * E * F * std::cos(alpha - beta)) / 2;
        const double f = (lmin + lmax) / (2 * lmin);
        const double lnEF = std::log(E / F);

        // The bases as one segment of the mean section a2.
        const double a2 = pi * share * E * F * h / (E - F) * lnEF;
        const double l2 = f * E * F / (E - F) * lnEF * lnEF;
        Enclosed set;
        set.window = 2 * D;
        set.aOuter = C * (A - G) - beta * E * E / 2 + G * I / 2;
        set.aCentre = pi / 4 * F * F;
        set.baseC1 = l2 / a2;
        set.baseC2 = l2 / (a2 * a2);
        set.baseSection = a2;
        set.l4 = pi / 4 * (h + A / 2 - E / 2);
        set.a4 = (set.aOuter + 2 * beta * E * h) / 2;
        set.l5 = pi / 4 * (h + (1 - 1 / std::sqrt(2.0)) * F);
        set.a5 = (set.aCentre + 2 * alpha * F * h) / 2;
        finishEnclosed(row, set, A, E, F);
    });
}

std::vector<CoreRow> readPmCores(const CsvTable& csv)
{
    return readEach(csv, "PM", [](CoreRow& row, const Letters& m, std::size_t) {
        const double d1 = m("A"), D = m("D"), h = m("B") - D, d2 = m("E"), d3 = m("F"), f = m("G");
        const double d4 = m.opt("H"), b = m.opt("b"), t = m.opt("t");
        const double gamma = m("alpha") * pi / 180;  // opening angle of the outer limbs
        if (!(h > 0) || d3 >= d2 || d2 >= d1 || d4 >= d3 || f >= d2)
            throw std::runtime_error(row.kerntyp + ": inconsistent PM dimensions");
        const double alpha = pi / 2;
        const double beta = alpha - std::asin(f / d2);
        const double lmin = (d2 - d3) / 2;
        const double lmax = std::sqrt((d2 * d2 + d3 * d3) / 4 - d2 * d3 / 2 * std::cos(alpha - beta));
        const double g = (lmin + lmax) / (2 * lmin);
        const double a7 = beta / 8 * d2 * d2 + f * f / 8 * std::tan(beta) - f * f / 8 * std::tan(alpha - gamma / 2) -
                          pi / 16 * d3 * d3;
        const double share = a7 / (alpha / 8 * (d2 * d2 - d3 * d3));

        Enclosed set;
        set.window = 2 * D;
        set.aOuter = beta / 2 * (d1 * d1 - d2 * d2) - 2 * b * t;
        set.aCentre = pi / 4 * (d3 * d3 - d4 * d4);
        spreadingBases(set, d2, d3, g, share, h);
        // The corner sections of this family take the height of both bases,
        // h1 − h2 = 2h (with it, Ae agrees with published figures within 6 %).
        set.l4 = pi / 4 * (h + (d1 - d2) / 2);
        set.a4 = (set.aOuter + 2 * beta * d2 * 2 * h) / 2;
        set.l5 = pi / 4 * (d3 + 2 * h - std::sqrt((d3 * d3 + d4 * d4) / 2));
        set.a5 = (set.aCentre + 2 * alpha * d3 * 2 * h) / 2;
        finishEnclosed(row, set, d1, d2, d3);
    });
}

std::vector<CoreRow> readPotCores(const CsvTable& csv)
{
    return readEach(csv, "P", [&csv](CoreRow& row, const Letters& m, std::size_t i) {
        const std::string subtype = csv.text(i, "subtype");
        const double r4 = m("A") / 2, r3 = m("E") / 2, r2 = m("F") / 2, r1 = m.opt("H") / 2;
        const double D = m("D"), h = m("B") - D, b = m("G");
        if (!(h > 0) || r1 >= r2 || r2 >= r3 || r3 >= r4)
            throw std::runtime_error(row.kerntyp + ": inconsistent pot-core dimensions");
        const double n = subtype == "1" || subtype == "2" ? 2 : 0;  // slots in the wall
        const double s1 = r2 - std::sqrt((r1 * r1 + r2 * r2) / 2);
        const double s2 = std::sqrt((r3 * r3 + r4 * r4) / 2) - r3;
        const double k1 = n * b * (r4 - r3);
        const double k2 = 1 / (1 - n * b / (2 * pi * r3));
        const double k3 = 1 - n * b / (pi * (r3 + r4));

        Enclosed set;
        set.window = 2 * D;
        set.aOuter = pi * (r4 * r4 - r3 * r3) - k1;
        set.aCentre = pi * (r2 * r2 - r1 * r1);
        set.baseC1 = std::log(r3 / r2) / (pi * h) * k2;
        set.baseC2 = (r3 - r2) / (r3 * r2) / (2 * pi * pi * h * h) * k2;
        set.l4 = pi / 4 * (2 * s2 + h);
        set.a4 = pi / 2 * (r4 * r4 - r3 * r3 + 2 * r3 * h) * k3;
        set.l5 = pi / 4 * (2 * s1 + h);
        set.a5 = pi / 2 * (r2 * r2 - r1 * r1 + 2 * r2 * h);
        finishEnclosed(row, set, 2 * r4, 2 * r3, 2 * r2);
    });
}

namespace {

std::string formatDimension(double v)
{
    std::string s = std::to_string(roundTo(v, 0.01));
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace

std::vector<CoreRow> readToroids(const CsvTable& csv)
{
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const double dOut = csv.number(i, "do"), dIn = csv.number(i, "di"), h = csv.number(i, "h");
        checkPositive("toroid", {dOut, dIn, h});
        if (dIn >= dOut)
            throw std::runtime_error(csv.path() + ": inner diameter must be below the outer one");
        CoreRow row;
        // The standard designation where the source gives one, else the dimensions.
        row.kerntyp = csv.optText(i, "kerntyp").value_or("R " + formatDimension(dOut) + "/" + formatDimension(dIn) +
                                                         "/" + formatDimension(h));
        row.family = "R";
        const double r1 = dIn / 2, r2 = dOut / 2;
        // Exact integrals of a rectangular ring section: A(r) = h·dr over the
        // path 2π·r.
        Kind ring;
        const double lnRatio = std::log(r2 / r1);
        ring.addIntegrals(2 * pi / (h * lnRatio), 2 * pi * (1 / r1 - 1 / r2) / (h * h * std::pow(lnRatio, 3)));
        // Single-layer winding: the hole is the winding cross-section, a turn
        // runs round the ring section, and the layer lies along the inner
        // circumference.
        row.An = roundDim(pi * dIn * dIn / 4);
        row.Ln = roundDim(2 * h + dOut - dIn);
        row.hWickel = roundDim(pi * dIn);
        finish(row, {ring}, ring.c1 / ring.c2);
        row.Amin = row.Ae;  // uniform section: the minimum is the effective section
        rows.push_back(row);
    }
    return rows;
}

std::vector<CoreRow> readUCores(const CsvTable& csv)
{
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const std::string name = csv.text(i, "kerntyp");
        const double A = csv.number(i, "A"), B = csv.number(i, "B"), C = csv.number(i, "C");
        const double D = csv.number(i, "D"), E = csv.number(i, "E");
        checkPositive(name, {A, B, C, D, E});
        if (E >= A || D >= B)
            throw std::runtime_error(name + ": inconsistent U-core dimensions");
        CoreRow row;
        row.kerntyp = name;
        row.family = "U";
        // A rectangular loop: two limbs of width w over both window heights,
        // two yokes of thickness h across the window, four corners.
        const double w = (A - E) / 2, h = B - D;
        const double aLimb = w * C, aYoke = h * C;
        Kind limbs, yokes, corners;
        limbs.add(2 * (2 * D), aLimb);
        yokes.add(2 * E, aYoke);
        for (int k = 0; k < 4; ++k)
            addCorner(corners, w, aLimb, h, aYoke);
        // Winding on one limb: a bobbin as for the E cores, filling half the window.
        const double wall = bobbinWall(A);
        const double build = E / 2 - 1.2 * wall;
        const double height = 2 * D - 2 * wall;
        if (build <= 0 || height <= 0)
            throw std::runtime_error(name + ": winding window too small for the bobbin");
        row.hWickel = roundDim(height);
        row.An = roundDim(build * height);
        row.Ln = roundDim(2 * (w + C) + 2 * pi * (wall + build / 2));
        finish(row, {limbs, yokes, corners}, std::min(aLimb, aYoke));
        rows.push_back(row);
    }
    return rows;
}

double fringingAl(const CoreRow& core, double s, double mui)
{
    // Gap in the centre limb, fringing factor of the gap (a widely used
    // empirical form):  F = 1 + s/√Ae · ln(2G/s), G = window height beside
    // the gap.  AL = µ0·Ae·F/(s + le/µi), mm in, nH out.
    const double fringe = 1 + s / std::sqrt(core.Ae) * std::log(2 * core.gapWindowHeight / s);
    return mu0 * 1e6 * core.Ae * fringe / (s + core.le / mui);
}

bool fringeFitHolds(const CoreRow& core, double mui)
{
    if (!core.K1 || !core.K2 || !(*core.K2 > -1.2 && *core.K2 < -0.5))
        return false;
    // The power law must follow the model within 10 % over the whole range,
    // and the model itself needs a window taller than the largest gap.
    if (core.gapWindowHeight < 3.5)
        return false;
    for (int i = 0; i < 30; ++i) {
        const double s = 0.1 * std::pow(35.0, static_cast<double>(i) / 29);
        const double model = fringingAl(core, s, mui);
        if (std::fabs(*core.K1 * std::pow(s, *core.K2) / model - 1) > 0.10)
            return false;
    }
    return true;
}

void fitFringeFlux(CoreRow& core, double mui)
{
    // Least squares of ln AL over ln s at log-spaced gaps 0.1 … 3.5 mm.
    constexpr int n = 30;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        const double s = 0.1 * std::pow(35.0, static_cast<double>(i) / (n - 1));
        const double x = std::log(s), y = std::log(fringingAl(core, s, mui));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double k2 = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double k1 = std::exp((sy - k2 * sx) / n);
    core.K1 = significant(k1, 4);
    core.K2 = roundTo(k2, 0.0001);
}

} // namespace gb::catalogue
