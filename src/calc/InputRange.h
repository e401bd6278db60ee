// Accepted ranges of the numbers a calculation page takes from its boxes and
// gaussbench-cli from its options.  Each calculation unit lists its inputs in
// one table beside its inputs struct; its input check refuses a value outside
// the range with the box's label and the range (focus on the box), the page
// then clears its results, and the CLI ends with exit code 2 naming the option.
//
// The limits are physical, not numerical: wide enough that no real ferrite
// design is refused, narrow enough that no formula behind the page overflows
// or answers with a number that means nothing.
#pragma once

#include <QString>
#include <optional>
#include <span>

#include "calc/Warning.h"

namespace gb::calc {

struct TInputRange {
  const char* box;     // object name of the page's box (gets the focus on a refusal)
  const char* option;  // the CLI option, without "--"
  const char* label;   // the box's label, e.g. "f [kHz]"
  double min;
  double max;
  bool zeroMeansNone = false;  // 0 is accepted too: "not taken into account"
  bool whole = false;          // a count (turns, layers): whole numbers only
};

using TInputRanges = std::span<const TInputRange* const>;

// min ≤ value ≤ max (or 0 where 0 means none), a whole number for a count;
// never NaN.
bool InRange(const TInputRange& range, double value);
// "0.001 to 100000"; "0 or 1 to 1000" where 0 means none.
QString RangeText(const TInputRange& range);
// "f [kHz] must be from 0.001 to 100000!"; "N-total must be a whole number
// from 1 to 100000!" for a count.
QString OutOfRangeText(const TInputRange& range);
// The refusal of a value outside its range (focus on its box); nothing inside.
std::optional<TWarning> RangeRefusal(const TInputRange& range, double value);
// The table entry of a box (a refusal's focus); nullptr when none has it.
const TInputRange* RangeOfBox(TInputRanges ranges, const QString& box);

// Frequency, kHz: 1 Hz … 100 MHz.  Below 1 Hz a ferrite winding carries DC as
// far as any of these models is concerned; above 100 MHz no grade of the
// catalogue has a usable permeability left and the skin depth (6.6 µm) is
// thinner than any magnet wire's enamel.
inline constexpr double kMinFrequencyKHz = 0.001;
inline constexpr double kMaxFrequencyKHz = 100000;
// Temperature, °C: −55 … 250, the operating range of ferrite components;
// every grade of the catalogue has passed its Curie temperature below 250 °C.
inline constexpr double kMinTemperatureC = -55;
inline constexpr double kMaxTemperatureC = 250;
// Copper space factor: the copper's share of the winding window, at most all
// of it; below 1 % there is no winding worth the name.
inline constexpr double kMinCopperFactor = 0.01;
inline constexpr double kMaxCopperFactor = 1;

// A result as the page shows it: rounded half to even to `decimals`, but a
// value that would show as 0 without being 0 keeps two significant digits
// (an Rdc of 6.6e-5 Ω is not "0.000").
double RoundShown(double value, int decimals);
// The decimals a box needs to show RoundShown(value, decimals): `decimals`,
// or more for a small value (at most 15).
int DecimalsShown(double value, int decimals);

}  // namespace gb::calc
