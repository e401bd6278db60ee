// gaussbench-cli advise, run as a program on the delivered catalogue: the
// JSON and CSV shapes, the empty result, the refusals and their exit codes.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CliRun.h"

namespace {

using gb::test::CliRun;

using gb::test::HaveDeliveredCatalogue;
CliRun Advise(const QStringList& args) {
  return gb::test::RunCli(QStringList{"--catalogue", QStringLiteral(GB_DELIVERED_CATALOGUE), "advise"} + args);
}

const QStringList kChoke{"inductor", "--l", "0.2", "--idc", "5", "--ripple", "1", "--f", "100"};
const QStringList kFlyback{"transformer", "--p", "100", "--f", "100", "--converter", "flyback"};

const QStringList kInductorFields{"rank", "core", "grade", "s", "n", "al", "mue", "wire", "awg", "d", "layers",
                                  "fcu", "rdc", "racRdc", "rac", "bdc", "bac", "bpk", "bs", "pvSine", "pv",
                                  "pcore", "pcoreIgse", "pcu", "ptotal", "dt", "ve", "pareto"};
const QStringList kTransformerFields{"rank", "core", "grade", "ptrans", "margin", "dB", "J", "rth", "ve", "pareto"};

}  // namespace

TEST(CliAdvise, InductorJsonAndCsv) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  const CliRun run = Advise(kChoke + QStringList{"--top", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject doc = run.Json();
  EXPECT_EQ(doc["command"].toString(), "advise");
  EXPECT_EQ(doc["mode"].toString(), "inductor");
  const QJsonObject inputs = doc["inputs"].toObject();
  // Every input with the value used, the defaults included.
  const std::pair<const char*, double> expected[] = {{"l", 0.2},   {"idc", 5}, {"ripple", 1}, {"f", 100}, {"duty", 0.5},
                                                     {"drop", 10}, {"ta", 40}, {"dt", 40},    {"fcu", 0.4}, {"top", 5}};
  for (const auto& [key, value] : expected) EXPECT_EQ(inputs[key].toDouble(), value) << key;
  EXPECT_TRUE(inputs["maxVe"].isNull());
  EXPECT_TRUE(inputs["families"].toArray().isEmpty());
  EXPECT_EQ(doc["candidates"].toInt(), 7710);
  const int feasible = doc["feasible"].toInt();
  EXPECT_GT(feasible, 100);
  const QJsonObject failures = doc["failures"].toObject();
  EXPECT_EQ(QStringList(failures.keys()),
            QStringList({"noData", "noDesign", "noRth", "saturation", "temperature", "winding"}));
  int failed = 0;
  for (const auto& v : failures) failed += v.toInt();
  EXPECT_EQ(failed + feasible, 7710);
  EXPECT_TRUE(doc["warnings"].toArray().isEmpty());

  const QJsonArray designs = doc["designs"].toArray();
  ASSERT_EQ(designs.size(), 5);
  double ve = 0;
  for (int i = 0; i < designs.size(); ++i) {
    const QJsonObject d = designs[i].toObject();
    QStringList keys = d.keys();
    QStringList want = kInductorFields;
    keys.sort();
    want.sort();
    EXPECT_EQ(keys, want);
    EXPECT_EQ(d["rank"].toInt(), i + 1);
    EXPECT_TRUE(d["pareto"].isBool());
    EXPECT_GE(d["ve"].toDouble(), ve);
    ve = d["ve"].toDouble();
    EXPECT_LT(d["bpk"].toDouble(), d["bs"].toDouble());
    EXPECT_LE(d["dt"].toDouble(), 40);
    EXPECT_EQ(d["wire"].toString(), QStringLiteral("%1 (AWG %2)").arg(d["d"].toDouble()).arg(d["awg"].toDouble()));
  }
  EXPECT_TRUE(designs[0].toObject()["pareto"].toBool());  // nothing is smaller than the first

  const CliRun csv = Advise(kChoke + QStringList{"--top", "5", "--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  const QList<QByteArray> lines = csv.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(QString::fromUtf8(lines[0]),
            "rank,core,grade,s [mm],N,AL [nH],µe,wire d [mm],layers,fCu,Rdc [Ω],Rac/Rdc,Rac [Ω],Bdc [mT],Bac [mT],"
            "Bpk [mT],Bs100 [mT],Pv sine [kW/m3],Pv [kW/m3],Pcore [W],Pcore iGSE [W],Pcu [W],Ptotal [W],ΔT [K],"
            "Ve [mm3],pareto");
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList cells = QString::fromUtf8(lines[i]).split(',');
    ASSERT_EQ(cells.size(), 26) << lines[i].toStdString();
    const QJsonObject d = designs[i - 1].toObject();
    EXPECT_EQ(cells[0].toInt(), i);
    EXPECT_EQ(cells[1], d["core"].toString());
    EXPECT_EQ(cells[2], d["grade"].toString());
    EXPECT_EQ(cells[3].toDouble(), d["s"].toDouble());
    EXPECT_EQ(cells[4].toDouble(), d["n"].toDouble());
    EXPECT_EQ(cells[7], d["wire"].toString());
    EXPECT_EQ(cells[25], d["pareto"].toBool() ? "true" : "false");
  }
}

TEST(CliAdvise, TransformerJsonAndCsv) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  const CliRun run = Advise(kFlyback + QStringList{"--families", "ETD,PQ", "--grades", "KX3"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject doc = run.Json();
  EXPECT_EQ(doc["mode"].toString(), "transformer");
  EXPECT_EQ(doc["inputs"].toObject()["converter"].toString(), "flyback");
  EXPECT_EQ(doc["inputs"].toObject()["families"].toArray(), QJsonArray({"ETD", "PQ"}));
  EXPECT_EQ(QStringList(doc["failures"].toObject().keys()), QStringList({"frequency", "noData", "noRth", "power"}));
  EXPECT_EQ(doc["candidates"].toInt(), 40);  // 9 ETD + 31 PQ types, one grade
  const QJsonArray designs = doc["designs"].toArray();
  ASSERT_EQ(designs.size(), doc["feasible"].toInt());
  ASSERT_FALSE(designs.isEmpty());
  for (const auto& v : designs) {
    const QJsonObject d = v.toObject();
    QStringList keys = d.keys(), want = kTransformerFields;
    keys.sort();
    want.sort();
    EXPECT_EQ(keys, want);
    EXPECT_EQ(d["grade"].toString(), "KX3");
    EXPECT_GE(d["ptrans"].toDouble(), 100);
  }
  const CliRun csv = Advise(kFlyback + QStringList{"--top", "3", "--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  const QList<QByteArray> lines = csv.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(QString::fromUtf8(lines[0]), "rank,core,grade,Ptrans [W],margin,dB [mT],J [A/mm2],Rth [K/W],Ve [mm3],pareto");
}

TEST(CliAdvise, NoDesignGivesTheFailureCounts) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  const CliRun run = Advise(kChoke + QStringList{"--dt", "0.01"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject doc = run.Json();
  EXPECT_EQ(doc["feasible"].toInt(), 0);
  EXPECT_TRUE(doc["designs"].toArray().isEmpty());
  EXPECT_GT(doc["failures"].toObject()["temperature"].toInt(), 1000);
  // Ta + ΔT = 40.01 °C lies between the loss tables' temperatures: said first.
  const QJsonArray warnings = doc["warnings"].toArray();
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(warnings[0].toString().startsWith("The loss tables hold no values at Ta + ΔT = 40.01 °C"));
  const QString summary = warnings[1].toString();
  EXPECT_TRUE(summary.startsWith("All 7710 candidates fail: ")) << summary.toStdString();
  EXPECT_TRUE(summary.contains(" run hotter than 0.01 K")) << summary.toStdString();

  const CliRun csv = Advise(kChoke + QStringList{"--dt", "0.01", "--csv"});
  ASSERT_EQ(csv.exitCode, 0);
  EXPECT_EQ(csv.out.trimmed().split('\n').size(), 1);  // the header alone
}

TEST(CliAdvise, RefusalsNameTheOption) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  struct Case {
    QStringList args;
    int exitCode;
    const char* message;
  };
  const QStringList noL{"inductor", "--idc", "5", "--f", "100"};
  const Case cases[] = {
      {QStringList{"inductor", "--l", "0", "--idc", "5", "--f", "100"}, 2, "advise inductor: --l 0: L [mH] must be from 0.0001 to 10000!"},
      {QStringList{"inductor", "--l", "0.2", "--idc", "-5", "--f", "100"}, 2, "--idc -5: A DC-bias design needs a direct current: Idc [A] must be greater than 0! (--idc accepts 0.000001 to 10000)"},
      {QStringList{"inductor", "--l", "0.2", "--idc", "5", "--f", "0"}, 2, "--f 0: f [kHz] must be from 0.001 to 100000!"},
      {kChoke + QStringList{"--duty", "1"}, 2, "--duty 1: Invalid duty cycle! (--duty accepts 0.01 to 1)"},
      {kChoke + QStringList{"--drop", "0"}, 2, "--drop 0: dµrev [%] must be from 0.1 to 95!"},
      {QStringList{"inductor", "--l", "0.2", "--idc", "5", "--f", "100", "--ripple", "-1"}, 2,
       "--ripple -1: ΔI [A] must be 0 (not taken into account) or from 0.000001 to 10000!"},
      {kChoke + QStringList{"--fcu", "2"}, 2, "--fcu 2: fCu must be from 0.01 to 1!"},
      {kChoke + QStringList{"--dt", "-3"}, 2, "--dt -3: ΔT [K] must be from 0 to 200!"},
      {kChoke + QStringList{"--families", "E,XYZ"}, 2, "--families E,XYZ: The catalogue has no core family 'XYZ'"},
      {kChoke + QStringList{"--grades", "KX11"}, 2, "--grades KX11: The catalogue has no current grade 'KX11'"},
      {kChoke + QStringList{"--top", "2.5"}, 2, "--top must be a whole number of at least 1"},
      {kChoke + QStringList{"--top", "0"}, 2, "--top must be a whole number of at least 1"},
      {kChoke + QStringList{"--max-ve", "0"}, 2, "--max-ve 0: The largest Ve [mm³] must be greater than 0!"},
      {kChoke + QStringList{"--l", "x"}, 2, "--l is given more than once"},
      {kChoke + QStringList{"--p", "10"}, 2, "--p belongs to advise transformer"},
      {noL, 2, "--l is required"},
      {QStringList{"capacitor"}, 2, "unknown kind 'capacitor'"},
      {QStringList{}, 2, "give the kind of design"},
      {kFlyback + QStringList{"--idc", "1"}, 2, "--idc belongs to advise inductor"},
      {QStringList{"transformer", "--p", "100", "--f", "100"}, 2, "--converter is required"},
      {QStringList{"transformer", "--p", "100", "--f", "100", "--converter", "forward"}, 2,
       "--converter must be push-pull, single-ended or flyback"},
      {QStringList{"transformer", "--p", "-1", "--f", "100", "--converter", "flyback"}, 2,
       "--p -1: P [W] must be from 0.001 to 1000000!"},
      {kChoke + QStringList{"--max-ve", "1"}, 3, "no core type and grade pass the filters"},
      {kChoke + QStringList{"--drop", "96"}, 2, "--drop 96: dµrev [%] must be from 0.1 to 95!"},
      {QStringList{"inductor", "--l", "0.2", "--idc", "1e999", "--f", "100"}, 2, "--idc: '1e999' is out of range (accepted: 0.000001 to 10000)"},
      {kFlyback + QStringList{"--fcu", "0.001"}, 2, "advise transformer: --fcu 0.001: fCu must be from 0.01 to 1!"},
  };
  for (const auto& c : cases) {
    const CliRun run = Advise(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.args.join(' ').toStdString() << ": "
                                                               << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
  }
}

// The requirement's numbers are refused before the catalogue's cores and
// grades are read (that read is the slow part of a refusal): on a catalogue
// whose wire table is gone, a refused number is still said as such, and only
// a sound requirement meets the missing table.
TEST(CliAdvise, NumbersAreRefusedBeforeTheCatalogueIsRead) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("gbx.db"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("no-wires"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE DRAHT")));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("no-wires"));

  const CliRun refused = gb::test::RunCli(QStringList{"--catalogue", path, "advise", "inductor", "--l", "0", "--idc", "5",
                                                      "--f", "100"});
  EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains("--l 0: L [mH] must be from 0.0001 to 10000!")) << refused.err.toStdString();

  const CliRun sound = gb::test::RunCli(QStringList{"--catalogue", path, "advise"} + kChoke);
  EXPECT_NE(sound.exitCode, 0);
  EXPECT_NE(sound.exitCode, 2);
  EXPECT_TRUE(sound.err.contains("DRAHT")) << sound.err.toStdString();
}
