// gbx-catalogue-builder: writes the catalogue database from the reviewable
// sources in catalogue/.
//
//   gbx-catalogue-builder --schema schema.sql --sources catalogue/ --output gbx.db [--report]
//
// The database is written to "<output>.tmp" and renamed at the end, so a
// failed run never leaves a half-written catalogue behind.
#include "build.h"
#include "database.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    gb::catalogue::BuildOptions options;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--schema")
                options.schemaPath = next();
            else if (arg == "--sources")
                options.sourcesDir = next();
            else if (arg == "--output")
                output = next();
            else if (arg == "--report")
                options.report = &std::cout;
            else
                throw std::runtime_error("unknown argument " + arg);
        } catch (const std::exception& e) {
            std::cerr << "gbx-catalogue-builder: " << e.what() << "\n";
            return 2;
        }
    }
    if (options.schemaPath.empty() || options.sourcesDir.empty() || output.empty()) {
        std::cerr << "usage: gbx-catalogue-builder --schema FILE --sources DIR --output FILE [--report]\n";
        return 2;
    }

    namespace fs = std::filesystem;
    const fs::path target(output);
    const fs::path temporary = fs::path(output + ".tmp");
    try {
        fs::remove(temporary);
        {
            gb::catalogue::Database db(temporary.string());
            gb::catalogue::buildCatalogue(db, options);
            // User-defined cores (CORE_SOURCE_ID 2) of the catalogue being
            // replaced move into the new one, after its own rows.  A catalogue
            // that cannot be read fails the run and stays as it is.
            if (fs::exists(target))
                gb::catalogue::keepUserCores(db, target.string());
            db.close();
        }
        fs::rename(temporary, target);
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        std::cerr << "gbx-catalogue-builder: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
