#include "cores.h"

#include "csv.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace gb::catalogue {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double mu0 = 1.2566370614359173e-06;  // H/m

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

double roundTo(double v, double step)
{
    return std::round(v / step) * step;
}

// 0.01 below 10, 0.1 from 10 on: three to four significant digits, as a
// catalogue gives them.
double roundDim(double v)
{
    return v < 10 ? roundTo(v, 0.01) : roundTo(v, 0.1);
}


double roundSignificant(double v, int digits)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    const double scale = std::pow(10.0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * scale) / scale;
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
    row.Ve = roundSignificant(row.Ae * row.le, 5);
    row.Amin = std::min(roundDim(amin), row.Ae);
    if (row.An > 0 && row.Ln > 0)
        row.CDF = roundSignificant(c2 * std::pow(row.Ln / row.An, 1.5), 4);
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
// through the centre lines of both, i.e. the path is π/8·(w1 + w2) long, and
// its cross-section is the mean of the two adjoining ones.
void addCorner(Kind& kind, double w1, double a1, double w2, double a2)
{
    kind.add(pi / 8 * (w1 + w2), (a1 + a2) / 2);
}

// E-type pair.  Both halves share A, C, E, F; each half has its own height and
// window height (a plate is a half with window height 0).
struct EGeometry {
    double A, C, E, F, Fc;
    bool round;
    double B1, D1, B2, D2;
    double wall;
};

CoreRow computeE(const std::string& name, const std::string& family, const EGeometry& g)
{
    checkPositive(name, {g.A, g.C, g.E, g.F, g.Fc, g.B1, g.B2});
    if (g.E >= g.A || g.F >= g.E || g.D1 >= g.B1 || g.D2 >= g.B2 || g.D1 + g.D2 <= 0)
        throw std::runtime_error(name + ": inconsistent E-core dimensions");
    CoreRow row;
    row.kerntyp = name;
    row.family = family;

    const double p = (g.E - g.F) / 2;  // width of the winding window
    const double h1 = g.B1 - g.D1, h2 = g.B2 - g.D2;  // yoke thicknesses
    const double depthC = g.round ? g.F : g.Fc;
    const double aCentre = g.round ? pi * g.F * g.F / 4 : g.F * g.Fc;
    // Both outer limbs in parallel.  Beside a round centre limb their inner
    // faces are arcs of the window diameter E, so a limb is the strip from the
    // arc to the outer edge: C·A/2 − ∫ √(r² − y²) dy over the depth.
    double aOuter = (g.A - g.E) * g.C;
    if (g.round) {
        const double r = g.E / 2, c = std::min(g.C / 2, r);
        aOuter = 2 * (g.C * g.A / 2 - (c * std::sqrt(r * r - c * c) + r * r * std::asin(c / r)));
    }
    const double s = aOuter / 2 / g.C;  // mean width of one outer limb
    const double aYoke1 = 2 * h1 * g.C, aYoke2 = 2 * h2 * g.C;
    const double limb = g.D1 + g.D2;
    // Half of the centre limb feeds each side; its width as seen by the corner
    // is that of a rectangle of the same area and the limb's depth.
    const double wCentre = aCentre / 2 / depthC;

    Kind centre, outer, yokes, cornersC, cornersO;
    centre.add(limb, aCentre);
    outer.add(limb, aOuter);
    yokes.add(p, aYoke1);
    yokes.add(p, aYoke2);
    addCorner(cornersC, wCentre, aCentre, h1, aYoke1);
    addCorner(cornersC, wCentre, aCentre, h2, aYoke2);
    addCorner(cornersO, s, aOuter, h1, aYoke1);
    addCorner(cornersO, s, aOuter, h2, aYoke2);

    // Bobbin: tube and flanges of one wall thickness, a clearance of a fifth
    // of the wall to the outer limbs.
    const double w = g.wall;
    const double build = p - 1.2 * w;
    row.hWickel = roundDim(limb - 2 * w);
    row.An = roundDim(build * (limb - 2 * w));
    const double ln = g.round ? pi * (g.F + 2 * w + build) : 2 * (g.F + g.Fc) + 2 * pi * (w + build / 2);
    row.Ln = roundDim(ln);
    if (build <= 0 || row.hWickel <= 0)
        throw std::runtime_error(name + ": winding window too small for the bobbin");
    row.gapWindowHeight = limb;
    finish(row, {centre, outer, yokes, cornersC, cornersO},
           std::min({aCentre, aOuter, aYoke1, aYoke2}));
    return row;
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
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const std::string name = csv.text(i, "kerntyp");
        const std::string centre = csv.text(i, "centre");
        if (centre != "rect" && centre != "round")
            throw std::runtime_error(csv.path() + ": centre must be rect or round");
        EGeometry g{};
        g.A = csv.number(i, "A");
        g.C = csv.number(i, "C");
        g.E = csv.number(i, "E");
        g.F = csv.number(i, "F");
        g.Fc = csv.optNumber(i, "Fc").value_or(g.C);
        g.round = centre == "round";
        g.B1 = g.B2 = csv.number(i, "B");
        g.D1 = g.D2 = csv.number(i, "D");
        g.wall = bobbinWall(g.A);
        rows.push_back(computeE(name, family, g));
    }
    return rows;
}

std::vector<CoreRow> readPlanarCores(const CsvTable& csv)
{
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const std::string name = csv.text(i, "kerntyp");
        const std::string centre = csv.optText(i, "centre").value_or("rect");
        if (centre != "rect" && centre != "round")
            throw std::runtime_error(csv.path() + ": centre must be rect or round");
        EGeometry g{};
        g.A = csv.number(i, "A");
        g.C = csv.number(i, "C");
        g.E = csv.number(i, "E");
        g.F = csv.number(i, "F");
        g.Fc = g.C;
        g.round = centre == "round";
        g.B1 = g.B2 = csv.number(i, "B");
        g.D1 = g.D2 = csv.number(i, "D");
        g.wall = 0.2;  // printed or stamped windings: insulation only
        CoreRow pair = computeE(name, "ELP", g);  // E + E
        // E + plate: the low-profile variant of the same type.
        g.B2 = csv.number(i, "plate");
        g.D2 = 0;
        CoreRow withPlate = computeE(name, "ELP", g);
        withPlate.lp = true;
        withPlate.anzeige = false;
        rows.push_back(pair);
        rows.push_back(withPlate);
    }
    return rows;
}

std::vector<CoreRow> readPotCores(const CsvTable& csv, const std::string& family)
{
    std::vector<CoreRow> rows;
    for (std::size_t i = 0; i < csv.rows(); ++i) {
        const std::string name = csv.text(i, "kerntyp");
        const std::string variant = csv.text(i, "variant");
        const double d1 = csv.number(i, "d1"), d2 = csv.number(i, "d2"), d3 = csv.number(i, "d3");
        const double d4 = csv.optNumber(i, "d4").value_or(0.0);
        const double h1 = csv.number(i, "h1"), h2 = csv.number(i, "h2");
        const double ko = csv.number(i, "ko"), ky = csv.number(i, "ky");
        checkPositive(name, {d1, d2, d3, h1, h2, ko, ky});
        if (d2 >= d1 || d3 >= d2 || d4 >= d3 || h2 >= h1 || ky > 1)
            throw std::runtime_error(name + ": inconsistent dimensions");

        CoreRow row;
        row.kerntyp = name;
        row.family = family;
        if (variant == "std") {
        } else if (variant == "hole") {
            row.loch = true;
        } else if (variant == "lp") {
            row.lp = true;
        } else if (variant == "lp_hole") {
            row.lp = row.loch = true;
        } else {
            throw std::runtime_error(csv.path() + ": unknown variant " + variant);
        }
        row.anzeige = variant == "std";
        if ((d4 > 0) != row.loch)
            throw std::runtime_error(name + ": a centre hole needs d4 and only the hole variants have one");

        const double aPost = pi / 4 * (d3 * d3 - d4 * d4);
        const double aOuter = ko * pi / 4 * d3 * d3;  // outer limbs, relative to a solid post
        const double t = (h1 - h2) / 2;               // thickness of each base plate
        const double r3 = d3 / 2, r2 = d2 / 2;
        // The base plates carry the flux radially from the post to the outer
        // limbs over the fraction ky of the circumference: A(r) = 2π·r·t·ky.
        const double k = 2 * pi * t * ky;
        Kind post, outer, plates, cornersP, cornersO;
        post.add(h2, aPost);
        outer.add(h2, aOuter);
        plates.addIntegrals(2 * std::log(r2 / r3) / k, 2 * (1 / r3 - 1 / r2) / (k * k));
        const double wPost = (d3 - d4) / 2;
        const double wOuter = aOuter / (ky * pi * d2);
        addCorner(cornersP, wPost, aPost, t, k * r3);
        addCorner(cornersP, wPost, aPost, t, k * r3);
        addCorner(cornersO, wOuter, aOuter, t, k * r2);
        addCorner(cornersO, wOuter, aOuter, t, k * r2);

        const double w = bobbinWall(d1);
        const double build = (d2 - d3) / 2 - 1.2 * w;
        if (build <= 0 || h2 - 2 * w <= 0)
            throw std::runtime_error(name + ": winding window too small for the bobbin");
        row.hWickel = roundDim(h2 - 2 * w);
        row.An = roundDim(build * (h2 - 2 * w));
        row.Ln = roundDim(pi * (d3 + 2 * w + build));
        finish(row, {post, outer, plates, cornersP, cornersO}, std::min({aPost, aOuter, k * r3}));
        rows.push_back(row);
    }
    return rows;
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
    core.K1 = roundSignificant(k1, 4);
    core.K2 = roundTo(k2, 0.0001);
}

} // namespace gb::catalogue
