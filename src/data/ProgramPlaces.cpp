#include "ProgramPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "Catalogue.h"

namespace gb::data {

namespace {

bool Writable(const QString& path) { return QFileInfo(path).isWritable(); }

}  // namespace

TProgramPlaces FindProgramPlaces(const QString& programFolder, const std::function<bool(const QString&)>& canWrite) {
  const auto writable = canWrite ? canWrite : Writable;
  TProgramPlaces places;
  places.catalogueFolder = QDir(programFolder).absolutePath();
  bool installed = false;
  if (!QFileInfo(QDir(programFolder).filePath(CatalogueFileName())).isFile()) {
    const QString data = QDir::cleanPath(QDir(programFolder).absoluteFilePath(InstalledDataFolder()));
    installed = QFileInfo(QDir(data).filePath(CatalogueFileName())).isFile();
    if (installed) places.catalogueFolder = data;
  }
  places.settingsFolder = places.catalogueFolder;

  const QString catalogue = QDir(places.catalogueFolder).filePath(CatalogueFileName());
  // A missing catalogue is reported by the start-up as it always was.
  if (!QFileInfo(catalogue).isFile()) return places;
  // An installed catalogue belongs to the package, which replaces it on an
  // update, even where it could be written (run as root): user data never
  // goes there.
  if (!installed && writable(places.catalogueFolder) && writable(catalogue)) return places;

  const QString own = QStringLiteral("/gaussbench");
  places.settingsFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + own;
  places.userDatabase =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + own + QLatin1Char('/') +
      UserDatabaseFileName();
  return places;
}

TProgramPlaces ProgramPlaces(const QString& programFolder, const std::function<bool(const QString&)>& canWrite) {
  const TProgramPlaces places = FindProgramPlaces(programFolder, canWrite);
  if (places.settingsFolder != places.catalogueFolder) QDir().mkpath(places.settingsFolder);
  return places;
}

}  // namespace gb::data
