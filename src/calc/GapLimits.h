// Physical limits of a gapped core, shared by the AL and µe(T) calculations.
// A gapped core lies between two bounds: without gap it has µe = µi and its
// largest AL; a gap as long as the whole magnetic path leaves µe = 1 (the
// air path alone).  Results outside these bounds, and results that are not
// finite numbers, are withheld with one of the warnings below.
#pragma once

#include <QString>

namespace gb::calc {

// The fringe-flux model AL = K1·s^K2 is fitted for air gaps of 0.1 … 3.5 mm;
// 3.5 mm is also the longest gap any model of this program describes.
inline constexpr double kFringeGapMin = 0.1;  // mm
inline constexpr double kFringeGapMax = 3.5;  // mm

// AL of the core without gap, nH: µ0·µi·Ae/le (Ae in mm², le in mm).
double UngappedAl(double Ae, double le, double mui);
// AL of the magnetic path with µe = 1, nH: µ0·Ae/le.
double AirPathAl(double Ae, double le);

// "No air gap gives this AL: the core without gap has AL = 2304 nH."
QString AlAboveUngappedWarning(double ungappedAl);
// An AL that would need µe below 1.
QString AlBelowAirPathWarning(double airPathAl);
// A gap as long as the magnetic path or longer (µe would fall to 1 or below).
QString GapTooLongWarning(double le);
// A negative gap.
QString NegativeGapWarning();
// An AL whose gap lies outside the fringe-flux model's 0.1 … 3.5 mm.
QString FringeAlRangeWarning(double alAtMaxGap, double alAtMinGap);
// A designed gap longer than kFringeGapMax: the plain gap model that gave it
// leaves out the fringe flux, which at such a gap raises the real AL a lot.
QString GapBeyondModelsWarning(double s);
// µe outside 1 … µi (for an AL the core cannot have).
QString MueOutOfRangeWarning(double mue, double mui);
// An overflow or an undefined value.
QString ResultOutOfRangeWarning();

}  // namespace gb::calc
