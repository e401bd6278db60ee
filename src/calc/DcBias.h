// DC bias of a gapped inductor: from the wanted inductance L, the direct
// current Idc and the allowed drop dµrev of the reversible permeability, the
// working point on the Langevin magnetisation curve (scaled to Bs), then µe,
// air gap s, AL, turns N and the thickest wire whose N turns fit the winding
// window.  The curve shows µrev (or a quantity derived from it) of a core with
// the plot group's AL and N against Hdc or Idc, up to the flux density where
// the material's µa(B) table ends.
#pragma once

#include <QString>
#include <optional>

#include "calc/Curve.h"
#include "calc/InputRange.h"
#include "calc/Warning.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

class TRow;

struct TDcBiasInputs {
  // The selected core and material.
  double Ae = 0;  // mm²
  double le = 0;  // mm
  double An = 0;  // winding cross-section, mm²
  double mui = 0;
  double Bs25 = 0;   // mT
  double Bs100 = 0;  // mT
  QString materialName;
  int materialN = 0;

  int temperature = 0;  // 0 = 25 °C, 1 = 100 °C

  // "Input data".
  double L = 1;       // mH
  double Idc = 1;     // A
  double dmurev = 10; // %

  // true ("Calculate", a new selection): the plot group takes the design;
  // false ("Plot"): the curve is drawn for the plot group's AL and N.
  bool copyToPlot = true;
  double plotAl = 0;  // nH
  double plotN = 0;
  // The plot AL as its box shows it (curve title); empty = the number as is.
  QString plotAlText;

  int xAxis = 1;  // 0 = Hdc [A/m], 1 = Idc [A]
  int yAxis = 1;  // 0 = µrev, 1 = Lrev, 2 = Lrev·Idc²/2, 3 = µrev/µe

  void SetSelection(const TRow& core, const TRow& material);
};

// Accepted inputs (the page's boxes, the options of `gaussbench-cli dcbias`):
//   L [mH] 0.0001 … 10000: from 0.1 µH (a few turns on the smallest core) to
//     10 H (a mains choke);
//   Idc [A] 0.000001 … 10000: a DC-bias design needs a current; 1 µA is far
//     below any bias a ferrite notices, 10 kA far above any choke on one;
//   dµrev [%] 0.1 … 95: the working point is searched on the Langevin curve
//     for x = 0.1 … 10, where µrev has dropped by 0.07 % … 97 %;
//   plot Al [nH] 0.01 … 100000: above the largest AL of an ungapped core
//     (the core's own ungapped AL and air-path AL are checked besides);
//   plot N 1 … 100000 turns.
inline constexpr TInputRange kBiasLRange{"neBiasL", "l", "L [mH]", 0.0001, 10000};
inline constexpr TInputRange kBiasIdcRange{"neBiasIdc", "idc", "Idc [A]", 0.000001, 10000};
inline constexpr TInputRange kBiasDropRange{"neBiasDmurev", "drop", "dµrev [%]", 0.1, 95};
inline constexpr TInputRange kBiasPlotAlRange{"neBiasPlotAl", "plot-al", "Plot data Al [nH]", 0.01, 100000};
inline constexpr TInputRange kBiasPlotNRange{"neBiasPlotN", "plot-n", "Plot data N", 1, 100000, false, true};
inline constexpr const TInputRange* kDcBiasRanges[] = {&kBiasLRange, &kBiasIdcRange, &kBiasDropRange,
                                                      &kBiasPlotAlRange, &kBiasPlotNRange};

// The check of the typed inputs (the plot group only for "Plot"): the first
// refusal, or an empty list.
TWarnings CheckDcBiasInput(const TDcBiasInputs& in);

// The output group, rounded as shown.
struct TDcBiasDesign {
  double s = 0;     // mm, 2 decimals (RoundShown)
  double al = 0;    // nH, integer
  double n = 0;     // integer
  double mue = 0;   // integer
  QString wire;     // "GROESSE (AWG n)" or empty when no wire fits
};

// The design at the working point, before the page shows it: the unrounded
// figures, the output group as rounded, and whether the page shows it.
struct TDcBiasPoint {
  enum TVerdict {
    kShown,
    kOverloaded,   // no working point: the current asks for more than the core gives (BiasOverloadText)
    kNegativeGap,  // no working point, or µe above µi: the core without gap keeps the drop (kNegativeGap)
    kNoDesign,     // AL, N or µe impossible or rounding to 0 (kNoBiasDesign)
  };
  double X0 = 0;   // Langevin argument of the working point
  double mue = 0;  // unrounded µe, s [mm], AL [nH], N
  double s = 0;
  double al = 0;
  double n = 0;
  TDcBiasDesign shown;  // rounded as shown; no wire
  TVerdict verdict = kNoDesign;
};

// Working point (FindXnull), µe, s, AL and N of "Calculate" for a core (Ae
// [mm²], le [mm]) and a material (µi, Bs [mT] and µa at B = 0 at the chosen
// temperature), for L [mH] at Idc [A] with the drop dµrev [%].  The inputs
// are those CalculateDCBias has checked (CheckDcBiasInput; Ae, le, µi, Bs,
// µa(0) > 0).  The verdict is the page's: the first warning it shows in its
// place.
TDcBiasPoint DesignDcBias(double Ae, double le, double mui, double Bs, double mua0, double L, double Idc,
                          double dmurev);

struct TDcBiasResults {
  std::optional<TDcBiasDesign> design;
  // The plot group afterwards (unset = unchanged).
  std::optional<double> plotAl;
  std::optional<double> plotN;
  std::optional<double> plotL;  // mH, 4 decimals
  std::optional<TCurve> curve;
  TWarnings warnings;
};

// The whole calculation.  A material without a µa(B) column throws
// gb::data::NoDataError; so does an unreadable wire table.
TDcBiasResults CalculateDCBias(gb::data::TDm& dm, const TDcBiasInputs& in);

// The first wire in ascending AWG order whose N turns need less than the
// winding cross-section An: "GROESSE (AWG n)"; empty when An = 0 or none fits.
QString FindBiasWireSize(const gb::data::TDm& dm, double An, double N);

// Axis and chart titles by choice, and the reader's label text.
QString DcBiasXTitle(int xAxis);
QString DcBiasYTitle(int yAxis);
QString DcBiasChartTitle(int yAxis);
// "Idc=0.250[A]" from the title "Idc[A]" and 0.25 with 3 decimals; empty when
// the title has no "[" (the label then stays as it was).
QString DcBiasReaderText(const QString& title, double value, int decimals);

// A small current: the core without gap already keeps the drop (µe would lie above µi).
inline const QString kNegativeGap = QStringLiteral("Value s is negative, make another selection!");
// Its second line: the core without gap keeps the drop at this L and Idc, so
// the design needs more energy, a smaller drop or a smaller core.
inline const QString kNegativeGapHelp = QStringLiteral(
    "\nThe core without air gap already keeps µrev within dµrev [%] at this L and Idc: choose a larger L [mH] or "
    "Idc [A], a smaller dµrev [%], or a smaller core.");
inline const QString kNoMaterialData = QStringLiteral("No material data available!");
inline const QString kBiasNeedsCurrent =
    QStringLiteral("A DC-bias design needs a direct current: Idc [A] must be greater than 0!");
inline const QString kPlotAlPositive = QStringLiteral("The plot value Al [nH] must be greater than 0!");
inline const QString kPlotNPositive = QStringLiteral("The plot value N must be greater than 0!");
inline const QString kPlotAlTooHigh =
    QStringLiteral("The plot value Al [nH] is higher than the Al value of the core without air gap!");
// The current asks for more than the core gives at any gap within the drop.
QString BiasOverloadText(double L, double Idc, double dmurev);
// No wire of the table lets N turns fit the winding cross-section An.
QString NoBiasWireText(double n, double An);
inline const QString kNoBiasDesign =
    QStringLiteral("No design for these inputs: Al or N would be 0, make another selection!");

}  // namespace gb::calc
