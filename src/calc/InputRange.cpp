#include "InputRange.h"

#include <algorithm>
#include <cmath>

#include "magnetics/Numeric.h"

namespace gb::calc {

namespace {

// A limit as plain decimals: "0.000001", "100000" (no exponent in a message).
QString Plain(double v) {
  QString text = QString::number(v, 'f', 9);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// Decimals that give a small value two significant digits.
int SignificantDecimals(double value) {
  return 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

}  // namespace

bool InRange(const TInputRange& range, double value) {
  if (range.zeroMeansNone && value == 0) return true;
  if (range.whole && value != std::floor(value)) return false;
  return value >= range.min && value <= range.max;
}

QString RangeText(const TInputRange& range) {
  const QString span = Plain(range.min) + QStringLiteral(" to ") + Plain(range.max);
  return range.zeroMeansNone ? QStringLiteral("0 or ") + span : span;
}

QString OutOfRangeText(const TInputRange& range) {
  if (range.zeroMeansNone)
    return QStringLiteral("%1 must be 0 (not taken into account) or from %2 to %3!")
        .arg(QString::fromUtf8(range.label), Plain(range.min), Plain(range.max));
  if (range.whole)
    return QStringLiteral("%1 must be a whole number from %2 to %3!")
        .arg(QString::fromUtf8(range.label), Plain(range.min), Plain(range.max));
  return QStringLiteral("%1 must be from %2 to %3!").arg(QString::fromUtf8(range.label), Plain(range.min), Plain(range.max));
}

std::optional<TWarning> RangeRefusal(const TInputRange& range, double value) {
  if (InRange(range, value)) return std::nullopt;
  return TWarning{OutOfRangeText(range), QString::fromLatin1(range.box)};
}

const TInputRange* RangeOfBox(TInputRanges ranges, const QString& box) {
  for (const TInputRange* range : ranges)
    if (box == QLatin1String(range->box)) return range;
  return nullptr;
}

double RoundShown(double value, int decimals) {
  const double rounded = gb::magnetics::RoundHalfEven(value, decimals);
  if (rounded != 0 || value == 0 || !std::isfinite(value)) return rounded;
  const int more = SignificantDecimals(value);
  if (more <= 15) return gb::magnetics::RoundHalfEven(value, more);
  return QString::number(value, 'g', 2).toDouble();
}

int DecimalsShown(double value, int decimals) {
  if (value == 0 || !std::isfinite(value) || gb::magnetics::RoundHalfEven(value, decimals) != 0) return decimals;
  return std::clamp(SignificantDecimals(value), decimals, 15);
}

}  // namespace gb::calc
