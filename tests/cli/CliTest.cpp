// gaussbench-cli run as a program, on the test catalogue and on the delivered one.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

#include "CliRun.h"
#include "TestCatalogue.h"

namespace {

using gb::test::CliRun;
using gb::test::RunCli;

// The test catalogue plus a core with Ae = 100 mm² and le = 100 mm.
class CliOnTestCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Exec(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, Anzeige, K1, K2, CORE_SOURCE_ID) "
        "VALUES (20, 'T 100', 100, 100, 10000, 100, 1, 150, -0.7, 1)");
  }
  CliRun Call(QStringList args) { return RunCli(QStringList{"--catalogue", catalogue_.FilePath()} + args); }
  gb::test::TestCatalogue catalogue_;
};

const QStringList kSelection{"--core", "T 100", "--material", "KX1"};

}  // namespace

TEST_F(CliOnTestCatalogue, AlWorkedExamples) {
  struct Case {
    QStringList args;
    const char* group;
    const char* field;
    double value;
    double mue;
  };
  const Case cases[] = {
      {{"--al", "1000"}, "withoutFringeFlux", "gap", 0.08, 796},  // µe of the AL, not of the 0.08 shown
      {{"--gap", "0.08"}, "withoutFringeFlux", "al", 966.9, 769},
      {{"--gap", "0,08"}, "withoutFringeFlux", "al", 966.9, 769},  // decimal comma reads the same
      {{"--al-n", "250", "--turns", "20"}, "inductance", "l", 0.1, 199},
      {{"--l-n", "0.1", "--turns", "10"}, "inductance", "al", 1000.0, 796},
      {{"--fringe-gap", "1"}, "withFringeFlux", "al", 150, 119},
  };
  for (const auto& c : cases) {
    const auto run = Call(QStringList{"al"} + kSelection + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject group = run.Json()["results"].toObject()[c.group].toObject();
    EXPECT_DOUBLE_EQ(group[c.field].toDouble(), c.value) << c.args.join(' ').toStdString();
    EXPECT_DOUBLE_EQ(group["mue"].toDouble(), c.mue) << c.args.join(' ').toStdString();
  }
}

TEST_F(CliOnTestCatalogue, WindowWarningsAreListedWithTheirTexts) {
  auto run = Call({"al", "--core", "T 100", "--material", "DUP", "--al", "100", "--fringe-al", "100"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Json()["warnings"].toArray(), QJsonArray{"K-factor calculation is only valid for KX1 or KX3!"});
  EXPECT_TRUE(run.Json()["results"].toObject()["withFringeFlux"].isNull());
  run = Call(QStringList{"al"} + kSelection + QStringList{"--al", "100", "--fringe-gap", "3.51"});
  EXPECT_EQ(run.Json()["warnings"].toArray(), QJsonArray{"The value must be in range 0.1 and 3.5!"});
}

// Inputs no gapped core can meet: exit 0, the group's result is null and the
// reason is listed; no negative gap, no µe outside 1 … µi, no INF or null number.
TEST_F(CliOnTestCatalogue, ImpossibleResultsAreWarningsNotNumbers) {
  struct Case {
    QStringList args;
    const char* group;
    const char* warning;
  };
  const Case cases[] = {
      {{"--al", "5000"}, "withoutFringeFlux",
       "No air gap gives this AL: the core without gap has AL = 2513 nH.\n"
       "Al [nH] must be from 1.26 to 2513 for this core and material (a gap as long as le to no gap)."},
      {{"--al", "0.001"}, "withoutFringeFlux",
       "No air gap gives this AL: below AL = 1.26 nH the effective permeability µe would be less than 1.\n"
       "Al [nH] must be from 1.26 to 2513 for this core and material (a gap as long as le to no gap)."},
      {{"--gap", "150"}, "withoutFringeFlux", "The air gap must be shorter than the magnetic path length le = 100 mm."},
      {{"--al", "100", "--al-n", "1e308", "--turns", "1000000"}, "inductance",
       "The result is out of range: check the input values."},
      {{"--al", "100", "--fringe-al", "5000"}, "withFringeFlux",
       "This AL needs an air gap outside the fringe-flux model's range 0.1 to 3.5 mm (AL = 62 to 752 nH)."},
  };
  for (const auto& c : cases) {
    const auto run = Call(QStringList{"al"} + kSelection + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("INF") || run.out.contains("NAN")) << run.out.toStdString();
    const QJsonObject doc = run.Json();
    EXPECT_TRUE(doc["results"].toObject()[c.group].isNull()) << c.args.join(' ').toStdString();
    EXPECT_EQ(doc["warnings"].toArray(), QJsonArray{QString::fromUtf8(c.warning)}) << c.args.join(' ').toStdString();
  }
  const auto run = Call(QStringList{"uet"} + kSelection + QStringList{"--gap", "1e300"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.Json()["curve"].isNull());
  EXPECT_TRUE(run.Json()["results"].toObject()["mue25"].isNull());
  EXPECT_EQ(run.Json()["warnings"].toArray(),
            QJsonArray{"The air gap must be shorter than the magnetic path length le = 100 mm."});
}

TEST_F(CliOnTestCatalogue, UeTWorkedExample) {
  auto run = Call(QStringList{"uet"} + kSelection + QStringList{"--gap", "0.5"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QJsonObject doc = run.Json();
  EXPECT_DOUBLE_EQ(doc["results"].toObject()["mue25"].toDouble(), 181.9);
  QJsonObject curve = doc["curve"].toObject();
  EXPECT_EQ(curve["title"].toString(), QStringLiteral("µe T 100 KX1 s=0.5[mm]"));
  EXPECT_NEAR(curve["points"].toArray()[0].toArray()[1].toDouble(), 181.90, 0.005);

  run = Call(QStringList{"uet"} + kSelection + QStringList{"--gap", "0.5", "--relative", "--t1", "62.5"});
  curve = run.Json()["curve"].toObject();
  EXPECT_NEAR(curve["points"].toArray()[0].toArray()[1].toDouble(), -1.84, 0.005);

  run = Call(QStringList{"uet"} + kSelection + QStringList{"--gap", "0.5", "--csv"});
  const QList<QByteArray> lines = run.out.split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0], QByteArray("T [°C],µe [-]"));
  EXPECT_TRUE(lines[1].startsWith("25,181.90")) << lines[1].toStdString();
}

TEST_F(CliOnTestCatalogue, RefusalsExitTwoWithOneLine) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {QStringList{"uet"} + kSelection + QStringList{"--gap", "abc"}, "'abc' is not a number"},
      {QStringList{"al", "--core", "T 100", "--material", "KX99"}, "unknown material 'KX99'"},
      {QStringList{"al", "--core", "T 100", "--material", "KX9"}, "unknown material 'KX9'"},  // not current
      {QStringList{"al", "--core", "Nope", "--material", "KX1"}, "unknown core 'Nope'"},
      {QStringList{"al"} + kSelection + QStringList{"--gap", "-0.5"}, "must not be negative"},
      {QStringList{"al"} + kSelection + QStringList{"--gap", "1", "--al", "100"}, "either --al or --gap"},
      {QStringList{"al"} + kSelection + QStringList{"--low-profile"}, "no low-profile variant"},
      {QStringList{"al"} + kSelection + QStringList{"--bogus"}, "unknown option --bogus"},
      {QStringList{"al", "--material", "KX1"}, "no core given"},
      {QStringList{"frobnicate"}, "unknown command 'frobnicate'"},
      {QStringList{"cores", "--page", "9"}, "--page must be"},
      {QStringList{"material", "KX99"}, "unknown material 'KX99'"},
      {QStringList{"core", "E 20/10/6", "--with-hole"}, "no such variant"},
      {QStringList{"uet"} + kSelection + QStringList{"--gap", "100", "--csv"},
       "uet: --gap 100: The air gap must be shorter than the magnetic path length le = 100 mm."},
      // A number beyond what a double holds is out of range, not "not a number".
      {QStringList{"uet"} + kSelection + QStringList{"--gap", "1e999"}, "--gap: '1e999' is out of range"},
      {QStringList{"al"} + kSelection + QStringList{"--fringe-al", "0"}, "--fringe-al must be greater than 0"},
      {QStringList{"al"} + kSelection + QStringList{"--al-n", "250"}, "--turns must be greater than 0"},
  };
  for (const auto& c : cases) {
    const auto run = Call(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
}

TEST_F(CliOnTestCatalogue, NoDataExitsThree) {
  const auto run = Call({"uet", "--core", "T 100", "--material", "NoCurve"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, QStringLiteral("gaussbench-cli: No data for this selection!\n"));
}

TEST_F(CliOnTestCatalogue, LookUpsFollowThePageFilters) {
  auto run = Call({"cores", "--page", "8"});
  ASSERT_EQ(run.exitCode, 0);
  const QJsonArray toroids = run.Json()["cores"].toArray();
  ASSERT_EQ(toroids.size(), 1);
  EXPECT_EQ(toroids[0].toObject()["Kerntyp"].toString(), QStringLiteral("R 10/6/4"));
  run = Call({"materials", "--page", "3"});
  EXPECT_EQ(run.Json()["materials"].toArray().size(), 2);  // current and dT > 0
  run = Call({"core", "E 20/10/6", "--low-profile"});
  EXPECT_EQ(run.Json()["core"].toObject()["le"].toDouble(), 40);
  EXPECT_EQ(run.Json()["core"].toObject()["Lp"].toBool(), true);
  run = Call({"material", "KX9"});  // any material, current or not
  EXPECT_EQ(run.Json()["material"].toObject()["Aktuell"].toBool(), false);
}

TEST(Cli, HelpAndCatalogueErrors) {
  auto run = RunCli({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains("Usage: gaussbench-cli"));
  run = RunCli({"al", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.contains("--fringe-gap"));
  run = RunCli({"--catalogue", "/nonexistent/gbx.db", "cores"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("I can not find source database file")) << run.err.toStdString();
}

// The delivered catalogue: every displayed core with the first power grade
// gives finite results on both calculations.
TEST(CliOnDeliveredCatalogue, EveryCoreComputes) {
  const QString catalogue = QStringLiteral(GB_DELIVERED_CATALOGUE);
  if (!QFile::exists(catalogue)) GTEST_SKIP() << "no delivered catalogue in this build";
  const auto cores = RunCli({"--catalogue", catalogue, "cores", "--page", "1"});
  ASSERT_EQ(cores.exitCode, 0) << cores.err.toStdString();
  const QJsonArray list = cores.Json()["cores"].toArray();
  ASSERT_GT(list.size(), 0);
  // Two processes per core: about a dozen cores spread over the whole list (the
  // in-process page smoke test covers every core).
  const qsizetype stride = std::max<qsizetype>(1, list.size() / 12);
  QList<qsizetype> picks;
  for (qsizetype i = 0; i < list.size(); i += stride) picks << i;
  if (picks.back() != list.size() - 1) picks << list.size() - 1;  // and the last one
  for (const qsizetype i : picks) {
    const QString name = list[i].toObject()["Kerntyp"].toString();
    const auto al = RunCli({"--catalogue", catalogue, "al", "--core", name, "--material", "KX1", "--al", "250",
                            "--fringe-gap", "1", "--al-n", "250", "--turns", "20"});
    ASSERT_EQ(al.exitCode, 0) << name.toStdString() << ": " << al.err.toStdString();
    const QJsonObject results = al.Json()["results"].toObject();
    if (results["withoutFringeFlux"].isNull()) {  // 250 nH above the AL of a small core without gap
      EXPECT_TRUE(al.Json()["warnings"].toArray()[0].toString().startsWith("No air gap gives this AL"))
          << name.toStdString();
    } else {
      const double gap = results["withoutFringeFlux"].toObject()["gap"].toDouble(-1);
      EXPECT_TRUE(std::isfinite(gap) && gap >= 0) << name.toStdString();
    }
    const auto uet = RunCli({"--catalogue", catalogue, "uet", "--core", name, "--material", "KX1", "--gap", "0.5"});
    ASSERT_EQ(uet.exitCode, 0) << name.toStdString() << ": " << uet.err.toStdString();
    for (const QJsonValue& p : uet.Json()["curve"].toObject()["points"].toArray())
      EXPECT_TRUE(std::isfinite(p.toArray()[1].toDouble())) << name.toStdString();
  }
}

// Arguments a command does not take are refused, never ignored, and a bad
// input comes back only as a short, printable excerpt.
TEST_F(CliOnTestCatalogue, StrayAndRepeatedArgumentsAreRefused) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"cores", "stray", "-x"}, "unexpected word 'stray'"},
      {{"cores", "-x"}, "unknown option '-x'"},
      {{"materials", "--page", "1", "-p", "2"}, "unknown option '-p'"},
      {QStringList{"al"} + kSelection + QStringList{"--al", "abc", "--al", "7"}, "--al is given more than once"},
      {QStringList{"al"} + kSelection + QStringList{"--al=5", "--al", "7"}, "--al is given more than once"},
      {QStringList{"uet"} + kSelection + QStringList{"--relative", "--relative"}, "--relative is given more than once"},
      {{"al", "--core", "T 100", "--core", "R 10/6/4", "--material", "KX1"}, "--core is given more than once"},
      {{"core", "E 20/10/6", "E 20/10/6"}, "too many words"},
      {{"material", "KX1", "extra"}, "too many words"},
      {{"-x", "cores"}, "unknown option -x"},
      {{"--catalogue", "/a/gbx.db", "cores"}, "--catalogue is given more than once"},
  };
  for (const auto& c : cases) {
    const auto run = Call(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
}

TEST_F(CliOnTestCatalogue, BadInputIsQuotedAsAShortPrintableExcerpt) {
  const QString huge(100000, QLatin1Char('A'));
  const QString escapes = QStringLiteral("K\x1b[2J\x1b]0;owned\x07X\nsecond line\r\u202e");
  const QStringList cases[] = {
      {"material", huge},
      {"material", escapes},
      {"al", "--core", escapes, "--material", "KX1"},
      {"al", "--core", "T 100", "--material", huge},
      {QStringList{"al"} + kSelection + QStringList{"--gap", escapes}},
      {QStringList{"al"} + kSelection + QStringList{"--" + huge}},
      {"cores", huge},
      {"cores", escapes},
      {huge},
      {escapes},
  };
  for (const auto& args : cases) {
    const auto run = Call(args);
    const std::string what = args.join(' ').left(60).toStdString();
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_LT(run.err.size(), 200) << what;
    EXPECT_EQ(run.err.count('\n'), 1) << what;
    EXPECT_TRUE(run.err.endsWith('\n'));
    for (const QChar c : run.err.chopped(1))
      EXPECT_TRUE(c.isPrint()) << what << ": " << run.err.toStdString();
  }
}

// The words a command does take still work next to the refusals.
TEST_F(CliOnTestCatalogue, OneWordCommandsTakeTheirWord) {
  EXPECT_EQ(Call({"core", "E 20/10/6"}).exitCode, 0);
  EXPECT_EQ(Call({"material", "KX1"}).exitCode, 0);
  EXPECT_EQ(Call(QStringList{"uet"} + kSelection + QStringList{"--relative", "--t1", "-40"}).exitCode, 0);
}
