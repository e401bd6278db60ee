// Ferrite grades: one physical model per grade, from which every table of
// the catalogue is sampled.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gb::catalogue {

class CsvTable;

// Power-loss model parameters (see README: "Power loss").
struct LossParameters {
    double alphaH = 0, betaH = 0;  // exponents of the hysteresis-type term
    double betaE = 0;              // flux exponent of the eddy/residual term (frequency exponent 2)
    double eddyShare = 0;          // share of the eddy/residual term at the reference point
    double tMin = 0;               // temperature of the minimum of the hysteresis term, °C
    double kLow = 0, kHigh = 0;    // curvature of the temperature factor below/above tMin, 1/K²
    double tEddy = 0;              // e-folding temperature of the eddy/residual term, K
    double fMax = 0;               // highest tabulated frequency, kHz
    double bMax = 0;               // highest tabulated flux density, mT
    double bfMax = 0;              // highest tabulated product B·f, mT·kHz
};

struct Grade {
    // Catalogue identity and data-sheet values.
    long long n = 0;
    std::string name;
    bool aktuell = true, leistung = false;
    double mui = 0, tc = 0, bs25 = 0, bs100 = 0, hc25 = 0, hc100 = 0;
    double fmin = 0, fmax = 0, dichte = 0, dcresist = 0, dT = 0;
    std::optional<double> fRef, bRef, tRef, pvRef;  // Pv and its reference point
    // Permeability model.
    double t2 = 0, m2 = 1, w2 = 1, hop = 0;  // µi(T): secondary maximum, its ratio, width, rise below Tc
    double cR = 0;                           // Rayleigh constant per µi²: ν = cR·µi², (A/m)^-1
    double nSat = 2;                         // sharpness of the saturation
    double br25 = 0, br100 = 0, hMax = 0;    // remanence (mT) and loop tip field (A/m)
    double fr = 0, tdr = 0;                  // relaxation frequency (kHz), residual tanδ/µi (1e-6)
    std::optional<LossParameters> loss;
};

std::vector<Grade> readGrades(const CsvTable& grades, const CsvTable& permeability, const CsvTable& losses);

class GradeModel {
public:
    explicit GradeModel(const Grade& grade);

    const Grade& grade() const { return g_; }

    // Initial permeability over temperature (°C); 1 above the Curie point.
    double muiT(double t) const;
    // Saturation flux density (mT): linear through the 25 °C and 100 °C values.
    double bs(double t) const;
    // Normal magnetisation curve at 25 °C or 100 °C: peak B (mT) at peak H (A/m)
    // and its inverse.  µa = B/(µ0·H).
    double normalB(double h, double t) const;
    double normalH(double b, double t) const;
    double amplitudePermeabilityAtH(double h, double t) const;
    // Static major loop at 25 °C or 100 °C: B (mT) on the ascending branch.
    double loopAscending(double h, double t) const;
    double hc(double t) const { return t < 50 ? g_.hc25 : g_.hc100; }
    double br(double t) const { return t < 50 ? g_.br25 : g_.br100; }
    // Hysteresis material constant ηB (1e-6/mT) at temperature t.
    double etaB(double t) const;
    // Complex permeability (series µ', µ'') at 25 °C, f in kHz.
    double muReal(double f) const;
    double muImag(double f) const;
    // Relative loss factor tanδ/µi (1e-6) at f.
    double tanDeltaOverMui(double f) const;
    // Temperature factor αF = (µ(55) − µ(25))/(µ(25)²·30 K), 1e-6/K.
    double alphaF() const;

    bool hasLoss() const { return g_.loss.has_value(); }
    // Sinusoidal power loss density (kW/m³), f kHz, B mT, T °C.
    double pv(double f, double b, double t) const;
    // Local exponents: α = ∂ln Pv/∂ln f, β = ∂ln Pv/∂ln B.
    double alpha(double f, double b, double t) const;
    double beta(double f, double b, double t) const;
    // Whether the grade has a loss figure there (inside its f, B and B·f
    // range and well below saturation).
    bool lossTabulated(double f, double b, double t) const;
    // Temperature of minimum loss at the reference point (°C).
    double minimumLossTemperature() const;

private:
    double shape(double t) const;  // unnormalised µi(T)
    double rayleigh(double t) const;
    double saturationScale(double t) const;
    double hysteresisTerm(double f, double b, double t) const;
    double eddyTerm(double f, double b, double t) const;
    double thetaH(double t) const;
    double thetaE(double t) const;

    Grade g_;
    double bump_ = 0;       // amplitude of the secondary maximum
    double shape25_ = 1;
    double bsat25_ = 0, bsat100_ = 0;  // asymptotes of the normal curve
    double loopA25_ = 0, loopA100_ = 0;
    double ch_ = 0, ce_ = 0;  // loss coefficients
};

} // namespace gb::catalogue
