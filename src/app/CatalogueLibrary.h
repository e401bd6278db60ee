// The catalogue store for the program: the one linked in (tests, tools), or
// else a new one from the store's library, libgaussbench-data.so (with Qt
// SQL and SQLite behind it), which the program does not need for its main
// window and loads on the thread that opens the catalogue.
#pragma once

#include <QString>
#include <memory>

namespace gb::data {
class TCatalogue;
}

namespace gb::app {

QString CatalogueLibraryFileName();

// A new catalogue store, not yet opened.  The library is looked for where
// the windows' module is (WindowsModuleFolders of `programFolder`).  Throws
// std::runtime_error naming the library and the loader's reason when it
// cannot be loaded.  Safe on any thread.
std::unique_ptr<gb::data::TCatalogue> NewCatalogue(const QString& programFolder);

}  // namespace gb::app
