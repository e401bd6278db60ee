// Where the catalogue, the settings and the user cores are: next to a
// program run from a writable folder, in the user's folders when installed.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "data/ProgramPlaces.h"

using gb::data::ProgramPlaces;

namespace {

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(ProgramPlaces, BuildFolderKeepsEverythingBesideTheProgramInstalledUsesTheUsersFolders) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString home = root.filePath(QStringLiteral("home"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
  const QString build = root.filePath(QStringLiteral("build/bin"));
  Touch(build + QStringLiteral("/gbx.db"));
  const QString prefix = root.filePath(QStringLiteral("usr"));
  Touch(prefix + QStringLiteral("/share/gaussbench/gbx.db"));
  QDir().mkpath(prefix + QStringLiteral("/bin"));
  const QString missing = root.filePath(QStringLiteral("empty"));
  QDir().mkpath(missing);

  const auto writable = [](const QString&) { return true; };
  const auto readOnly = [](const QString&) { return false; };
  struct Case {
    QString program;
    std::function<bool(const QString&)> canWrite;
    QString catalogue, settings, userDatabase;
  };
  const QString installed = prefix + QStringLiteral("/share/gaussbench");
  const Case cases[] = {
      {build, writable, build, build, QString()},
      {build, readOnly, build, home + "/config/gaussbench", home + "/data/gaussbench/gbx-user.db"},
      {prefix + "/bin", readOnly, installed, home + "/config/gaussbench", home + "/data/gaussbench/gbx-user.db"},
      // Installed, even where root could write: the package owns its files.
      {prefix + "/bin", writable, installed, home + "/config/gaussbench", home + "/data/gaussbench/gbx-user.db"},
      // No catalogue anywhere: the program's folder, so the start names it.
      {missing, readOnly, missing, missing, QString()},
  };
  for (const Case& c : cases) {
    const auto places = ProgramPlaces(c.program, c.canWrite);
    EXPECT_EQ(places.catalogueFolder, c.catalogue) << c.program.toStdString();
    EXPECT_EQ(places.settingsFolder, c.settings) << c.program.toStdString();
    EXPECT_EQ(places.userDatabase, c.userDatabase) << c.program.toStdString();
  }
  EXPECT_TRUE(QFileInfo(home + "/config/gaussbench").isDir()) << "the settings folder is made";
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_DATA_HOME");
}
