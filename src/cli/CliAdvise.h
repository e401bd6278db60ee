// gaussbench-cli advise: the design adviser without a window.
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output Advise(gb::data::TDm& dm, const QStringList& args);
extern const char* const kAdviseHelp;

}  // namespace gb::cli
