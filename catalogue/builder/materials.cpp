/*
 * Reads ferrite grade data from three tables joined by grade name and builds, per grade, models of
 * permeability against temperature, the normal magnetisation curve, hysteresis loop branches,
 * complex permeability against frequency and loss density. readGrades validates names, keys and
 * flags, and checks that a loss reference point and loss parameters appear together. The
 * GradeModel constructor solves its hidden constants by bisection in a fixed order: the bump
 * amplitude (shape25_ depends on it), then the saturation asymptotes, which use muiT and hence
 * shape25_, then the loop knees, then the loss coefficients. Every evaluation method reads those
 * members.
 */
#include "materials.h"

#include "constants.h"
#include "csv.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <stdexcept>

namespace gb::catalogue {

namespace {

constexpr double loopShape = 1.5;               // exponent of the loop branches

// Root of a monotone function on [lo, hi] by bisection.
double bisect(const std::function<double(double)>& f, double lo, double hi, const std::string& what)
{
    // Any sign change between the ends is accepted, whatever the direction, and a zero at an end
    // passes since the product is then 0.
    double flo = f(lo), fhi = f(hi);
    if (flo * fhi > 0)
        throw std::runtime_error("no solution for " + what);
    // Two hundred halvings far exceed double precision, so the bracket shrinks to adjacent
    // representable values.
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid);
        // Only the lower end's sign is tracked; the half whose ends differ in sign is kept.
        if ((fm < 0) == (flo < 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return 0.5 * (lo + hi);
}

double saturating(double x, double a, double n)
{
    // Odd in x, about x/a for |x| much below a and tending to ±1 far above it; with n = 1.5 and x
    // = a the value is 1/2^(2/3), about 0.63.
    return x / std::pow(std::pow(a, n) + std::pow(std::fabs(x), n), 1 / n);
}

bool flag(const CsvTable& csv, std::size_t row, const std::string& column)
{
    // number throws on an empty field, so a flag must be written out as exactly 0 or 1.
    const double v = csv.number(row, column);
    if (v != 0 && v != 1)
        throw std::runtime_error(csv.path() + ": " + column + " must be 0 or 1");
    return v == 1;
}

} // namespace

std::vector<Grade> readGrades(const CsvTable& grades, const CsvTable& permeability, const CsvTable& losses)
{
    // Later rows with the same name overwrite earlier ones in these maps without an error.
    std::map<std::string, std::size_t> permRow, lossRow;
    for (std::size_t i = 0; i < permeability.rows(); ++i)
        permRow[permeability.text(i, "Name")] = i;
    for (std::size_t i = 0; i < losses.rows(); ++i)
        lossRow[losses.text(i, "Name")] = i;

    // Names become column names of the curve tables.
    const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
    std::set<std::string> names;
    std::set<long long> keys;
    std::vector<Grade> out;
    for (std::size_t i = 0; i < grades.rows(); ++i) {
        Grade g;
        // The cast truncates toward zero, so an N of 2.9 becomes key 2.
        g.n = static_cast<long long>(grades.number(i, "N"));
        g.name = grades.text(i, "Name");
        // regex_match must cover the whole name, because the name is used as a column name.
        if (!std::regex_match(g.name, identifier))
            throw std::runtime_error("grade name '" + g.name + "' is not an SQL identifier");
        if (!names.insert(g.name).second || !keys.insert(g.n).second)
            throw std::runtime_error("grade " + g.name + ": duplicate name or key");
        g.aktuell = flag(grades, i, "Aktuell");
        g.leistung = flag(grades, i, "Leistung");
        g.mui = grades.number(i, "mui");
        g.tc = grades.number(i, "Tc");
        g.bs25 = grades.number(i, "Bs25");
        g.bs100 = grades.number(i, "Bs100");
        g.hc25 = grades.number(i, "Hc25");
        g.hc100 = grades.number(i, "Hc100");
        g.fmin = grades.number(i, "fmin");
        g.fmax = grades.number(i, "fmax");
        g.dichte = grades.number(i, "Dichte");
        g.dcresist = grades.number(i, "dcresist");
        g.dT = grades.number(i, "dT");
        g.fRef = grades.optNumber(i, "f");
        g.bRef = grades.optNumber(i, "B");
        g.tRef = grades.optNumber(i, "T");
        g.pvRef = grades.optNumber(i, "Pv");

        // Each grade needs a permeability row; surplus permeability rows are not checked, unlike
        // surplus loss rows.
        const auto p = permRow.find(g.name);
        if (p == permRow.end())
            throw std::runtime_error("grade " + g.name + " has no permeability model");
        const std::size_t r = p->second;
        g.t2 = permeability.number(r, "T2");
        g.m2 = permeability.number(r, "m2");
        g.w2 = permeability.number(r, "w2");
        g.hop = permeability.number(r, "hop");
        g.cR = permeability.number(r, "cR");
        g.nSat = permeability.number(r, "nsat");
        g.br25 = permeability.number(r, "Br25");
        g.br100 = permeability.number(r, "Br100");
        g.hMax = permeability.number(r, "Hmax");
        g.fr = permeability.number(r, "fr");
        g.tdr = permeability.number(r, "tdr");

        if (const auto l = lossRow.find(g.name); l != lossRow.end()) {
            const std::size_t k = l->second;
            LossParameters lp;
            lp.alphaH = losses.number(k, "alpha_h");
            lp.betaH = losses.number(k, "beta_h");
            lp.betaE = losses.number(k, "beta_e");
            lp.eddyShare = losses.number(k, "eddy");
            lp.tMin = losses.number(k, "Tmin");
            lp.kLow = losses.number(k, "kL");
            lp.kHigh = losses.number(k, "kH");
            lp.tEddy = losses.number(k, "Te");
            lp.fMax = losses.number(k, "fhi");
            lp.bMax = losses.number(k, "Bmax");
            lp.bfMax = losses.number(k, "BfMax");
            g.loss = lp;
        }
        // Either all four reference values are given with a loss row, or none are and no loss row
        // exists.
        const bool hasRef = g.fRef && g.bRef && g.tRef && g.pvRef;
        if (hasRef != g.loss.has_value())
            throw std::runtime_error("grade " + g.name + ": a loss model needs Pv at f, B, T and vice versa");
        if (g.leistung && !g.loss)
            throw std::runtime_error("power grade " + g.name + " has no loss model");
        out.push_back(g);
    }
    for (const auto& [name, row] : lossRow)
        if (!names.count(name))
            throw std::runtime_error("loss model for unknown grade " + name);
    return out;
}

GradeModel::GradeModel(const Grade& grade) : g_(grade)
{
    const Grade& g = g_;
    // Written as a negated conjunction, so a NaN in any field also fails.
    if (!(g.mui > 1 && g.tc > 25 && g.bs25 > g.bs100 && g.bs100 > 0 && g.hc25 > 0 && g.hc100 > 0 && g.hMax > g.hc25
          && g.fr > 0 && g.w2 > 0 && g.nSat > 0))
        throw std::runtime_error("grade " + g.name + ": implausible data-sheet values");

    // Amplitude of the secondary maximum so that µi(T2)/µi(25) = m2.
    auto ratio = [this](double bump) {
        // The lambda stores its trial value in bump_ because shape reads it for both T2 and 25; an
        // m2 that no bump in [0, 1e4] reaches makes bisect throw.
        bump_ = bump;
        return shape(g_.t2) / shape(25) - g_.m2;
    };
    bump_ = bisect(ratio, 0, 1e4, g.name + " secondary maximum");
    // Caching shape(25) only after bump_ is final makes muiT(25) equal mui exactly.
    shape25_ = shape(25);

    // Asymptote of the normal curve such that it reaches Bs at the loop tip.
    auto tip = [this](double t) {
        // For a trial asymptote the normal curve is evaluated at hMax and compared with bs(t);
        // since that curve always stays below its asymptote, the search starts at bs(t).
        return [this, t](double bsat) {
            const double y = mu0mT * (muiT(t) * g_.hMax + rayleigh(t) * g_.hMax * g_.hMax) / bsat;
            return bsat * y / std::pow(1 + std::pow(y, g_.nSat), 1 / g_.nSat) - bs(t);
        };
    };
    bsat25_ = bisect(tip(25), bs(25), 100 * bs(25), g.name + " saturation at 25 °C");
    bsat100_ = bisect(tip(100), bs(100), 100 * bs(100), g.name + " saturation at 100 °C");

    // Loop branches F(H ∓ Hc) with the knee a chosen for the remanence.
    auto loopKnee = [this](double t) {
        // As the knee a grows the ratio tends to hc/(hMax + hc), and as it shrinks the ratio tends
        // to 1, so Br/Bs must lie strictly between; with hc = 20 and hMax = 1200 the lower bound
        // is about 0.016.
        const double hcT = hc(t), target = br(t) / bs(t);
        if (!(target > hcT / (g_.hMax + hcT) && target < 1))
            throw std::runtime_error(g_.name + ": remanence out of range");
        // The search runs over log a, so twelve decades of knee position are halved evenly.
        return std::exp(bisect(
            [&](double la) {
                const double a = std::exp(la);
                return saturating(hcT, a, loopShape) / saturating(g_.hMax + hcT, a, loopShape) - target;
            },
            std::log(1e-6 * g_.hMax), std::log(1e6 * g_.hMax), g_.name + " loop"));
    };
    loopA25_ = loopKnee(25);
    loopA100_ = loopKnee(100);

    if (g.loss) {
        const LossParameters& l = *g.loss;
        const double f0 = *g.fRef, b0 = *g.bRef, t0 = *g.tRef, p0 = *g.pvRef;
        // The reference loss is split into hysteresis and eddy shares and divided by their
        // factors, so pv(f0, B0, T0) returns Pv exactly; with an eddy share of 0.2 and Pv of 100,
        // the terms are 80 and 20.
        ch_ = (1 - l.eddyShare) * p0 / (std::pow(f0, l.alphaH) * std::pow(b0, l.betaH) * thetaH(t0));
        ce_ = l.eddyShare * p0 / (f0 * f0 * std::pow(b0, l.betaE) * thetaE(t0));
        if (!lossTabulated(f0, b0, t0))
            throw std::runtime_error(g.name + ": the reference point lies outside the loss table");
    }
}

double GradeModel::shape(double t) const
{
    // Base level, the secondary maximum (anisotropy compensation), the
    // rise just below the Curie point and the collapse at Tc.
    const double x = (t - g_.t2) / g_.w2;
    const double body = 1 + bump_ * std::exp(-x * x) + g_.hop * std::exp((t - g_.tc) / 15);
    // A logistic cut-off equal to 0.5 at t = Tc − 4 and falling toward zero above it.
    const double curie = 1 / (1 + std::exp((t - g_.tc + 4) / 1.5));
    return body * curie;
}

double GradeModel::muiT(double t) const
{
    // The clamp keeps the permeability from dropping below 1 as the Curie factor collapses.
    return std::max(1.0, g_.mui * shape(t) / shape25_);
}

double GradeModel::bs(double t) const
{
    // Linear through Bs25 at 25 and Bs100 at 100, extrapolated outside; at 62.5 it gives their
    // midpoint.
    return g_.bs25 + (g_.bs100 - g_.bs25) * (t - 25) / 75;
}

double GradeModel::rayleigh(double t) const
{
    const double m = muiT(t);
    return g_.cR * m * m;
}

double GradeModel::saturationScale(double t) const
{
    // The asymptote switches in one step at 50; it is not interpolated, so 49 uses the 25 °C
    // value.
    return t < 50 ? bsat25_ : bsat100_;
}

double GradeModel::normalB(double h, double t) const
{
    // Rayleigh law µ0(µi·H + ν·H²) at low field, bent over to the asymptote.
    const double bsat = saturationScale(t);
    const double y = mu0mT * (muiT(t) * h + rayleigh(t) * h * h) / bsat;
    return bsat * y / std::pow(1 + std::pow(y, g_.nSat), 1 / g_.nSat);
}

double GradeModel::normalH(double b, double t) const
{
    // A b that the curve does not reach by 100·Hmax makes bisect throw.
    if (b <= 0)
        return 0;
    return bisect([&](double h) { return normalB(h, t) - b; }, 0, 100 * g_.hMax, g_.name + " normal curve");
}

double GradeModel::amplitudePermeabilityAtH(double h, double t) const
{
    // At h = 0 the ratio's limit is used, since the Rayleigh term vanishes and B/(µ0·H) tends to
    // µi(T).
    return h > 0 ? normalB(h, t) / (mu0mT * h) : muiT(t);
}

double GradeModel::loopAscending(double h, double t) const
{
    const double a = t < 50 ? loopA25_ : loopA100_;
    const double hcT = hc(t);
    // Each side is scaled by its own tip, so the branch is 0 at H = Hc, +Bs at H = Hmax and −Bs at
    // H = −Hmax.
    const double scale = h >= hcT ? saturating(g_.hMax - hcT, a, loopShape) : saturating(g_.hMax + hcT, a, loopShape);
    return bs(t) * saturating(h - hcT, a, loopShape) / scale;
}

double GradeModel::etaB(double t) const
{
    // Rayleigh: tanδh/µi = 4ν·B/(3π·µ0·µi³), so ηB = 4·cR/(3π·µ0·µi) in 1/T;
    // ×1e3 gives the unit 1e-6/mT.
    return 4 * g_.cR / (3 * pi * mu0 * muiT(t)) * 1e3;
}

double GradeModel::muReal(double f) const
{
    const double x = f / g_.fr;
    // Single relaxation: at f = fr a µi of 2001 gives a real part of 1001.
    return 1 + (g_.mui - 1) / (1 + x * x);
}

double GradeModel::muImag(double f) const
{
    const double x = f / g_.fr;
    // The relaxation term peaks at f = fr with (µi − 1)/2; the tdr term adds a loss proportional
    // to the real part.
    return (g_.mui - 1) * x / (1 + x * x) + muReal(f) * g_.mui * g_.tdr * 1e-6;
}

double GradeModel::tanDeltaOverMui(double f) const
{
    return muImag(f) / muReal(f) / g_.mui * 1e6;
}

double GradeModel::alphaF() const
{
    const double m25 = muiT(25);
    // Slope of µi(T) over the 30 K from 25 to 55, divided by µi(25)², scaled by 1e6.
    return (muiT(55) - m25) / (m25 * m25 * 30) * 1e6;
}

double GradeModel::thetaH(double t) const
{
    const LossParameters& l = *g_.loss;
    const double d = t - l.tMin;
    // A parabola in temperature equal to 1 at Tmin, with separate curvatures below and above it.
    return 1 + (t < l.tMin ? l.kLow : l.kHigh) * d * d;
}

double GradeModel::thetaE(double t) const
{
    // The resistivity falls with temperature, so this term rises.
    return std::exp((t - 25) / g_.loss->tEddy);
}

double GradeModel::hysteresisTerm(double f, double b, double t) const
{
    const LossParameters& l = *g_.loss;
    return ch_ * std::pow(f, l.alphaH) * std::pow(b, l.betaH) * thetaH(t);
}

double GradeModel::eddyTerm(double f, double b, double t) const
{
    return ce_ * f * f * std::pow(b, g_.loss->betaE) * thetaE(t);
}

double GradeModel::pv(double f, double b, double t) const
{
    return hysteresisTerm(f, b, t) + eddyTerm(f, b, t);
}

double GradeModel::alpha(double f, double b, double t) const
{
    const double ph = hysteresisTerm(f, b, t), pe = eddyTerm(f, b, t);
    // The local frequency exponent is the share-weighted mean of alphaH and 2: equal shares with
    // alphaH = 1.2 give 1.6.
    return (g_.loss->alphaH * ph + 2 * pe) / (ph + pe);
}

double GradeModel::beta(double f, double b, double t) const
{
    const double ph = hysteresisTerm(f, b, t), pe = eddyTerm(f, b, t);
    return (g_.loss->betaH * ph + g_.loss->betaE * pe) / (ph + pe);
}

bool GradeModel::lossTabulated(double f, double b, double t) const
{
    if (!g_.loss)
        return false;
    const LossParameters& l = *g_.loss;
    // Besides the table limits for f, B and B·f, B must stay at or below 85 % of Bs at that
    // temperature.
    return f <= l.fMax && b <= l.bMax && b * f <= l.bfMax && b <= 0.85 * bs(t);
}

double GradeModel::minimumLossTemperature() const
{
    double best = 0, bestPv = INFINITY;
    // Scans 0 to 200 °C in 0.1 K steps at the reference f and B; the strict comparison keeps the
    // lowest temperature on ties.
    for (int i = 0; i <= 2000; ++i) {
        const double t = 0.1 * i;
        const double p = pv(*g_.fRef, *g_.bRef, t);
        if (p < bestPv) {
            bestPv = p;
            best = t;
        }
    }
    return best;
}

} // namespace gb::catalogue
