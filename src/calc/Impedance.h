// Impedance of a winding of N turns on a toroid over frequency, from the
// material's complex permeability table (MU_MU__F: µ' and µ'' over F):
//   |Z| = N²·2π·F·µ0·√(µ'² + µ''²)/(le/Ae)   (F in kHz, le in mm, Ae in mm² → Ω).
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

struct TImpedanceInputs {
  // The selected core and material.
  double Ae = 0;  // mm²
  double le = 0;  // mm
  QString kerntyp;
  QString materialName;
  int materialN = 0;

  int turns = 1;
  QString turnsText = QStringLiteral("1");  // as the turns box shows it (curve title)
  bool turnsShown = true;                   // the turns field is part of the selection

  void SetSelection(const TRow& core, const TRow& material);
};

struct TImpedanceResults {
  std::optional<TCurve> curve;
  double largest = 0;               // the largest |Z| of the table, Ω
  std::optional<double> z;          // |Z| at the asked frequency, unrounded
  TWarnings warnings;
};

// The reader's frequency: the frequencies of the material's complex
// permeability table (the reader interpolates between its rows and never
// beyond them), which lie inside the common range 1 Hz … 100 MHz.
inline constexpr TInputRange kImpedanceFrequencyRange{"edtZFreq", "f", "f [kHz]", kMinFrequencyKHz,
                                                      kMaxFrequencyKHz};

// |Z| of one table row.
double ImpedanceAtRow(double F, double mu1, double mu2, int turns, double le, double Ae);

// The curve (draw = true) or |Z| at f (draw = false).  A material without a
// name or without µi gives nothing and no warning; a material without columns
// in MU_MU__F throws gb::data::NoDataError.  A frequency outside the common
// range, or that no two neighbouring rows with data bracket, gives no value
// and a warning naming the box and the table's frequencies.
TImpedanceResults CalculateImpedance(gb::data::TDm& dm, const TImpedanceInputs& in, bool draw, double f = 0);

// "<material>_<core>_N=<turns>".
QString ImpedanceCurveTitle(const TImpedanceInputs& in);

}  // namespace gb::calc
