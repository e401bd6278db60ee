// gaussbench-cli coreloss: core loss density under a converter's flux waveform.
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output CoreLoss(gb::data::TDm& dm, const QStringList& args);
extern const char* const kCoreLossHelp;

}  // namespace gb::cli
