#include "Numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace gb::magnetics {

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the invariant grammar: [+-]? (d+ (. d*)? | . d+) ([eE] [+-]? d+)?
bool IsInvariantNumber(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t intDigits = 0;
  while (i < n && IsDigit(s[i])) { ++i; ++intDigits; }
  std::size_t fracDigits = 0;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) { ++i; ++fracDigits; }
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) { ++i; ++expDigits; }
    if (expDigits == 0) return false;
  }
  return i == n;
}

}  // namespace

bool TryParseNumber(std::string_view text, double& value) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  std::string s(text);
  if (const auto comma = s.find(','); comma != std::string::npos) s[comma] = '.';
  if (!IsInvariantNumber(s)) return false;

  std::string_view digits = s;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double parsed = 0.0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed,
                                         std::chars_format::general);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

double dVal(std::string_view text) {
  double value = 0.0;
  return TryParseNumber(text, value) ? value : 0.0;
}

double DivideNumbers(double A, double B, bool& ok) {
  ok = (B != 0.0);
  return ok ? A / B : 0.0;
}

double LinInterpolate(const TRealPoint& Point1, const TRealPoint& Point2, double X) {
  if (Point1.X == Point2.X) return 0.0;
  return Point1.Y + (Point2.Y - Point1.Y) / (Point2.X - Point1.X) * (X - Point1.X);
}

std::string FormatGeneral(double value, int precision, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  precision = std::clamp(precision, 1, 17);

  // Scientific form with `precision` significant digits: "-d.ddde+XX".
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
  const std::string sci(buf, res.ptr);
  const auto ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string mantissa = sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
  const int exponent = std::stoi(sci.substr(ePos + 1));

  std::string digits;  // significant digits without the point, trailing zeros dropped
  for (char c : mantissa) if (IsDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent >= -5 && exponent < precision) {
    if (exponent >= 0) {
      const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intLen) {
        out += digits + std::string(intLen - digits.size(), '0');
      } else {
        out += digits.substr(0, intLen);
        out += decimalSeparator;
        out += digits.substr(intLen);
      }
    } else {
      out += '0';
      out += decimalSeparator;
      out += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += decimalSeparator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  }
  return out;
}

std::string FloatToOracle(double value) { return FormatGeneral(value, 15, '.'); }

double RoundHalfEven(double value, int decimals) {
  if (!std::isfinite(value) || value == 0.0) return value;
  if (decimals < 0 || decimals > 15) throw std::invalid_argument("RoundHalfEven: decimals must be 0 to 15");

  // Shortest decimal form "-d.ddde+XX": the digits the user would see.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const auto ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  const int exponent = std::stoi(sci.substr(ePos + 1));
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) if (IsDigit(sci[i])) digits += sci[i];

  // value = 0.digits × 10^(exponent + 1); keep the digits down to 10^-decimals.
  const long keep = static_cast<long>(exponent) + 1 + decimals;
  if (keep >= static_cast<long>(digits.size())) return value;  // nothing to drop
  if (keep < 0) return 0.0;                                   // below half a unit

  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  const char first = digits[static_cast<std::size_t>(keep)];
  const bool restNonZero =
      digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
  const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
  const bool up = first > '5' || (first == '5' && (restNonZero || lastOdd));
  if (kept.empty()) kept.push_back('0');
  if (up) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<std::size_t>(i)];
  }
  const std::string text = (negative ? "-" : "") + kept + "e" + std::to_string(-decimals);
  double rounded = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded == 0.0 ? 0.0 : rounded;  // no negative zero
}

}  // namespace gb::magnetics
