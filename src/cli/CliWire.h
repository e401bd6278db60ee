// gaussbench-cli wire: the "Wire calculation" page without a window.
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output Wire(gb::data::TDm& dm, const QStringList& args);
extern const char* const kWireHelp;

}  // namespace gb::cli
