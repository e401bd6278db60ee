// gaussbench-cli mua (see its help text).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output MuaCommand(gb::data::TDm& dm, const QStringList& args);
extern const char kMuaHelp[];

}  // namespace gb::cli
