// Design adviser: one requirement run through the page units for every
// displayed core type × every current grade, the designs that meet it ranked.
//
// Storage choke (DC with a triangular ripple), per core × grade:
//  1. "DC-BIAS" at 100 °C (Bs100 and the grade's µa(B) at 100 °C, the hot
//     case of a power choke): working point, µe, s, AL, N as the page
//     computes and rounds them (DesignDcBias).  No design where the page
//     shows none (no working point on the magnetisation curve, negative gap,
//     impossible values, N rounding to 0).  A gap beyond the fringe-flux
//     model's 3.5 mm, which the page shows with a warning, stays.  L is
//     the inductance as the page takes it: without bias; at Idc the
//     reversible inductance has fallen by at most dµrev.
//  2. Winding of the page's N turns: the thickest wire of the wire table
//     (ascending AWG) whose copper, N·π·d²/4 with d the bare diameter, takes
//     at most fCu of the winding cross-section An, and whose layers fit the
//     winding space: turns per layer = ⌊hWickel/D⌋ with D = d/√FCU the
//     overall diameter, layers m = ⌈N/turns per layer⌉, m·D ≤ An/hWickel.
//     Rdc = GetRdc (the wire page's resistance, unrounded); Rac = Fr·Rdc
//     with Fr = GetFr(d, f, m), the wire page's Dowell factor at f, from
//     the exact Rdc as the wire page takes it.
//  3. Pcu = Idc²·Rdc + (ΔI/(2√3))²·Rac.
//  4. B̂ac = L·ΔI/(2·N·Ae), Bdc = Bs100·L(X0) at the working point X0,
//     Bpk = Bdc + B̂ac < Bs100.
//  5. Core loss at (f, B̂ac, Ta + ΔT): Pv(sine) by the reader of the Pv page
//     (grid value, else the log-bilinear estimate between the four grid
//     values at that exact temperature), times r^(x−1) as "Non-sinusoidal
//     core loss density" scales it for its "Cont. flyback" waveform (the
//     flux rises in D·T and falls in (1 − D)·T: the ripple of a choke), r
//     rounded as the page shows it and x the grade's loss exponent (PVD;
//     between its flux densities linear in ln B).  Pcore = Pv·Ve.  Beside
//     it the iGSE for that waveform, with α, β of PV_STEINMETZ (bilinear in
//     ln f, ln B between the four grid points) and k from the reader's Pv.
//     No ripple: no core loss.  Outside the tables the loss is unknown: the
//     design stays, without Pcore, Ptotal and ΔT.
//  6. ΔT = Rth·(Pcu + Pcore) ≤ ΔT allowed; with an unknown core loss only
//     Rth·Pcu is checked.  A core type without Rth (the ring cores) cannot
//     show that it keeps ΔT: it meets no requirement (else the smallest
//     rings, with tens of watts of copper loss, would lead every list).
// Ranked by the smallest Ve, then the lowest Ptotal (unknown last).  Pareto:
// not dominated in (Ve, Ptotal) among the designs with a known loss.
//
// Transformer, per core × grade: the "Ptrans" unit as the page runs it,
// with the core type's Rth, the requirement's f, converter and fCu,
// Rac/Rdc 1 (the page's default) and ΔT split as the page splits the
// grade's dT: half to the copper, half to the ferrite.  The design meets
// the requirement where the shown Ptrans ≥ P.  Ta is kept with the
// requirement; the Ptrans estimate depends only on the temperature rises.
// Ranked by the smallest Ve, then the largest margin Ptrans/P.  Pareto: not
// dominated in (Ve small, margin large).
//
// A candidate that fails is counted under the first test it fails, in the
// order of the test enumerations below.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calc/CoreLoss.h"
#include "calc/DcBias.h"
#include "calc/InputRange.h"
#include "calc/Ptrans.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

// ---- the catalogue, read once -------------------------------------------

struct TAdviserCore {
  QString kerntyp;
  QString family;  // the designation up to its first blank: "ETD 34" → "ETD"
  double Ae = 0, le = 0, Ve = 0;  // mm², mm, mm³
  double An = 0, Ln = 0, hWickel = 0;  // mm², mm, mm
  double Rth = 0;          // K/W, 0 = none
  bool rthShown = false;   // the "Ptrans" page lists the type
};

struct TAdviserLosses;  // a grade's loss tables in memory

struct TAdviserGrade {
  QString name;
  double mui = 0, Bs25 = 0, Bs100 = 0;  // mT
  bool dcBias = false;  // on the "DC-BIAS" page's list (µa curves)
  double mua0 = 0;      // µa at B = 0 at 100 °C, as the page reads it; 0 = none
  double Pv = 0, fRef = 0, Bref = 0;  // reference loss kW/m³ at kHz, mT
  double dT = 0;        // the grade's temperature-rise limit, K
  double fmin = 0, fmax = 0;  // the grade's range of use, kHz (0 = not given)
  std::shared_ptr<const TAdviserLosses> losses;  // null: no loss tables
};

struct TAdviserWire {
  double awg = 0;
  double d = 0;    // bare diameter, mm
  double fcu = 0;  // copper over overall cross-section
};

struct TAdviserCatalogue {
  std::vector<TAdviserCore> cores;    // the displayed core types, in list order
  std::vector<TAdviserGrade> grades;  // the current grades, in list order
  std::vector<TAdviserWire> wires;    // ascending AWG: thickest first
};

// A few queries (the core and grade lists, the wire table, per grade its
// µa(0) and loss tables).  A failure of the core, grade or wire query throws
// gb::data::DataError; a grade without a curve just lacks that data.
TAdviserCatalogue ReadAdviserCatalogue(gb::data::TDm& dm);

// ---- the requirement ----------------------------------------------------

enum class TAdviserMode { kInductor, kTransformer };

struct TInductorRequirement {
  double L = 0;        // mH
  double Idc = 0;      // A
  double ripple = 0;   // ΔI peak-to-peak, A (0: DC choke)
  double f = 0;        // kHz
  double duty = 0.5;   // D
  double drop = 10;    // dµrev, %
  double Ta = 40;      // °C
  double dT = 40;      // K
  double fCu = 0.4;
};

struct TTransformerRequirement {
  double P = 0;        // W
  double f = 0;        // kHz
  int converter = 0;   // the "Ptrans" items: 0 push-pull, 1 single-ended, 2 flyback
  double Ta = 40;      // °C
  double dT = 40;      // K
  double fCu = 0.4;
};

struct TAdviserFilters {
  QStringList families;  // empty: all
  QStringList grades;    // empty: all current grades
  std::optional<double> maxVe;  // mm³: no larger core
  std::optional<int> top;      // only the first N designs in rank order
};

struct TAdviserInputs {
  TAdviserMode mode = TAdviserMode::kInductor;
  TInductorRequirement inductor;
  TTransformerRequirement transformer;
  TAdviserFilters filters;
  int threads = 0;  // 0: one per processor
};

// A requirement refused: the input by its command-line name ("l", "idc",
// "duty", "families", ...) and why, in the words of the unit whose input it
// is ("L [mH] must be from 0.0001 to 10000!").
struct TAdviserRefusal {
  QString input;
  QString text;
};

// Accepted requirements.  A quantity a page unit takes has that unit's range
// and check: L, Idc and dµrev those of "DC-BIAS" (CheckDcBiasInput), D that
// of the "Cont. flyback" waveform of "Non-sinusoidal core loss density"
// (CheckCoreLossInput), f the common frequency range, fCu that of "Ptrans".
// The rest are the adviser's own:
//   ΔI [A]: 0 (a DC choke) or the current range of "DC-BIAS";
//   ΔT [K] 0 … 200: the rise of the ferrite, as "Ptrans" limits its dTFe (0 K
//     is a requirement no core meets, a valid answer);
//   Ta [°C] -55 … 200: the ambient range of ferrite parts and beyond;
//   P [W] 0.001 … 1000000: from a milliwatt to far beyond what the largest
//     ferrite core transfers.
inline constexpr TInputRange kAdviseRippleRange{"", "ripple", "ΔI [A]", kBiasIdcRange.min, kBiasIdcRange.max, true};
inline constexpr TInputRange kAdviseFrequencyRange{"", "f", "f [kHz]", kMinFrequencyKHz, kMaxFrequencyKHz};
inline constexpr TInputRange kAdviseCopperRange{"", "fcu", "fCu", kPtransCopperRange.min, kPtransCopperRange.max};
inline constexpr TInputRange kAdviseRiseRange{"", "dt", "ΔT [K]", kPtransFerriteRiseRange.min,
                                              kPtransFerriteRiseRange.max};
inline constexpr TInputRange kAdviseAmbientRange{"", "ta", "Ta [°C]", -55, 200};
inline constexpr TInputRange kAdvisePowerRange{"", "p", "P [W]", 0.001, 1e6};
inline constexpr const TInputRange* kAdviseRanges[] = {
    &kBiasLRange,        &kBiasIdcRange,       &kBiasDropRange,   &kSinDeltaRange,        &kAdviseRippleRange,
    &kAdviseFrequencyRange, &kAdviseCopperRange, &kAdviseRiseRange, &kAdviseAmbientRange, &kAdvisePowerRange};

// The first refusal of a requirement, or nothing.
std::optional<TAdviserRefusal> CheckAdviserInputs(const TAdviserCatalogue& catalogue, const TAdviserInputs& in);
// Its first part, which needs no catalogue: the requirement's numbers
// (inductor or transformer, frequency, ambient, rise, copper factor), checked
// in the same order.  Nothing here means CheckAdviserInputs goes on to the
// filters against the catalogue.
std::optional<TAdviserRefusal> CheckAdviserRequirement(const TAdviserInputs& in);

// ---- the results --------------------------------------------------------

enum TInductorTest {
  kInductorNoData,       // core or grade without the data "DC-BIAS" needs
  kInductorNoDesign,     // "DC-BIAS" shows no design
  kInductorWinding,      // no wire's N turns fit at fCu
  kInductorSaturation,   // Bpk ≥ Bs100
  kInductorNoRth,        // no thermal resistance: the temperature rise is unknown
  kInductorTemperature,  // hotter than ΔT
  kInductorTestCount
};
enum TTransformerTest {
  kTransformerNoRth,   // the core type has no thermal resistance
  kTransformerNoData,  // grade or core without what "Ptrans" needs
  kTransformerFrequency,  // f outside the grade's range of use (above it "Ptrans" refuses it)
  kTransformerPower,   // Ptrans < P
  kTransformerTestCount
};
// "noData", "saturation", ... (machine-readable) and a phrase for a report.
QString AdviserTestKey(TAdviserMode mode, int test);
QString AdviserTestText(const TAdviserInputs& in, int test);

struct TInductorDesign {
  int core = -1, grade = -1;  // indexes into the catalogue
  QString kerntyp, gradeName;
  // "DC-BIAS" at 100 °C, as the page shows them.
  double s = 0, al = 0, n = 0, mue = 0;
  double X0 = 0;  // working point
  // Winding.
  QString wire;   // "0.8118 (AWG 20)"
  double awg = 0, d = 0;  // bare diameter, mm
  double layers = 0;
  double fCu = 0;     // copper fill reached: N·π·d²/(4·An)
  double rdc = 0;     // Ω
  double racRdc = 0;  // Dowell factor at f
  double rac = 0;     // Ω
  // Flux, mT.
  double bdc = 0, bac = 0, bpk = 0, bs = 0;
  // Losses, W; without a value where the loss tables give none.
  std::optional<double> pvSine;     // kW/m³, the Pv page's reader at (f, B̂ac, Ta + ΔT)
  std::optional<double> pv;         // kW/m³, scaled by the equivalent frequency
  std::optional<double> pCore;      // Pv·Ve
  std::optional<double> pCoreIgse;  // the iGSE estimate
  double pCu = 0;
  std::optional<double> pTotal;
  std::optional<double> dT;  // K; none without the core loss
  double ve = 0;  // mm³
  bool pareto = false;
};

struct TTransformerDesign {
  int core = -1, grade = -1;
  QString kerntyp, gradeName;
  double ptrans = 0;  // W, as the page shows it
  double margin = 0;  // Ptrans / P
  double dB = 0;      // mT
  double J = 0;       // A/mm²
  double rth = 0;     // K/W
  double ve = 0;      // mm³
  bool pareto = false;
};

struct TAdviserResults {
  TAdviserMode mode = TAdviserMode::kInductor;
  int candidates = 0;  // core types × grades after the filters
  int feasible = 0;    // designs that meet the requirement (before top N)
  std::vector<int> failures;  // by test
  std::vector<TInductorDesign> inductors;       // rank order
  std::vector<TTransformerDesign> transformers;  // rank order
  bool cancelled = false;
  // What the user should know about the whole result: a core temperature
  // Ta + ΔT the loss tables do not hold, and how many of the designs listed
  // lack the core loss or its iGSE estimate, and why.
  QStringList warnings;
};

// For a caller that runs the sweep off its own thread: set `cancel` to stop
// (the results then hold what was done); `done` counts the candidates
// evaluated of `total`.  The callbacks get each core type's designs as they
// come, from a worker thread, one call at a time.
struct TAdviserProgress {
  std::atomic<bool> cancel{false};
  std::atomic<int> done{0};
  std::atomic<int> total{0};
  std::function<void(const std::vector<TInductorDesign>&)> onInductors;
  std::function<void(const std::vector<TTransformerDesign>&)> onTransformers;
};

// The sweep.  Throws std::invalid_argument with the refusal's text for
// inputs CheckAdviserInputs refuses.
TAdviserResults Advise(const TAdviserCatalogue& catalogue, const TAdviserInputs& in,
                       TAdviserProgress* progress = nullptr);

// "All 7710 candidates fail: 7000 saturate, 710 run hotter than 40 K."
// Empty when some design meets the requirement.
QString AdviserFailureSummary(const TAdviserInputs& in, const TAdviserResults& results);

// Non-dominated flags of points (a, b), both to be small: a point is
// dominated when another is no larger in both and smaller in one.
std::vector<bool> ParetoFront(const std::vector<std::pair<double, double>>& points);

}  // namespace gb::calc
