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

} // namespace gb::catalogue
