// Third-harmonic distortion k3c of a transformer caused by the hysteresis of
// its ferrite core, and the two descriptions of the transformer:
//   input 1: turn ratio N1:N2, L1 at 25 °C, winding resistances R1, R2 and
//            copper fill factor fCu of the winding window;
//   input 2: turns N1, N2, AL at 25 °C and the bare wire diameters d1, d2.
// "Calculate" completes the other description from the selected one, then
// computes k3c from the inductance at T, the material's hysteresis constant
// ηB(T) (table HBT) and the core distortion factor CDF:
//   LT = L0·µi(T)·µi(25)·L1 / (L0·µi(T)·µi(25) + L1·(µi(25) − µi(T))),
//        L0 = N1²·µ0·Ae/le (same air gap at T as at 25 °C),
//   V  = ηB·0.6/(µ0·10⁷)·U/(2πf)·LT,
//   W  = ((n²/R2 + 1/R1)·ρ/fCu)^1.5,  n = N2/N1,
//   K  = V·W·CDF·0.01 / √(1 + (6πf·LT·(n²/RL + 1/RS))²),  k3c = 20·log10 K.
// Units: mm, mm², mH, nH (AL), Ω, kHz, V rms, °C; ρ = 17.2·10⁻⁶ Ω·mm.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

#include "calc/InputRange.h"
#include "calc/Warning.h"
#include "data/DataErrors.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

class TRow;

// Input 1 (also what input 2 writes back).
struct THarmGroup1 {
  double N1 = 1, N2 = 1;  // turn ratio N1 : N2
  double L1 = 1;          // mH at 25 °C
  double R1 = 1, R2 = 1;  // Ω
  double fCu = 0.5;
};

// Input 2 (also what input 1 writes back).  The diameters as the wire
// fields show them: "0.25 (30)" or a plain number.
struct THarmGroup2 {
  double N1 = 1, N2 = 1;
  double Al = 1;  // nH at 25 °C
  QString d1, d2;
};

struct THarmDistInputs {
  // The selected core and material.
  double Ae = 0, le = 0, An = 0, Ln = 0, CDF = 0;
  QString materialName;

  // "Circuit conditions".
  double f = 1;              // kHz
  double Rs = 1;             // Ω
  double U = 1;              // V rms
  double Rl = 1;             // Ω
  QString T = QStringLiteral("25");  // °C, as typed

  bool input1 = true;  // which description is given
  THarmGroup1 g1;
  THarmGroup2 g2;

  void SetSelection(const TRow& core, const TRow& material);
};

// Accepted inputs (the page's boxes, the options of `gaussbench-cli k3c`):
//   f [kHz]: the common frequency range;
//   R_S, R_L [Ω] 0.001 … 10⁹: a source or load of 0 Ω (or an open circuit)
//     leaves the model without a distortion to speak of;
//   U [Vrms] 0.000001 … 10000: from signal levels to mains transformers;
//   T [°C] −55 … 250: the components' operating range; every grade of the
//     catalogue has passed its Curie temperature well below 250 °C;
//   turn ratio N1, N2 0.001 … 1000 each;  L1 (25°C) [mH] 0.0001 … 100000;
//   R1, R2 [Ω] 0.000001 … 10⁶: one turn of thick copper has some 100 µΩ;
//   fCu: the copper space factor 0.01 … 1;
//   N1, N2 1 … 100000 whole turns;  Al (25°C) [nH] 0.01 … 100000 (the largest AL of
//   an ungapped core stays below); d1, d2 [mm] 0.01 … 10 (magnet wire).
inline constexpr TInputRange kHarmFrequencyRange{"neccFreq", "f", "f [kHz]", kMinFrequencyKHz, kMaxFrequencyKHz};
inline constexpr TInputRange kHarmRsRange{"neccRs", "rs", "R_S [Ω]", 0.001, 1e9};
inline constexpr TInputRange kHarmURange{"neccVolt", "u", "U [Vrms]", 0.000001, 10000};
inline constexpr TInputRange kHarmRlRange{"neccRl", "rl", "R_L [Ω]", 0.001, 1e9};
inline constexpr TInputRange kHarmTRange{"cbccTemp", "t", "T [°C]", kMinTemperatureC, kMaxTemperatureC};
inline constexpr TInputRange kHarmRatioN1Range{"neInput1N1", "ratio", "Turn ratio N1:N2", 0.001, 1000};
inline constexpr TInputRange kHarmRatioN2Range{"neInput1N2", "ratio", "Turn ratio N1:N2", 0.001, 1000};
inline constexpr TInputRange kHarmL1Range{"neInput1L1", "l1", "L1 (25°C) [mH]", 0.0001, 100000};
inline constexpr TInputRange kHarmR1Range{"neInput1R1", "r1", "R1 [Ω]", 0.000001, 1e6};
inline constexpr TInputRange kHarmR2Range{"neInput1R2", "r2", "R2 [Ω]", 0.000001, 1e6};
inline constexpr TInputRange kHarmFcuRange{"neInput1fCu", "fcu", "fCu", kMinCopperFactor, kMaxCopperFactor};
inline constexpr TInputRange kHarmN1Range{"neInput2N1", "n1", "N1", 1, 100000, false, true};
inline constexpr TInputRange kHarmN2Range{"neInput2N2", "n2", "N2", 1, 100000, false, true};
inline constexpr TInputRange kHarmAlRange{"neInput2Al", "al", "Al (25°C) [nH]", 0.01, 100000};
inline constexpr TInputRange kHarmD1Range{"cbInput2D1", "d1", "d1 [mm] (AWG)", 0.01, 10};
inline constexpr TInputRange kHarmD2Range{"cbInput2D2", "d2", "d2 [mm] (AWG)", 0.01, 10};
inline constexpr const TInputRange* kHarmDistRanges[] = {
    &kHarmFrequencyRange, &kHarmRsRange, &kHarmURange,  &kHarmRlRange, &kHarmTRange,  &kHarmRatioN1Range,
    &kHarmRatioN2Range,   &kHarmL1Range, &kHarmR1Range, &kHarmR2Range, &kHarmFcuRange, &kHarmN1Range,
    &kHarmN2Range,        &kHarmAlRange, &kHarmD1Range, &kHarmD2Range};

// The check of the typed inputs: the circuit and the description given (an
// empty wire field: "This field must be filled!").  The first refusal, or an
// empty list.
TWarnings CheckHarmDistInput(const THarmDistInputs& in);

struct THarmDistResults {
  std::optional<THarmGroup1> group1;  // derived from input 2: write into group 1
  std::optional<THarmGroup2> group2;  // derived from input 1: write into group 2
  std::optional<double> k3c;          // dB, integer; unset: the page empties its box
  // Refusals, and why k3c was not computed (no table data at T: naming the
  // temperatures the material's tables cover).
  TWarnings warnings;
  bool refused = false;  // an input was refused
};

THarmDistResults CalculateHarmonicDistortion(const gb::data::TDm& dm, const THarmDistInputs& in);

// " (n)": the gauge of the thinnest wire of the wire table thicker than d
// (mm); empty when there is none.
QString GetNextAwgLabel(const gb::data::TDm& dm, double d);
// ηB at T (10⁻⁶/mT), interpolated between the rows of HBT; 0 when the table
// does not bracket T.  A material without a column throws NoMaterialData.
double GetHysteresisConstant(const gb::data::TDm& dm, const QString& name, double T);

// The wire field's text for a diameter: "0.12 (37)" (a diameter below 0.005 mm
// with two significant digits).
QString WireText(const gb::data::TDm& dm, double d);
// The diameter in a wire field's text (the part before "(").
double WireDiameter(const QString& text);

class NoMaterialData : public gb::data::DataError {
 public:
  NoMaterialData() : DataError(QStringLiteral("No material data available!")) {}
};

inline constexpr double kCopperRho = 17.2;  // 10⁻⁶ Ω·mm
inline constexpr double kFcuMin = 0.25;
inline constexpr double kFcuMax = 0.75;

inline const QString kNoBobbin = QStringLiteral("No bobbin parameters is defined for this core shape!");
inline const QString kNoCdf = QStringLiteral("No core distortion factor defined for this core shape!");
inline const QString kFieldMustBeFilled = QStringLiteral("This field must be filled!");
inline const QString kMustBePositive = QStringLiteral("Value must be greater than zero!");
QString FcuOutOfRangeText();  // "fCu out of range (0.25 - 0.75). Please check your design!"
inline const QString kLessThanOneTurn =
    QStringLiteral("The design gives less than one turn! Please check R1, R2, fCu and L1.");
inline const QString kNoDistortionFactor =
    QStringLiteral("k3c not computed: the distortion factor is no positive number for these inputs.");
inline const QString kL1AboveUngapped =
    QStringLiteral("L1 is higher than the inductance of N1 turns on the core without air gap! Please check L1 and the turns.");

}  // namespace gb::calc
