// gaussbench-cli muit (see its help text).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output MuiTCommand(gb::data::TDm& dm, const QStringList& args);
extern const char kMuiTHelp[];

}  // namespace gb::cli
