// Numeric helpers shared by every calculation: reading numbers from text,
// writing numbers into SQL text, safe division, interpolation and rounding.
// None of them depends on the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace gb::magnetics {

// A point of a sampled curve: X = abscissa, Y = value.
struct TRealPoint {
  double X = 0.0;
  double Y = 0.0;
  bool operator==(const TRealPoint&) const = default;
};

// Parses a number the way the program reads every input: leading and trailing
// blanks and control characters are dropped, the first "," counts as the
// decimal point, and the rest must be an invariant number (optional sign,
// digits with an optional "." and fraction, optional exponent).  No thousands
// separators.  Returns false for anything else (empty text, letters, a second
// separator, trailing characters, a value beyond the range of double).
bool TryParseNumber(std::string_view text, double& value);

// The number in text, or 0 when the text is not a number (see TryParseNumber).
double dVal(std::string_view text);

// A / B; ok tells whether B was non-zero.  When ok is false the result is 0
// and callers apply their own fallback.
double DivideNumbers(double A, double B, bool& ok);

// Value at X on the straight line through Point1 and Point2 (extrapolates
// outside them); 0 when both points have the same abscissa.
double LinInterpolate(const TRealPoint& Point1, const TRealPoint& Point2, double X);

// Shortest general form with up to `precision` significant digits: fixed-point
// while the value has at most `precision` digits before the point and a
// magnitude of at least 0.00001, otherwise scientific ("1E-6", "-2.5E20").
// Trailing zeros and an unneeded separator are dropped; no thousands
// separators.  NaN and infinities come out as "NAN", "INF" and "-INF".
std::string FormatGeneral(double value, int precision = 15, char decimalSeparator = '.');

// A number as SQL text: FormatGeneral with "." as decimal separator, always.
std::string FloatToOracle(double value);

// value rounded to `decimals` decimals (0..15), halfway cases to the even
// neighbour.  Whether a value is a halfway case is judged on its shortest
// decimal form, so a value that reads 2.675 rounds to 2.68 and 0.125 to 0.12.
// NaN and infinities pass through unchanged.
double RoundHalfEven(double value, int decimals);

}  // namespace gb::magnetics
