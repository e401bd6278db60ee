// Writes the whole catalogue into an empty database.
#pragma once

#include <ostream>
#include <string>

namespace gb::catalogue {

class Database;

struct BuildOptions {
    std::string schemaPath;   // the catalogue schema (SQL)
    std::string sourcesDir;   // catalogue/ with cores/, materials/, wires/
    std::ostream* report = nullptr;  // summary of key figures, if wanted
};

void buildCatalogue(Database& db, const BuildOptions& options);

// Copies the user-defined cores (CORE_SOURCE_ID = 2) of the catalogue at
// previousPath into db, with new keys after the highest key of db, in their
// old order.
void keepUserCores(Database& db, const std::string& previousPath);

} // namespace gb::catalogue
