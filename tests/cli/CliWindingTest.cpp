// gaussbench-cli wire and ptrans, run as a program on the winding fixture.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestCatalogue.h"
#include "WindingFixture.h"

namespace {

class CliWinding : public ::testing::Test {
 protected:
  struct Run {
    int exitCode = -1;
    QJsonObject json;
    QString err;
    QJsonObject Results() const { return json["results"].toObject(); }
  };
  void SetUp() override { gb::test::AddWindingFixture(catalogue_); }
  Run Call(const QStringList& args) {
    const gb::test::CliRun run = gb::test::RunCli(catalogue_, args);
    return {run.exitCode, run.Json(), run.err};
  }
  gb::test::TestCatalogue catalogue_;
};

}  // namespace

TEST_F(CliWinding, WireWorkedExampleAndCurve) {
  auto run = Call({"wire", "--core", "PQ 100", "--turns", "20", "--f", "100"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject r = run.Results();
  EXPECT_EQ(r["fw"].toDouble(), 10);
  EXPECT_EQ(r["wire"].toString(), QStringLiteral("0.5 (AWG 24)"));
  EXPECT_EQ(r["rdc"].toDouble(), 0.109);
  EXPECT_EQ(r["dp"].toDouble(), 0.212);
  EXPECT_EQ(r["rac"].toDouble(), 0.25);
  const QJsonArray points = run.json["curve"].toObject()["points"].toArray();
  ASSERT_EQ(points.size(), 15);
  EXPECT_DOUBLE_EQ(points[0].toArray()[0].toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(points[14].toArray()[0].toDouble(), 1638.4);
  EXPECT_EQ(run.json["curve"].toObject()["title"].toString(), QStringLiteral("Rac/Rdc1"));
  EXPECT_TRUE(run.json["warnings"].toArray().isEmpty());

  run = Call({"wire", "--core", "PQ 100", "--turns", "20", "--layers", "2"});
  EXPECT_EQ(run.Results()["wire"].toString(), QStringLiteral("1 (AWG 18)"));
  EXPECT_EQ(run.json["curve"].toObject()["title"].toString(), QStringLiteral("Rac/Rdc2"));
}

TEST_F(CliWinding, WireWarnings) {
  struct Case {
    QStringList args;
    const char* warning;
  };
  const Case cases[] = {
      {{"--turns", "220", "--layers", "11"}, "Window fill factor surpassed 100%!"},
      {{"--turns", "100"},  // pitch 0.12 mm; the thinnest wire, AWG 30, is 0.3125 mm thick over its insulation
       "No wire of the wire table fits: the winding leaves a pitch of 0.12 mm per turn, the thinnest wire is "
       "0.313 mm thick over its insulation. Take fewer turns or more layers!"},
  };
  for (const auto& c : cases) {
    const auto run = Call(QStringList{"wire", "--core", "PQ 100"} + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json["warnings"].toArray(), QJsonArray{c.warning}) << c.warning;
    EXPECT_TRUE(run.Results()["rdc"].isNull()) << c.warning;
    EXPECT_TRUE(run.Results()["rac"].isNull()) << c.warning;
  }
  // Fill factor too high: fw and wire are still shown.
  const auto run = Call({"wire", "--core", "PQ 100", "--turns", "220", "--layers", "11"});
  EXPECT_EQ(run.Results()["fw"].toDouble(), 108);
  EXPECT_EQ(run.Results()["wire"].toString(), QStringLiteral("0.5 (AWG 24)"));
  EXPECT_TRUE(run.json["curve"].isNull());
}

// Inputs the page refuses: exit 2, naming the option, the value and what it accepts.
TEST_F(CliWinding, WireRefusals) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"--turns", "0"}, "wire: --turns 0: Please insert value in field N! (--turns accepts 1 to 100000)"},
      {{"--turns", "20", "--layers", "0"}, "wire: --layers 0: Layer must be a whole number from 1 to 1000!"},
      {{"--turns", "2.5"}, "wire: --turns 2.5: N-total must be a whole number from 1 to 100000!"},
      // Less than a layer would give Rac < Rdc.
      {{"--turns", "20", "--layers", "0.1"}, "wire: --layers 0.1: Layer must be a whole number from 1 to 1000!"},
      {{"--turns", "2", "--layers", "3"}, "wire: --layers 3: Layer must not exceed N-total"},
      {{"--turns", "20", "--layers", "1e308"}, "wire: --layers 1e308: Layer must be a whole number from 1 to 1000!"},
      {{"--turns", "20", "--f", "0"}, "wire: --f 0: f [kHz] must be from 0.001 to 100000!"},
      {{"--turns", "20", "--f", "1e999"}, "wire: --f: '1e999' is out of range (accepted: 0.001 to 100000)"},
  };
  for (const auto& c : cases) {
    const auto run = Call(QStringList{"wire", "--core", "PQ 100"} + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    EXPECT_TRUE(run.json.isEmpty()) << c.message;
  }
}

// Rac is Rac/Rdc times the exact Rdc, not the Rdc rounded to 3 decimals: four
// turns of 1 mm wire at 1 MHz show Rdc 0.005 Ω and Rac 0.08 Ω (not 0.07).
TEST_F(CliWinding, WireRacFromTheExactRdc) {
  const auto run = Call({"wire", "--core", "PQ 100", "--turns", "4", "--f", "1000"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.Results()["rdc"].toDouble(), 0.005);
  EXPECT_EQ(run.Results()["rac"].toDouble(), 0.08);
}

TEST_F(CliWinding, PtransWorkedExampleAndConverters) {
  struct Case {
    QStringList args;
    double dB, J, P;
  };
  const Case cases[] = {
      {{"--f", "100"}, 434.46, 6.3, 547.4},  // Rth 20 and dT/2 = 20 from the catalogue
      {{"--f", "100", "--converter", "single-ended"}, 434.46, 6.3, 388.6},
      {{"--f", "100", "--converter", "flyback"}, 434.46, 6.3, 339.4},
      {{"--f", "100", "--rac-rdc", "4"}, 434.46, 6.3, 273.7},
      {{"--f", "100", "--dtcu", "40"}, 434.46, 8.9, 774.1},
      {{"--f", "100", "--rth", "20", "--fcu", "0,4", "--dtfe", "20"}, 434.46, 6.3, 547.4},
  };
  for (const auto& c : cases) {
    const auto run = Call(QStringList{"ptrans", "--core", "PQ 100", "--material", "PT9"} + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string what = c.args.join(' ').toStdString();
    EXPECT_EQ(run.Results()["dB"].toDouble(), c.dB) << what;
    EXPECT_EQ(run.Results()["J"].toDouble(), c.J) << what;
    EXPECT_EQ(run.Results()["P"].toDouble(), c.P) << what;
  }
}

TEST_F(CliWinding, PtransRefusals) {
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"ptrans", "--core", "PQ 100", "--material", "PT9", "--dtcu", "-5"},
       "ptrans: --dtcu -5: dTCu [K] must be from 0 to 200!"},
      {{"ptrans", "--core", "PQ 100", "--material", "PT9", "--rac-rdc", "0.5"},
       "ptrans: --rac-rdc 0.5: Rac/Rdc must be 0 (not taken into account) or from 1 to 1000!"},
      {{"ptrans", "--core", "PQ 100", "--material", "PT9", "--rth", "0"}, "ptrans: --rth 0: Rth [K/W] must be from"},
      {{"ptrans", "--core", "PQ 100", "--material", "PT9", "--converter", "buck"}, "--converter must be"},
      {{"ptrans", "--core", "PQ 100", "--material", "KX9"}, "unknown material 'KX9'"},  // no dT
      {{"ptrans", "--core", "R 10/6/4", "--material", "PT9"}, "unknown core 'R 10/6/4'"},  // no Rth
      {{"wire", "--core", "PQ 100"}, "--turns N"},
      {{"wire", "--core", "PQ 100", "--turns", "-3"}, "wire: --turns -3: N-total must be a whole number from 1 to 100000!"},
  };
  for (const auto& c : cases) {
    const auto run = Call(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
  }
}
