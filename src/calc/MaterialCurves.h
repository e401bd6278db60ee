// The material window's simpler curves: the specifications row, the static
// hysteresis loop B(H), µi over temperature and µa over B or H.  Each reads
// the catalogue through TDm and knows no widget; a material without data in a
// curve table throws gb::data::NoDataError.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "calc/Curve.h"
#include "calc/Warning.h"

namespace gb::data {
class TDataSet;
class TDm;
}  // namespace gb::data

namespace gb::calc {

inline const QString kNoValidValue = QStringLiteral("No valid value!");

// ---- specifications ------------------------------------------------------

// The fields of a material row whose text is exactly "0": the data sheet has
// no figure there, so the window hides the box (an empty field is shown).
QStringList ZeroSpecificationFields(const gb::data::TDataSet& row);

// ---- hysteresis loop -----------------------------------------------------

// "T25" or "T100".
QString TemperatureTag(bool t100);
// The loop's tag on the chart: the material key at 25 °C, key · 1000 at 100 °C.
int HysteresisCurveTag(int materialN, bool t100);
// The loop as the table holds it: one point (H [A/m], B [mT]) per row of
// HYSTERESE in row order, rows with H = 0 left out.  Never sorted by H: the
// points go round the loop.  Title Name + "_" + tag.
TCurve HysteresisCurve(const gb::data::TDm& dm, const QString& materialName, int materialN, bool t100);

// ---- µi over temperature -------------------------------------------------

// µi(T) from MUIT: the temperatures with a non-zero µi, in row order.
// Title Name, tag the material key.
TCurve MuiTCurve(const gb::data::TDm& dm, const QString& materialName, int materialN);

struct TMuiTReading {
  double mui = 0;  // rounded to 2 decimals
  TWarnings warnings;  // "No valid value!" outside the table (µi would read 0)
};
// The reader: µi at a typed temperature, linear between the table's
// temperatures at or below and at or above it.
TMuiTReading MuiTReading(const gb::data::TDm& dm, const QString& materialName, double T);

// ---- amplitude permeability ------------------------------------------------

// The curve column: Name + "T25" or Name + "T100".
QString MuaColumn(const QString& materialName, bool t100);
// µa over B [mT] (MUAB) or over H [A/m] (MUAH): the rows with a positive µa,
// ordered by the abscissa.  Title = the curve column.
TCurve MuaCurve(const gb::data::TDm& dm, const QString& materialName, int materialN, bool t100, bool overH);

// B = 1000 · µ0 · µa · H with B in mT and H in A/m.
double FluxDensityFromField(double H, double mua);
// H = B / (1000 · µ0 · µa); nothing when µa ≤ 0.
std::optional<double> FieldFromFluxDensity(double B, double mua);


struct TMuaReading {
  double mua = 0;                // µa at the typed value (0 outside the table)
  std::optional<double> other;   // H [A/m] to 3 decimals for a typed B, B [mT] to 1 decimal for a typed H
  TWarnings warnings;            // "No valid value!" when there is no µa
};
// The reader: µa at a typed B (or H), interpolated in the table, and the
// other quantity through B = µ0·µa·H.
TMuaReading MuaReading(gb::data::TDm& dm, const QString& materialName, bool t100, bool overH, double value);
// The mouse reader's conversion of a chart point (x, y = µa): H to 3 decimals
// (over B) or B to 1 decimal (over H); nothing when µa ≤ 0.
std::optional<double> MuaConvert(double x, double mua, bool overH);

}  // namespace gb::calc
