// Effective permeability of a gapped core over temperature: µe(T) from the
// material's µi(T) (table MUIT) and the air gap s, either as µe or as the
// relative change (µe(T) − µe(T1))/µe(T) in %.  T1 must lie within the
// material's table; points below −1000 % (past the Curie point) are left out.
#pragma once

#include <QString>
#include <optional>

#include "calc/Curve.h"
#include "calc/Warning.h"

namespace gb::data {
class TDm;
}

namespace gb::calc {

class TRow;

struct TUeTInputs {
  // The selected core and material.
  double le = 0;  // mm
  QString kerntyp;
  QString materialName;
  int materialN = 0;

  double s = 0;            // air gap, mm
  QString sText = "0";     // the air gap as the input box shows it (for the curve title)
  bool relative = false;   // false: µe(T); true: (µe(T) − µe(T1))/µe(T) in %
  double T1 = 25;          // reference temperature, °C

  void SetSelection(const TRow& core, const TRow& material);
};

struct TUeTResults {
  std::optional<TCurve> curve;
  std::optional<double> mue25;  // µe at 25 °C, rounded to 1 decimal
  TWarnings warnings;
};

// The curve alone (the page's entry step and a new selection).  A material
// without µi data throws gb::data::NoDataError.
TUeTResults DrawUeTCurve(const gb::data::TDm& dm, const TUeTInputs& in);
// µe at 25 °C alone.
TUeTResults CalculateUe25(const gb::data::TDm& dm, const TUeTInputs& in);
// The page's "Calculate": the curve, then µe at 25 °C.
TUeTResults CalculateUeT(const gb::data::TDm& dm, const TUeTInputs& in);

// Curve title: "µe " or "dµe[%]", then "<core> <material> s=<s>[mm]", and
// in relative mode " T1=<T1>[°C]".
QString UeTCurveTitle(const TUeTInputs& in);

// Texts of the chart and the reader by mode.
QString UeTChartTitle(bool relative);
QString UeTLeftAxisTitle(bool relative);
QString T1RangeWarning(double tMin, double tMax);
QString UeTReaderYLabel(bool relative);

}  // namespace gb::calc
