// The one form of numbers in read-outs (reader labels, grids): a fixed
// number of decimals, the locale's decimal point, no thousands separators,
// as the numeric boxes show them ("1638.40", not "1,638.40").
#pragma once

#include <QLocale>
#include <QString>

namespace gb::calc {

inline QString PlainNumber(double value, int decimals) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', decimals);
}

inline QString PlainNumber(qlonglong value) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value);
}

}  // namespace gb::calc
