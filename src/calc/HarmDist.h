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

struct THarmDistResults {
  std::optional<THarmGroup1> group1;  // derived from input 2: write into group 1
  std::optional<THarmGroup2> group2;  // derived from input 1: write into group 2
  std::optional<double> k3c;          // dB, integer; unset: the box keeps its value
  TWarnings warnings;
};

THarmDistResults CalculateHarmonicDistortion(const gb::data::TDm& dm, const THarmDistInputs& in);

// " (n)": the gauge of the thinnest wire of the wire table thicker than d
// (mm); empty when there is none.
QString GetNextAwgLabel(const gb::data::TDm& dm, double d);
// ηB at T (10⁻⁶/mT), interpolated between the rows of HBT; 0 when the table
// does not bracket T.  A material without a column throws NoMaterialData.
double GetHysteresisConstant(const gb::data::TDm& dm, const QString& name, double T);

// The wire field's text for a diameter: "0.12 (37)".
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
inline const QString kL1AboveUngapped =
    QStringLiteral("L1 is higher than the inductance of N1 turns on the core without air gap! Please check L1 and the turns.");

}  // namespace gb::calc
