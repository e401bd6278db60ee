#include "CatalogueLibrary.h"

#include <stdexcept>

#include "WindowsModule.h"
#include "data/Catalogue.h"
#include "data/StartupTrace.h"

#ifndef GB_CATALOGUE_LIBRARY_FILE
#define GB_CATALOGUE_LIBRARY_FILE "libgaussbench-data.so"
#endif

namespace gb::app {

QString CatalogueLibraryFileName() { return QStringLiteral(GB_CATALOGUE_LIBRARY_FILE); }

std::unique_ptr<gb::data::TCatalogue> NewCatalogue(const QString& programFolder) {
  if (const gb::data::TCatalogueMaker linked = gb::data::LinkedCatalogueMaker())
    return std::unique_ptr<gb::data::TCatalogue>(linked());

  const gb::data::StartupPhase phase("catalogue library loaded");
  using Entry = gb::data::TCatalogue* (*)();
  const auto entry = reinterpret_cast<Entry>(ResolveInProgramLibrary(programFolder, CatalogueLibraryFileName(),
                                                                     "gaussbench_new_catalogue", QStringLiteral("catalogue")));
  std::unique_ptr<gb::data::TCatalogue> catalogue(entry());
  if (!catalogue) throw std::runtime_error("The catalogue of the program cannot be loaded: its library made no store");
  return catalogue;
}

}  // namespace gb::app
