// Wire calculation: the thickest round copper wire of table DRAHT whose
// overall diameter fits the pitch m·hWickel/N of a winding of N turns in m
// layers, its window fill factor and DC resistance, and the AC-to-DC
// resistance ratio (Dowell) over frequency and at one frequency.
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

struct TWireInputs {
  // The selected core (and the material, whose key tags the curve).
  double An = 0;       // winding cross-section, mm²
  double hWickel = 0;  // winding height, mm
  double Ln = 0;       // mean length of turn, mm
  int materialN = 0;

  double neLayer = 1;              // layers m
  QString layerText = "1";         // m as the box shows it (for the curve title)
  double neNTotal = 0;             // turns N
  double neWireFreq = 10;          // kHz, for d_p and Rac
  bool interactive = true;         // the command (true) or entering the page (false)

  void SetSelection(const TRow& core, const TRow& material);
};

// Accepted inputs (the page's boxes, the options of `gaussbench-cli wire`):
//   N-total 1 … 100 000 whole turns: from a single turn to hair-thin wire on
//     the largest bobbin; beyond, no wire of the table fits any core;
//   Layer 1 … 1000 whole layers (a partly filled last layer counts as one):
//     less than one layer is no winding (Rac/Rdc would fall below 1), and a
//     thousand layers are more than any ferrite core's window holds;
//     a layer also holds at least one turn, so Layer ≤ N-total;
//   f [kHz]: the common frequency range, 0.001 … 100 000.
inline constexpr TInputRange kWireTurnsRange{"neNTotal", "turns", "N-total", 1, 100000, false, true};
inline constexpr TInputRange kWireLayersRange{"neLayer", "layers", "Layer", 1, 1000, false, true};
inline constexpr TInputRange kWireFrequencyRange{"neWireFreq", "f", "f [kHz]", kMinFrequencyKHz, kMaxFrequencyKHz};
inline constexpr const TInputRange* kWireRanges[] = {&kWireTurnsRange, &kWireLayersRange, &kWireFrequencyRange};

// The check of the typed inputs: N = 0 ("insert N"), each range, Layer ≤
// N-total; f only on the command (entering the page computes no Rac).  The
// first refusal, or an empty list.
TWarnings CheckWireInput(const TWireInputs& in);

struct TWireResults {
  // The chosen wire: fill factor (rounded to an integer), the text of the
  // wire box ("0.5 (AWG 24)") and its bare diameter (0 while none is chosen).
  std::optional<double> fw;
  std::optional<QString> wire;
  double wireLength = 0;
  // Shown values: RoundShown to the decimals given (a small value keeps two
  // significant digits instead of showing 0).
  std::optional<double> rdc;  // Ω, 3 decimals
  std::optional<TCurve> curve;
  std::optional<double> dp;   // skin depth, mm, 3 decimals
  std::optional<double> rac;  // Ω, 2 decimals, from the exact Rdc; unset = not computed for this wire
  // Rac/Rdc at f (Dowell's factor), unrounded: what "Get Rac/Rdc" of Ptrans takes.
  std::optional<double> racRdc;
  TWarnings warnings;
  // The inputs were refused, the core lacks its winding data or no wire fits
  // them: nothing is computed.  (The page empties every result box it gets no
  // value for: nothing shown may belong to other inputs.)
  bool clear = false;
  // An input box that gets the focus without a message (entering the page with N = 0).
  QString focus;
  // A failure the window reports as an error (fw and the wire are shown, nothing after).
  QString error;
};

// The whole page calculation.  The wire table is read through the store;
// a table that cannot be read throws gb::data::NoDataError.
TWireResults CalculateWire(const gb::data::TDm& dm, const TWireInputs& in);

// The points of the Rac/Rdc curve: f = 0.05·2^i kHz for i = 1 … 15.
TCurve RacRdcCurve(double wireLength, double layers, const QString& layerText, int tag);

// The reader's texts for a point of the chart: "f =12.34[kHz]" (empty when
// the axis title has no unit in brackets) and "Rac/Rdc=1.23[-]".
QString WireReaderXText(const QString& bottomTitle, double x);
QString WireReaderYText(double y);

inline const QString kInsertN = QStringLiteral("Please insert value in field N!");
inline const QString kFillFactorSurpassed = QStringLiteral("Window fill factor surpassed 100%!");
inline const QString kLayersAboveTurns = QStringLiteral("Layer must not exceed N-total: a layer holds at least one turn!");
// No wire of the table is thin enough for the pitch (mm) of the winding.
QString NoWireFitsText(double pitch, double thinnestOverall);
inline const QString kRacBeyondDowell =
    QStringLiteral("No Rac at this frequency: the wire is thicker than 400 skin depths, beyond the Dowell formula!");
// A row of the wire table with a bare diameter or copper factor that is not positive.
QString InvalidWireRowText(double awg);

}  // namespace gb::calc
