// The user's own material through gaussbench-cli: a small synthetic MAS file
// (docs/sample-ferrite.json) imported beside a copy of the delivered
// catalogue, then read by the commands as a grade, exported and imported
// again, and files that cannot be used refused without a write.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CliRun.h"

namespace {

using gb::test::CliRun;

const QString kSample = QStringLiteral("Sample 2K");

QByteArray Hash(const QString& path) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& p : {path, path + QStringLiteral("-wal")}) {
    QFile file(p);
    hash.addData(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("absent"));
  }
  return hash.result();
}

// The value at a dotted path of a JSON object ("results.al").
QJsonValue At(const QJsonObject& root, const QString& path) {
  QJsonValue v = root;
  for (const QString& key : path.split(QLatin1Char('.'))) v = v.toObject().value(key);
  return v;
}

class CliUserMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) GTEST_SKIP() << "no delivered catalogue in this build";
    ASSERT_TRUE(QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), dir_.filePath(QStringLiteral("gbx.db"))));
    QFile(dir_.filePath(QStringLiteral("gbx.db"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  CliRun Run(const QStringList& args) const {
    return gb::test::RunCli(QStringList{QStringLiteral("--catalogue"), dir_.filePath(QStringLiteral("gbx.db"))} + args);
  }
  CliRun ImportSample() const {
    return Run({QStringLiteral("material-import"), QStringLiteral(GB_SAMPLE_MATERIAL)});
  }
  QString UserFile() const { return dir_.filePath(QStringLiteral("gbx-user.db")); }
  QString File(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(CliUserMaterial, EveryCommandReadsTheImportedFileAsAGrade) {
  const CliRun imported = ImportSample();
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  EXPECT_EQ(imported.Json()["name"].toString(), kSample);
  EXPECT_TRUE(imported.Json()["written"].toBool());
  // What the file holds that the program cannot use is reported, one line each.
  const QJsonArray unused = imported.Json()["unused"].toArray();
  EXPECT_EQ(unused.size(), 3) << imported.out.toStdString();
  EXPECT_TRUE(unused.contains(QStringLiteral("permeability.incremental")));
  // Converted to kHz and mT on the way in.
  EXPECT_EQ(At(imported.Json(), QStringLiteral("read.figures.fmax")).toDouble(), 300);
  EXPECT_EQ(At(imported.Json(), QStringLiteral("read.figures.Bs100")).toDouble(), 390);

  // Listed after the grades, marked as the user's.
  const QJsonArray materials = Run({QStringLiteral("materials")}).Json()["materials"].toArray();
  ASSERT_GT(materials.size(), 1);
  EXPECT_EQ(materials.last()["Name"].toString(), kSample);
  EXPECT_TRUE(materials.last()["user"].toBool());
  EXPECT_FALSE(materials.first()["user"].toBool());

  struct Case {
    const char* what;  // the number the file implies, worked by hand
    QStringList args;
    const char* path;
    double expected;
    double tolerance;
  };
  const QString m = kSample;
  const Case cases[] = {
      {"AL without gap = µ0·µi·Ae/le = µ0·2000·51.8 mm²/57.8 mm",
       {"al", "--core", "E 25/13/7", "--material", m, "--gap", "0"}, "results.withoutFringeFlux.al", 2252.4, 0.05},
      {"Pv = 1·(1e5 Hz)^1.5·(0.1 T)^2.5·(2.5 − 0.03·100 + 0.00015·100²) W/m³",
       {"pv", "--material", m, "--x", "f", "--list1", "100", "--list2", "100", "--at-f", "100"}, "reading.value", 100,
       0},
      {"the same at 25 °C: the temperature factor 1.84375, to four digits",
       {"pv", "--material", m, "--x", "f", "--list1", "100", "--list2", "25", "--at-f", "100"}, "reading.value", 184.4,
       0},
      {"sinusoidal core loss at the same point",
       {"coreloss", "--material", m, "--converter", "sinusoidal", "--f", "100", "--b", "100", "--t", "100"},
       "results.pvSine", 100, 0},
      {"µ' at 100 kHz as the file gives it", {"complex", "--material", m, "--param", "mus1", "--at-f", "100"},
       "reading.value", 1990, 0},
      {"tan δ/µi = (40/1990)/2000 at 100 kHz", {"complex", "--material", m, "--param", "tand", "--at-f", "100"},
       "reading.value", 10.05, 0.005},
      {"H = 0.1 T/(µ0·2600) at 100 mT", {"mua", "--material", m, "--at", "100"}, "reading.H", 30.607, 0.0005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CliRun r = Run(c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_NEAR(At(r.Json(), QString::fromLatin1(c.path)).toDouble(), c.expected, c.tolerance);
  }

  // "Ptrans" within the file's range of use only (fmax 300 kHz).
  EXPECT_EQ(Run({"ptrans", "--core", "E 25/13/7", "--material", m, "--f", "100", "--converter", "flyback"}).exitCode, 0);
  const CliRun above = Run({"ptrans", "--core", "E 25/13/7", "--material", m, "--f", "400", "--converter", "flyback"});
  ASSERT_EQ(above.exitCode, 0) << above.err.toStdString();
  EXPECT_TRUE(At(above.Json(), QStringLiteral("results.P")).isNull());
  EXPECT_TRUE(above.Json()["warnings"].toArray().first().toString().contains(
      QStringLiteral("above the range of use of Sample 2K (25 to 300 kHz)")))
      << above.out.toStdString();

  // DC bias: the curve runs while B = Bs·L(x), x = 0.1, 0.2, ..., stays
  // inside the µa(B) table: up to 400 mT of Bs = 480 mT at 25 °C (59 points),
  // up to 300 mT of 390 mT at 100 °C (43 points).
  for (const auto& [hot, points] : {std::pair{false, 59}, std::pair{true, 43}}) {
    QStringList args{"dcbias", "--core", "ETD 34", "--material", m, "--l", "0.5", "--idc", "3", "--drop", "10", "--csv"};
    if (hot) args << QStringLiteral("--t100");
    const CliRun r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed().split('\n').size() - 1, points) << (hot ? "100 °C" : "25 °C");
  }

  // Deleted: gone from the commands; a grade cannot be deleted.
  EXPECT_EQ(Run({QStringLiteral("material-delete"), QStringLiteral("KX3")}).exitCode, 2);
  ASSERT_EQ(Run({QStringLiteral("material-delete"), m}).exitCode, 0);
  EXPECT_EQ(Run({"complex", "--material", m, "--param", "mus1", "--at-f", "100"}).exitCode, 2);
  EXPECT_EQ(Run({QStringLiteral("materials")}).Json()["materials"].toArray().last()["user"].toBool(), false);
}

TEST_F(CliUserMaterial, ExportThenImportGivesTheSameMaterial) {
  ASSERT_EQ(ImportSample().exitCode, 0);
  const QString first = File(QStringLiteral("first.json"));
  const QString second = File(QStringLiteral("second.json"));
  ASSERT_EQ(Run({QStringLiteral("material-export"), kSample, first}).exitCode, 0);
  const CliRun again = Run({"material-import", first, "--name", "Sample copy"});
  ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_TRUE(again.Json()["unused"].toArray().isEmpty()) << again.out.toStdString();
  ASSERT_EQ(Run({QStringLiteral("material-export"), QStringLiteral("Sample copy"), second}).exitCode, 0);
  auto read = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    o.remove(QStringLiteral("name"));
    return o;
  };
  EXPECT_EQ(read(first), read(second));
  EXPECT_FALSE(read(first).isEmpty());

  // One curve as CSV, out and into a material of its own.
  ASSERT_EQ(Run({"material-export", kSample, File(QStringLiteral("curves.csv"))}).exitCode, 0);
  const CliRun csv = Run({"material-import", File(QStringLiteral("curves_muaB25.csv")), "--name", "From CSV"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  EXPECT_EQ(At(csv.Json(), QStringLiteral("read.curves.muaB25")).toInt(), 5);
  const CliRun mua = Run({"mua", "--material", "From CSV", "--at", "100"});
  ASSERT_EQ(mua.exitCode, 0) << mua.err.toStdString();
  EXPECT_EQ(At(mua.Json(), QStringLiteral("reading.mua")).toDouble(), 2600);

  // Into a folder, named after the material: a name never leads out of it.
  ASSERT_EQ(Run({"material-import", QString::fromLatin1(GB_SAMPLE_MATERIAL), "--name", "../up/out"}).exitCode, 0);
  QDir().mkdir(File(QStringLiteral("into")));
  const CliRun folder = Run({"material-export", "../up/out", File(QStringLiteral("into")), "--format", "csv"});
  ASSERT_EQ(folder.exitCode, 0) << folder.err.toStdString();
  for (const QJsonValue& f : folder.Json()["files"].toArray())
    EXPECT_TRUE(f.toString().startsWith(File(QStringLiteral("into/_._up_out_")))) << f.toString().toStdString();
  EXPECT_EQ(QDir(File(QStringLiteral("into"))).entryList(QDir::Files).size(), folder.Json()["files"].toArray().size());
  EXPECT_FALSE(QDir(File(QStringLiteral("up"))).exists());

  // An export over an existing file that fails leaves it as it was.
  QDir().mkdir(File(QStringLiteral("locked")));
  const QString inLocked = File(QStringLiteral("locked/out.json"));
  QFile::copy(first, inLocked);
  QFile(File(QStringLiteral("locked"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  const QByteArray before = Hash(inLocked);
  const CliRun refused = Run({QStringLiteral("material-export"), QStringLiteral("KX3"), inLocked});
  QFile(File(QStringLiteral("locked"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // (A user who may write anywhere, root, replaces it: nothing to see then.)
  if (refused.exitCode != 0) {
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(Hash(inLocked), before);
  }

}

TEST_F(CliUserMaterial, AFileThatCannotBeUsedIsRefusedAndWritesNothing) {
  QFile sampleFile(QStringLiteral(GB_SAMPLE_MATERIAL));
  ASSERT_TRUE(sampleFile.open(QIODevice::ReadOnly));
  const QByteArray sample = sampleFile.readAll();
  QByteArray negative = sample;
  negative.replace("{\"value\": 2600,", "{\"value\": -2600,");
  ASSERT_NE(negative, sample);
  struct Case {
    const char* what;
    QByteArray content;  // empty with `size`: a file of that many zero bytes
    qint64 size;
    const char* file;
    QStringList options;
    const char* message;  // part of the refusal
  };
  const Case cases[] = {
      {"empty", {}, 0, "empty.json", {}, "empty"},
      {"50 MB", {}, 50 * 1024 * 1024, "huge.json", {}, "larger"},
      {"truncated", sample.left(sample.size() / 2), 0, "cut.json", {}, "no JSON"},
      {"a core shape, not a material", R"({"name": "E 25/13/7", "family": "e", "dimensions": {}})", 0, "shape.json",
       {}, "no MAS material"},
      {"a list of materials", "[{\"name\": \"a\"}, {\"name\": \"b\"}]", 0, "list.json", {}, "one material"},
      {"CSV as MAS", "B [mT],µa at 25 °C [-]\n0,2000\n", 0, "curve.txt", {"--format", "mas"}, "no JSON"},
      {"a CSV row that is no number", "B [mT],µa at 25 °C [-]\n0,2000\n100,abc\n", 0, "bad.csv", {},
       "row 2, column 2"},
      {"a negative permeability", negative, 0, "negative.json", {}, "µa(B) at 25 °C, row 2"},
      {"a grade's name", sample, 0, "grade.json", {"--name", "KX3"}, "grade of the catalogue"},
  };
  for (bool existing : {false, true}) {
    if (existing) {
      ASSERT_EQ(Run({"material-import", QString::fromLatin1(GB_SAMPLE_MATERIAL), "--name", "Kept"}).exitCode, 0);
    }
    const QByteArray before = Hash(UserFile());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const QString path = File(QString::fromLatin1(c.file));
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      if (c.size > 0) f.resize(c.size);
      f.write(c.content);
      f.close();
      const CliRun r = Run(QStringList{QStringLiteral("material-import"), path} + c.options);
      EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
      EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
      EXPECT_EQ(Hash(UserFile()), before);
    }
    EXPECT_EQ(QFile::exists(UserFile()), existing);
  }
}

}  // namespace
