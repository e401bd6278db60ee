// AL value and air gap: three independent conversions between AL, air gap s,
// µe and inductance L of the selected core and material.
//   without fringe flux: s ↔ AL with the plain gap model;
//   with fringe flux (E cores in KX1/KX3): AL = K1·s^K2;
//   L - Al: L = AL·N²/10⁶ ↔ AL.
// Results are rounded as the page shows them; later steps use the rounded values.
#pragma once

#include <QString>
#include <optional>

#include "calc/Warning.h"

namespace gb::calc {

class TRow;

struct TAlInputs {
  // The selected core and material.
  double Ae = 0;  // mm²
  double le = 0;  // mm
  double K1 = 0;
  double K2 = 0;
  double mui = 0;
  QString materialName;

  // "Al - Air gap without fringe flux": item 0 = AL given (nH), 1 = s given (mm).
  int rgAlInput1 = 0;
  double neAl1 = 1;
  // "Al - Air gap with fringe flux (E-cores)": item 0 = AL given, 1 = s given.
  int rgAlInput2 = 0;
  double neAlFringeFlux = 0;
  // "L - Al": item 0 = AL (nH) and N given, 1 = L (mH) and N given.
  int rgAlInput3 = 0;
  double neAlL = 0;
  double neLN = 0;

  // The core and material values of a selection (Ae, le, K1, K2 / mui, Name).
  void SetSelection(const TRow& core, const TRow& material);
};

struct TAlGroupResult {
  std::optional<double> result;  // s or AL (the group's second result box)
  std::optional<double> mue;     // µe
  // A value withheld (refused input, or no gapped core has it).  The window
  // clears every result box it gets no value for: no earlier result stays
  // beside new inputs.
  bool withheld = false;
};

struct TAlResults {
  TAlGroupResult gbAl1;  // nesAl1, nemueAl
  TAlGroupResult gbAl2;  // nesFringeFlux, neMueFringeFlux
  TAlGroupResult gbAl3;  // neLL, nemueL
  // The fringe-flux note: red after a K-factor or material refusal, back to
  // normal after a calculation that passed those checks; unset = untouched.
  std::optional<bool> noteRed;
  TWarnings warnings;  // in the order the groups run: gbAl1, gbAl3, gbAl2
};

TAlResults CalculateAl(const TAlInputs& in);

// Turns of a winding: whole numbers up to a million.
inline constexpr double kMaxTurns = 1e6;
QString TurnsRangeWarning();
// A negative input of the fringe-flux group (item 0: AL, 1: s).
QString FringeInputWarning(int item);

// The second line of an AL no gap gives: "Al [nH] must be from 1.26 to 2513
// for this core and material …" (only the lower bound without µi).
QString AlRangeLine(double airPathAl, std::optional<double> ungappedAl = std::nullopt);

// The fringe-flux model holds for these grades only.
bool IsFringeFluxGrade(const QString& materialName);

inline const QString kNoKFactors = QStringLiteral("No k-factors available for this core!");
inline const QString kKFactorGrades = QStringLiteral("K-factor calculation is only valid for KX1 or KX3!");
inline const QString kFringeGapRange = QStringLiteral("The value must be in range 0.1 and 3.5!");

}  // namespace gb::calc
