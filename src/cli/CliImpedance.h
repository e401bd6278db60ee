// gaussbench-cli impedance: |Z| over frequency of N turns on a toroid.
#pragma once

#include "CliCommands.h"

namespace gb::cli {

Output Impedance(gb::data::TDm& dm, const QStringList& args);
extern const char* const kImpedanceHelp;

}  // namespace gb::cli
