// gaussbench-cli complex (see its help text).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output ComplexCommand(gb::data::TDm& dm, const QStringList& args);
extern const char kComplexHelp[];

}  // namespace gb::cli
