// gaussbench-cli k3c: third-harmonic distortion of a transformer.
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output K3c(gb::data::TDm& dm, const QStringList& args);
extern const char* const kK3cHelp;

}  // namespace gb::cli
