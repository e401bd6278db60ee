// The material commands of gaussbench-cli, run as a program on the test
// catalogue with the material-curve rows.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "MaterialCurveData.h"
#include "CliRun.h"
#include "TestCatalogue.h"

namespace {

using CliResult = gb::test::CliRun;

class CliMaterial : public ::testing::Test {
 protected:
  void SetUp() override { gb::test::AddMaterialCurves(catalogue_); }
  CliResult Call(const QStringList& args) {
    return gb::test::RunCli(catalogue_, args);
  }
  gb::test::TestCatalogue catalogue_;
};

TEST_F(CliMaterial, AmplitudePermeabilityReaderBothWays) {
  struct Case {
    QStringList args;
    const char* key;
    double value;  // < 0: no value, with the warning
  };
  const Case cases[] = {
      {{"--at", "200"}, "H", 79.577},
      {{"--x", "h", "--at", "80"}, "B", 201.1},
      {{"--at", "500"}, "H", -1},
  };
  for (const Case& c : cases) {
    const CliResult r = Call(QStringList{"mua", "--material", "MA"} + c.args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject reading = r.Json()["reading"].toObject();
    if (c.value < 0) {
      EXPECT_TRUE(reading[c.key].isNull());
      EXPECT_TRUE(r.Json()["warnings"].toArray().first().toString().startsWith("No valid value!\nB [mT] must be from "));
    } else {
      EXPECT_NEAR(reading[c.key].toDouble(), c.value, 1e-9) << c.args.join(' ').toStdString();
      EXPECT_TRUE(r.Json()["warnings"].toArray().isEmpty());
    }
  }
}

TEST_F(CliMaterial, ComplexQuantitiesAt100kHz) {
  const char* params[] = {"mus1", "mus2", "tand", "mup1", "mup2", "zn", "gp"};
  const double curveValue[] = {3000, 4000, 666.6667, 8333.333, 6250, 3.9478, 1600};
  for (int i = 0; i < 7; ++i) {
    const CliResult r = Call({"complex", "--material", "KX1", "--param", params[i], "--at-f", "100"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray points = r.Json()["curve"].toObject()["points"].toArray();
    ASSERT_EQ(points.size(), 3) << params[i];
    EXPECT_NEAR(points[1].toArray()[1].toDouble(), curveValue[i], 1e-3) << params[i];
    EXPECT_NEAR(r.Json()["reading"].toObject()["value"].toDouble(), curveValue[i], 0.005) << params[i];
  }
  EXPECT_EQ(Call({"complex", "--material", "KX1", "--param", "mu3"}).exitCode, 2);
  EXPECT_EQ(Call({"complex", "--material", "DUP", "--param", "zn"}).exitCode, 3);  // no complex data
}

TEST_F(CliMaterial, PowerLossCurveSteinmetzAndReading) {
  const CliResult mass = Call({"pv", "--material", "KX1", "--y", "mass", "--list1", "100", "--list2", "200", "--at-t", "100"});
  ASSERT_EQ(mass.exitCode, 0) << mass.err.toStdString();
  EXPECT_EQ(mass.Json()["curve"].toObject()["title"].toString(), "KX1F100B200");
  EXPECT_DOUBLE_EQ(mass.Json()["reading"].toObject()["value"].toDouble(), 62.5);
  EXPECT_EQ(mass.Json()["steinmetz"].toObject()["rows"].toArray().size(), 3);

  const CliResult perf = Call({"pv", "--material", "KX1", "--y", "perf", "--list1", "200", "--list2", "100"});
  ASSERT_EQ(perf.exitCode, 0) << perf.err.toStdString();
  const QJsonArray points = perf.Json()["curve"].toObject()["points"].toArray();
  ASSERT_EQ(points.size(), 2);
  EXPECT_NEAR(points[0].toArray()[1].toDouble(), 832.55, 0.01);
  EXPECT_TRUE(perf.Json()["steinmetz"].isNull());

  const CliResult between = Call({"pv", "--material", "KX1", "--x", "f", "--list1", "200", "--list2", "100", "--at-f",
                            "150", "--at-b", "150"});
  EXPECT_NEAR(between.Json()["reading"].toObject()["value"].toDouble(), 379.69, 0.006);
}

TEST_F(CliMaterial, RefusalsAndMissingData) {
  struct Case {
    QStringList args;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"pv", "--material", "MA", "--list1", "100", "--list2", "200"}, 2, "power-loss data"},
      {{"pv", "--material", "KX1", "--list1", "99", "--list2", "200"}, 2, "--list1"},
      {{"pv", "--material", "KX1", "--list1", "100", "--list2", "300"}, 2, "--list2"},
      {{"pv", "--material", "KX1", "--x", "t", "--y", "perf", "--list1", "200", "--list2", "100"}, 2, "over f"},
      {{"pv", "--material", "KX1", "--list1", "100", "--list2", "200", "--at-f", "100"}, 2, "--at-t"},
      {{"hysteresis", "--material", "KX1", "--t100"}, 3, "No data for this selection!"},
      {{"hysteresis", "--material", "KX1\" FROM HYSTERESE --"}, 2, "not one of"},
      {{"muit", "--material", "NoCurve"}, 3, "No data for this selection!"},
      {{"mua", "--material", "KX1", "--x", "q"}, 2, "--x"},
  };
  for (const Case& c : cases) {
    const CliResult r = Call(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  }
}

TEST_F(CliMaterial, ReadingsOutsideTheTablesWarn) {
  const CliResult muit = Call({"muit", "--material", "KX1", "--at", "150"});
  ASSERT_EQ(muit.exitCode, 0);
  EXPECT_TRUE(muit.Json()["reading"].toObject()["mui"].isNull());
  EXPECT_EQ(muit.Json()["warnings"].toArray().first().toString(),
            "No valid value!\nT [°C] must be from 25 to 100 (the temperatures of the µi table of KX1).");
  EXPECT_DOUBLE_EQ(Call({"muit", "--material", "KX1", "--at", "50"}).Json()["reading"].toObject()["mui"].toDouble(),
                   2333.33);
  const CliResult pv = Call({"pv", "--material", "KX1", "--list1", "100", "--list2", "200", "--at-t", "90"});
  EXPECT_EQ(pv.Json()["warnings"].toArray().first().toString(), "No valid values!");
}

TEST_F(CliMaterial, LoopAsCsvAndHelp) {
  const CliResult csv = Call({"hysteresis", "--material", "KX1", "--csv"});
  EXPECT_EQ(csv.out, "H [A/m],B [mT]\n-15,0\n15,0\n400,480\n");
  for (const char* command : {"hysteresis", "muit", "pv", "mua", "complex"}) {
    const CliResult help = Call({command, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QByteArray("Usage: gaussbench-cli ") + command)) << command;
  }
}

}  // namespace
