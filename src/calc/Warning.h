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

// "Invalid core input data!" and, on a second line, which data of the selected
// core are missing (as the data page labels them) and what to do.
inline QString InvalidCoreInputData(const QString& missing) {
  return kInvalidCoreInputData + QStringLiteral("\nThe selected core has no %1 in the catalogue: choose another core.")
                                     .arg(missing);
}
inline const QString kCoreAeLe = QStringLiteral("Ae [mm²] or le [mm]");

}  // namespace gb::calc
