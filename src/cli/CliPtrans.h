// gaussbench-cli ptrans: the "Ptrans" page without a window.
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output Ptrans(gb::data::TDm& dm, const QStringList& args);
extern const char* const kPtransHelp;

}  // namespace gb::cli
