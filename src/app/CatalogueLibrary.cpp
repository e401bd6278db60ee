#include "CatalogueLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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
  const QStringList folders = WindowsModuleFolders(programFolder);
  QString reason;
  for (const QString& folder : folders) {
    const QString path = QDir(folder).absoluteFilePath(CatalogueLibraryFileName());
    if (!QFileInfo::exists(path)) continue;
    QLibrary library(path);  // stays loaded: nothing unloads it
    if (const auto entry = reinterpret_cast<Entry>(library.resolve("gaussbench_new_catalogue"))) {
      if (gb::data::TCatalogue* catalogue = entry()) return std::unique_ptr<gb::data::TCatalogue>(catalogue);
    }
    reason = library.errorString();
    break;
  }
  if (reason.isEmpty())
    reason = QStringLiteral("not found in %1").arg(QDir::toNativeSeparators(folders.join(QStringLiteral(", "))));
  throw std::runtime_error(
      QStringLiteral("The catalogue of the program cannot be loaded (%1): %2").arg(CatalogueLibraryFileName(), reason).toStdString());
}

}  // namespace gb::app
