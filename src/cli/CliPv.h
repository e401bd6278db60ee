// gaussbench-cli pv (see its help text).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output PvCommand(gb::data::TDm& dm, const QStringList& args);
extern const char kPvHelp[];

}  // namespace gb::cli
