#pragma once

#include <QString>
#include <vector>

#include "magnetics/Numeric.h"

namespace gb::calc {

// One curve a page adds to its chart: title (legend text), tag (the
// material's key N) and its points in drawing order.
struct TCurve {
  QString title;
  int tag = 0;
  std::vector<gb::magnetics::TRealPoint> points;
};

}  // namespace gb::calc
