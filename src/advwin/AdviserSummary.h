// What a sweep found, in one sentence for the window: how many candidates
// meet the requirement and why the others failed ("All 7,710 candidates
// fail: 7,000 saturate, 710 run hotter than 40 K."), so that an empty table
// says what to relax.
#pragma once

#include <QString>

#include "calc/Adviser.h"

namespace gb::advwin {

// `done`: the candidates evaluated before a cancel (ignored otherwise).
// Counts carry the locale's thousands separators.
QString AdviserSummary(const gb::calc::TAdviserInputs& in, const gb::calc::TAdviserResults& results, int done);

}  // namespace gb::advwin
