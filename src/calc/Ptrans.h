// Transferable power of a transformer on the selected core and material,
// limited by the temperature rises allowed for ferrite and copper:
//   P_ref = 0.8·Rth·Pv·V/10⁶ [K]  (the core's rise at the material's reference loss)
//   ΔB    = 2·B·((dTFe/P_ref)·(f_ref/f)^1.3)^(10/27), at most Bs25   [mT]
//   J     = √(10·dTCu/(Rth·fCu·ρ·An·Ln))/100, ρ = 2.1e-8 Ω·m         [A/mm²]
//   P     = k·fCu·f·ΔB/10⁶·Ae·An·J / √(Rac/Rdc)                      [W]
// with k = 1 (push-pull), 0.71 (single-ended), 0.62 (flyback).
#pragma once

#include <QString>
#include <optional>

#include "calc/InputRange.h"
#include "calc/Warning.h"

namespace gb::calc {

class TRow;

struct TPtransInputs {
  // The selected core variant and material.
  double Ae = 0;    // mm²
  double le = 0;    // mm
  double An = 0;    // winding cross-section, mm²
  double Ln = 0;    // mean length of turn, mm
  double Pv = 0;    // reference core loss, kW/m³
  double fRef = 0;  // its frequency, kHz
  double B = 0;     // its flux density, mT
  double Bs25 = 0;  // mT
  double dTmax = 0;  // the material's permitted temperature rise dT, K (0 = none given)
  double fmin = 0, fmax = 0;  // the material's range of use, kHz (0 = none given)
  QString materialName;

  double nePRth = 0;           // K/W
  double nePFreq = 25;         // kHz
  int rgPConverterType = 0;    // 0 push-pull, 1 single-ended, 2 flyback
  double nePTfCu = 0.4;        // copper space factor
  double neRacRdc = 1;         // 0 = not taken into account
  double nePTCu = 0;           // K
  double nePTFe = 0;           // K

  void SetSelection(const TRow& core, const TRow& material);
};

// Accepted inputs (the page's boxes, the options of `gaussbench-cli ptrans`):
//   Rth [K/W] 0.01 … 1000: a ferrite core set with its winding lies between
//     about 1 K/W (the largest cores) and 100 K/W (the smallest); a decade
//     is left either side;
//   f [kHz]: the common frequency range;
//   fCu: the copper space factor, 0.01 … 1;
//   Rac/Rdc 1 … 1000, or 0 = not taken into account: an AC resistance is never
//     below the DC resistance;
//   dTCu, dTFe [K] 0 … 200: a rise of 0 K transfers nothing (a valid answer);
//     200 K above any ambient is past the Curie temperature of every grade;
//     together they should stay within the material's dTmax, and f within its
//     range of use: below it and above dTmax PtransPlausibility warns beside
//     the results, above it FrequencyAboveUse refuses.
inline constexpr TInputRange kPtransRthRange{"nePRth", "rth", "Rth [K/W]", 0.01, 1000};
inline constexpr TInputRange kPtransFrequencyRange{"nePFreq", "f", "f [kHz]", kMinFrequencyKHz, kMaxFrequencyKHz};
inline constexpr TInputRange kPtransCopperRange{"nePTfCu", "fcu", "fCu", kMinCopperFactor, kMaxCopperFactor};
inline constexpr TInputRange kPtransRacRdcRange{"neRacRdc", "rac-rdc", "Rac/Rdc", 1, 1000, true};
inline constexpr TInputRange kPtransCopperRiseRange{"nePTCu", "dtcu", "dTCu [K]", 0, 200};
inline constexpr TInputRange kPtransFerriteRiseRange{"nePTFe", "dtfe", "dTFe [K]", 0, 200};
inline constexpr const TInputRange* kPtransRanges[] = {&kPtransRthRange,    &kPtransFrequencyRange,
                                                      &kPtransCopperRange, &kPtransRacRdcRange,
                                                      &kPtransCopperRiseRange, &kPtransFerriteRiseRange};

// The check of the typed inputs: the first value outside its range, or an
// empty list.
TWarnings CheckPtransInput(const TPtransInputs& in);
// Inputs that are possible but leave the material's data sheet: a rise
// dTCu + dTFe above the material's dTmax, a frequency below its range of use
// fmin … fmax.  The results are shown with these warnings.
TWarnings PtransPlausibility(const TPtransInputs& in);
// A frequency above the material's range of use is refused: there the core
// loss rises much faster than the model's (f_ref/f)^1.3 scaling, and the power
// it gives would be far too high.
std::optional<TWarning> FrequencyAboveUse(const TPtransInputs& in);

struct TPtransResults {
  std::optional<double> dB;  // mT, 2 decimals
  std::optional<double> J;   // A/mm², 1 decimal
  std::optional<double> P;   // W, 1 decimal
  TWarnings warnings;
};

// Throws std::invalid_argument ("Invalid type of convertor!") for a converter
// item other than 0, 1, 2.
TPtransResults CalculatePtrans(const TPtransInputs& in);

// Converter factor by item; 0 for an unknown item.
double ConverterFactor(int item);

// The presets the selection writes into the page: Rth of the core type and
// dt2 (= dT/2) of the material for both temperature rises.
double PresetRth(const TRow& coreType);
double PresetTemperatureRise(const TRow& material);

// Rac/Rdc from the wire page's last calculation (its unrounded Rac/Rdc at f),
// rounded to 2 decimals; nothing when the page has none (no Rac computed for
// the wire shown).
std::optional<double> RacRdcFromWire(std::optional<double> racRdc);

inline const QString kNoWireRacRdc = QStringLiteral("No valid values for Rdc and Rac in Wire calculation!");
inline const QString kInvalidConverter = QStringLiteral("Invalid type of convertor!");
inline const QString kNoReferenceLoss = QStringLiteral(
    "The catalogue lacks this material's reference core loss (Pv at f and B) or its Bs at 25 °C!");

}  // namespace gb::calc
