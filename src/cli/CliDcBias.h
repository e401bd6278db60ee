// gaussbench-cli dcbias: the DC-bias design and its curve.
#pragma once

#include "CliCommands.h"

namespace gb::cli {

Output DcBias(gb::data::TDm& dm, const QStringList& args);
extern const char* const kDcBiasHelp;

}  // namespace gb::cli
