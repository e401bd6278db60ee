#pragma once

#include <QString>
#include <vector>

namespace gb::calc {

// A message the window shows as a warning box ("Warning", exclamation icon),
// with the object name of the input that gets the focus afterwards (or empty).
struct TWarning {
  QString text;
  QString focus;
  bool operator==(const TWarning&) const = default;
};

using TWarnings = std::vector<TWarning>;

inline const QString kInvalidCoreInputData = QStringLiteral("Invalid core input data!");

}  // namespace gb::calc
