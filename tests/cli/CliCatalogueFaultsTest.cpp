// gaussbench-cli on a catalogue that cannot be read (damaged, locked), and on
// an installed catalogue read by a user whose home cannot be written.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "CatalogueFaults.h"
#include "CliRun.h"
#include "MaterialCurveData.h"
#include "TestCatalogue.h"
#include "data/TDm.h"

namespace {

using gb::test::CliRun;

const QStringList kPv{"pv", "--material", "KX1", "--list1", "100", "--list2", "200"};

// Everything below `folder`, for "nothing was made".
QStringList Entries(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries << it.next();
  return entries;
}

}  // namespace

// A damaged table is a catalogue that cannot be read: exit 1 and SQLite's
// reason, whichever command meets it.  A column the catalogue does not have
// is still "no data" (exit 3), even in a damaged file.
TEST(CliDamagedCatalogue, ExitsOneWithTheReason) {
  struct Case {
    const char* table;
    QStringList args;
    int exitCode;
    const char* err;
  };
  const char* damaged = "gaussbench-cli: the catalogue is damaged: database disk image is malformed\n";
  const Case cases[] = {
      {"PV_STEINMETZ", kPv, 1, damaged},  // was exit 0 with "steinmetz": null
      {"PVT", kPv, 1, damaged},           // was exit 3, "no data"
      {"MUIT", {"muit", "--material", "KX1"}, 1, damaged},
      {"MUAB", {"mua", "--material", "KX1", "--at", "100"}, 1, damaged},
      {"Material", {"material", "KX1"}, 1, damaged},  // a list read at the start
      {"MUIT", {"muit", "--material", "NoCurve"}, 3, "gaussbench-cli: No data for this selection!\n"},
  };
  for (const Case& c : cases) {
    gb::test::TestCatalogue catalogue;
    gb::test::AddMaterialCurves(catalogue);
    gb::test::DamageTable(catalogue.FilePath(), QString::fromLatin1(c.table));
    const CliRun run = gb::test::RunCli(catalogue, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.table << " " << c.args.join(' ').toStdString();
    EXPECT_EQ(run.err.toStdString(), c.err) << c.table << " " << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  }
}

// Another program holds the catalogue in an exclusive transaction: every
// command, run side by side, waits its time and ends with exit 1 and
// "database is locked", never with "no data".
TEST(CliLockedCatalogue, EveryRunExitsOneWithDatabaseIsLocked) {
  gb::test::TestCatalogue catalogue;
  gb::test::AddMaterialCurves(catalogue);
  gb::test::ExclusiveLock lock(catalogue.FilePath());
  const QList<QStringList> commands{
      {"material", "KX1"}, {"cores"}, kPv, {"muit", "--material", "KX1"}, {"material", "KX1"}, kPv};
  std::vector<std::unique_ptr<QProcess>> runs;
  for (const QStringList& args : commands) {
    runs.push_back(std::make_unique<QProcess>());
    runs.back()->start(QStringLiteral(GB_CLI_PATH), QStringList{"--catalogue", catalogue.FilePath()} + args);
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ASSERT_TRUE(runs[i]->waitForFinished(60000));
    EXPECT_EQ(runs[i]->exitCode(), 1) << commands[int(i)].join(' ').toStdString();
    EXPECT_EQ(runs[i]->readAllStandardError().toStdString(), "gaussbench-cli: database is locked\n")
        << commands[int(i)].join(' ').toStdString();
  }
}

// The installed layout: the program in usr/bin, its catalogue read-only in
// usr/share/gaussbench.  Reading makes no user database (none is no user
// cores), even where the home cannot be written; one that is there is read.
TEST(CliInstalled, ReadsWithoutMakingAUserDatabase) {
  QTemporaryDir root;
  ASSERT_TRUE(QDir().mkpath(root.filePath("usr/bin")) && QDir().mkpath(root.filePath("usr/share/gaussbench")));
  const QString cli = root.filePath("usr/bin/gaussbench-cli");
  ASSERT_TRUE(QFile::copy(QStringLiteral(GB_CLI_PATH), cli));
  gb::test::TestCatalogue source;
  const QString catalogue = root.filePath("usr/share/gaussbench/gbx.db");
  ASSERT_TRUE(QFile::copy(source.FilePath(), catalogue));
  QFile::setPermissions(catalogue, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const QString home = root.filePath("home");
  ASSERT_TRUE(QDir().mkpath(home));
  for (const char* folder : {"", "/usr", "/usr/bin", "/usr/share", "/usr/share/gaussbench", "/home"})
    QFile::setPermissions(root.path() + folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);

  // As root the permissions bind no one: then the CLI runs as "nobody".
  const bool asNobody = geteuid() == 0 && QFile::exists(QStringLiteral("/usr/bin/setpriv"));
  auto run = [&](const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home);
    p.setProcessEnvironment(env);
    if (asNobody)
      p.start(QStringLiteral("/usr/bin/setpriv"),
              QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", cli} + args);
    else
      p.start(cli, args);
    p.waitForFinished(60000);
    return CliRun{p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
  };

  CliRun material = run({"material", "KX1"});
  ASSERT_EQ(material.exitCode, 0) << material.err.toStdString();
  EXPECT_EQ(material.Json()["material"].toObject()["Name"].toString(), QStringLiteral("KX1"));
  const CliRun cores = run({"cores"});
  ASSERT_EQ(cores.exitCode, 0) << cores.err.toStdString();
  EXPECT_EQ(Entries(home), QStringList()) << "the home is left as it was";

  // A user database made by the window is read.
  QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther);
  {
    gb::data::TDm window;
    window.Open(root.filePath("usr/share/gaussbench"), home + "/.local/share/gaussbench/gbx-user.db");
    ASSERT_TRUE(window.CreateUserCore(9, 2));
  }
  if (asNobody) QProcess::execute(QStringLiteral("chown"), {"-R", "65534", home});
  const CliRun withUserCore = run({"cores"});
  ASSERT_EQ(withUserCore.exitCode, 0) << withUserCore.err.toStdString();
  const QJsonArray listed = withUserCore.Json()["cores"].toArray();
  ASSERT_EQ(listed.size(), cores.Json()["cores"].toArray().size() + 1);
  EXPECT_EQ(listed.last().toObject()["Kerntyp"].toString(), QStringLiteral("Core 1"));
}
