// gaussbench-cli material-import, material-export and material-delete: the
// user's own materials (see their help texts).
#pragma once

#include <QStringList>

#include "CliCommands.h"

namespace gb::cli {

Output MaterialImport(gb::data::TDm& dm, const QStringList& args);
Output MaterialExport(gb::data::TDm& dm, const QStringList& args);
Output MaterialDelete(gb::data::TDm& dm, const QStringList& args);
extern const char kMaterialImportHelp[];
extern const char kMaterialExportHelp[];
extern const char kMaterialDeleteHelp[];

}  // namespace gb::cli
