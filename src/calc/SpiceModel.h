// A designed inductor as a SPICE subcircuit for circuit simulation: the
// roll-off of its inductance under DC bias, its winding resistance (Rdc,
// and optionally Rac at one frequency) and optionally its core loss as a
// parallel resistance at one operating point.
//
// The inductance.  The DC-bias curve is the reversible permeability of the
// biased core turned into an inductance: the small-signal (incremental)
// inductance L(I) = dΦ/dI at the DC current I, not the chord inductance
// Φ(I)/I.  The model integrates it to the flux linkage
//   Φ(I) = ∫₀^I L(i) di
// with L taken linear between the curve's points (the line the chart draws),
// so Φ is exactly piecewise quadratic and a simulator's small-signal
// inductance at bias I, dΦ/dI, is L(I) of the curve itself.  From I = 0 to
// the curve's first point L rises to L(0) = N²·AL, the curve's own limit
// at zero bias (µrev → µi); past its last point L stays flat, and the file
// says so in a warning line.  L is symmetric in ±I (Φ odd).
//
// The SPICE constructs, each one in the common subset of ngspice and
// LTspice:
//   R, C               plain resistors and capacitors.  No L element: a
//                      simulator may give its inductors a series resistance
//                      of its own, which would spoil the exact Rdc.
//   V  n+ n- 0         zero-volt sources as current sensors.
//   H  n+ n- Vx gain   current-controlled voltage source (linear).
//   E  n+ n- c+ c- g   voltage-controlled voltage source (linear).
//   B  n+ n- V=expr    behavioural voltage source whose expression uses only
//                      + - *, numbers, the current i(Vx) of a V source of the
//                      subcircuit and uramp(x) = max(x, 0).
// Tables are written out with uramp(): the two simulators name their table
// functions differently (ngspice's B source knows pwl() but rejects table(),
// LTspice's knows table()), and their E-source table forms differ too
// (ngspice: TABLE {expr} = (x, y) ...; LTspice: table=(x, y, ...) over a
// pair of control nodes).  With c_k the change of slope of L at the point I_k,
//   Φ(I) = L(0)·I + Σ c_k/2·(uramp(I − I_k)² − uramp(−I − I_k)²)
// is the linear interpolation of the table, integrated exactly; no fitted
// formula.  Powers are written as products: "^" is XOR in LTspice's B source.
// The table itself stands in the file as comment lines.  The B source gives
// Φ(I)/L(0) (in amperes, well scaled for the solver's tolerances); a
// capacitor of L(0) farads turns it into the current dΦ/dt, which an H source
// puts across the terminals.  Continuation lines start with "+"; comments
// are whole lines starting with "*"; the file is plain ASCII.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "calc/InputRange.h"
#include "calc/Warning.h"
#include "magnetics/Numeric.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

class TRow;
struct TDcBiasInputs;
struct TInductorRequirement;
struct TInductorDesign;

// Rac at one frequency.
struct TSpiceRac {
  double f = 0;       // kHz
  double rac = 0;     // Ω
  double layers = 0;  // winding layers of the Dowell factor
};

// The core loss at one operating point: sinusoidal flux of amplitude B̂ at f.
struct TSpiceCoreLoss {
  double f = 0;      // kHz
  double bPeak = 0;  // mT
  double pv = 0;     // kW/m³ at f, B̂ and the design's temperature
  double ve = 0;     // mm³
  double ae = 0;     // mm²
};

// Everything the file says about one designed inductor.
struct TSpiceInputs {
  QString core;             // core type, as the catalogue names it
  QString material;         // grade
  double temperature = 25;  // °C of the material data
  double gap = 0;           // mm, as the page shows it
  double al = 0;            // nH
  double n = 0;             // turns
  QString asked;            // what the design was asked for (one line, may be empty)
  QString wire;             // "1.2908 (AWG 16)"
  double rdc = 0;           // Ω, exact
  double ln = 0;            // mean length of turn, mm (named beside Rdc)
  // The roll-off: the small-signal inductance Lrev [mH] over the DC current
  // Idc [A], points in rising current (the DC-bias curve on "Lrev" over "Idc").
  std::vector<gb::magnetics::TRealPoint> curve;
  QString curveEnd;  // why the curve ends where it does ("the µa(B) table ends")
  std::optional<TSpiceRac> rac;
  std::optional<TSpiceCoreLoss> coreLoss;
  QStringList warnings;  // the design's own warnings: warning lines of the file
  QString version;  // program version
  QString date;     // ISO date
};

struct TSpiceModel {
  QString name;        // the subcircuit's name
  QByteArray text;     // the file; empty when the model was refused
  TWarnings warnings;  // refusals, and options the model could not honour
  QStringList notes;   // the file's warning lines (without "* WARNING: ")
  // The figures in the file, unrounded.
  double l0 = 0;  // mH, N²·AL
  double rdc = 0;
  std::optional<double> rac;  // Ω at the Rac frequency
  std::optional<double> rp;   // Ω
  double lastCurrent = 0;     // A, where the table ends
};

// A subcircuit name from the core and grade that every simulator takes:
// letters, digits and "_", starting with a letter ("ETD 34", "KX3" →
// "ETD_34_KX3").
QString SpiceSubcktName(const QString& core, const QString& material);

// The file.
TSpiceModel BuildSpiceModel(const TSpiceInputs& in);

// The options of the export (0 = not wanted).
struct TSpiceOptions {
  double racF = 0;    // kHz: Rac at this frequency
  double layers = 0;  // winding layers for Rac; 0 = as many as the winding needs
  double lossF = 0;   // kHz: core loss at this frequency ...
  double lossB = 0;   // mT: ... and this flux amplitude
};

// Accepted options (the export dialog's boxes, the options of
// `gaussbench-cli dcbias ... --spice FILE`):
//   Rac f, loss f [kHz]: the common frequency range;
//   layers 1 … 1000, as on the wire page;
//   B̂ [mT] 0.1 … 1000: above any ferrite's saturation, below any loss
//     table's first figure.
inline constexpr TInputRange kSpiceRacFRange{"neSpiceRacF", "spice-rac-f", "Rac at f [kHz]", kMinFrequencyKHz,
                                             kMaxFrequencyKHz, true};
inline constexpr TInputRange kSpiceLayersRange{"neSpiceLayers", "spice-layers", "Layers", 1, 1000, true};
inline constexpr TInputRange kSpiceLossFRange{"neSpiceLossF", "spice-loss-f", "Core loss at f [kHz]",
                                              kMinFrequencyKHz, kMaxFrequencyKHz, true};
inline constexpr TInputRange kSpiceLossBRange{"neSpiceLossB", "spice-loss-b", "Core loss at B [mT]", 0.1, 1000,
                                              true};
inline constexpr const TInputRange* kSpiceRanges[] = {&kSpiceRacFRange, &kSpiceLayersRange, &kSpiceLossFRange,
                                                     &kSpiceLossBRange};

// The check of the options: each range; loss f and B̂ go together; layers
// only with an Rac frequency.  The first refusal, or an empty list.
TWarnings CheckSpiceOptions(const TSpiceOptions& options);

// One design from the catalogue's point of view: what a page (or a list of
// designs) has, the rest is looked up.
struct TSpiceDesign {
  QString core;      // core type name
  QString material;  // grade name (the loss table's column)
  int temperature = 0;  // 0 = 25 °C, 1 = 100 °C
  double Ae = 0, le = 0, Ln = 0, hWickel = 0;  // mm², mm, mm, mm
  double gap = 0;  // mm
  double al = 0;   // nH
  double n = 0;
  QString wire;  // the wire as the wire lookup names it: "GROESSE (AWG n)"
  std::vector<gb::magnetics::TRealPoint> curve;  // Lrev [mH] over Idc [A]
  QString curveEnd;
  QString asked;
  QStringList warnings;  // the design's own warnings, for the file
};

// The model of one design: Rdc of the wire from the wire table (the same
// formula as the wire page, unrounded), Rac by Dowell's factor for the
// layers the winding needs (or those given), the loss density from the loss
// table at the design's temperature.  An option the catalogue has no data
// for is left out with a warning.
TSpiceModel SpiceModelOfDesign(gb::data::TDm& dm, const TSpiceDesign& design, const TSpiceOptions& options,
                               const QString& version, const QString& date);

// The DC-bias page's design (its inputs as the page reads them, with the
// design's plot group and the curve on "Lrev" over "Idc"); refused with the
// page's own warnings when it has no design.
TSpiceModel DcBiasSpiceModel(gb::data::TDm& dm, TDcBiasInputs in, const TRow& core, const QString& coreName,
                             const TSpiceOptions& options, const QString& version, const QString& date);

// A choke of the design adviser's list: the "DC-BIAS" design at 100 °C the
// row stands for (the page's s, AL and N must be the row's, else the model
// is refused), wound with the row's wire; Rac at the requirement's
// frequency with the row's layers (so Rdc and Rac are the row's).  No core
// loss: the adviser's loss is that of a triangular ripple, which a
// resistance for one sine amplitude would misstate.
TSpiceModel AdviserSpiceModel(gb::data::TDm& dm, const TInductorRequirement& req, const TInductorDesign& design,
                              const TRow& core, const TRow& material, const QString& version, const QString& date);

inline const QString kSpiceLossNeedsBoth =
    QStringLiteral("The core loss needs both its frequency f [kHz] and its flux amplitude B [mT]!");
inline const QString kSpiceLayersNeedRac = QStringLiteral("Layers are used only for Rac: give its frequency too!");
// The file name filter of the save dialog.
inline const QString kSpiceFileFilter = QStringLiteral("SPICE models (*.lib *.cir *.sub)");

}  // namespace gb::calc
