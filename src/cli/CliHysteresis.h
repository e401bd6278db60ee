// gaussbench-cli hysteresis (see its help text).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output HysteresisCommand(gb::data::TDm& dm, const QStringList& args);
extern const char kHysteresisHelp[];

}  // namespace gb::cli
