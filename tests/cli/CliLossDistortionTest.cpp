// gaussbench-cli k3c and coreloss, run as a program.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "TestCatalogue.h"

namespace {

using CliResult = gb::test::CliRun;
using gb::test::HaveDeliveredCatalogue;
using gb::test::RunCli;
using gb::test::RunCliOnDelivered;

// The test catalogue with ηB for KX1 (1.2 at 25 °C, 0.8 at 100 °C).
class CliK3c : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Exec("ALTER TABLE HBT ADD COLUMN KX1 float");
    catalogue_.Exec("INSERT INTO HBT (T, KX1) VALUES (25, 1.2), (100, 0.8)");
  }
  CliResult Call(const QStringList& args) {
    return RunCli(QStringList{"--catalogue", catalogue_.FilePath(), "k3c", "--core", "Q 100", "--material", "KX1"} +
                  args);
  }
  gb::test::TestCatalogue catalogue_;
};

}  // namespace

TEST_F(CliK3c, FromRatioAndResistances) {
  const CliResult run = Call({});  // the page's defaults: 1:1, 1 mH, 1 Ω, 1 Ω, fCu 0.5
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject r = run.Results();
  EXPECT_EQ(r["k3c"].toDouble(), -54);
  EXPECT_EQ(r["n1"].toDouble(), 129);
  EXPECT_EQ(r["n2"].toDouble(), 129);
  EXPECT_EQ(r["al"].toDouble(), 60);
  EXPECT_EQ(r["d1Wire"].toString(), QStringLiteral("0.44 (24)"));
  EXPECT_DOUBLE_EQ(r["d1"].toDouble(), 0.44);
  EXPECT_EQ(r["ratio"].toArray(), (QJsonArray{1, 1}));
  EXPECT_EQ(r["fcu"].toDouble(), 0.5);
  EXPECT_TRUE(run.Json()["warnings"].toArray().isEmpty());
  // Temperature between the table rows.
  EXPECT_EQ(Call({"--t", "50"}).Results()["k3c"].toDouble(), -55);
}

TEST_F(CliK3c, FromTurnsWritesTheRatio) {
  struct Case {
    const char *n1, *n2;
    QJsonArray ratio;
    double r1, r2;
  };
  const Case cases[] = {{"30", "10", {3, 1}, 0.046, 0.015}, {"10", "30", {1, 3}, 0.015, 0.046}};
  for (const auto& c : cases) {
    const CliResult run = Call({"--n1", c.n1, "--n2", c.n2, "--al", "1000", "--d1", "1", "--d2", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject r = run.Results();
    EXPECT_EQ(r["ratio"].toArray(), c.ratio) << c.n1;
    EXPECT_DOUBLE_EQ(r["r1"].toDouble(), c.r1);
    EXPECT_DOUBLE_EQ(r["r2"].toDouble(), c.r2);
    EXPECT_DOUBLE_EQ(r["fcu"].toDouble(), 0.3927);
    EXPECT_TRUE(r["k3c"].isDouble());
  }
}

TEST_F(CliK3c, WarningsAndRefusals) {
  // Warnings of the page: listed, k3c null, exit 0.
  struct Warned {
    QStringList args;
    const char* warning;
  };
  const Warned warned[] = {
      {{"--n1", "100", "--n2", "100", "--al", "1000", "--d1", "1", "--d2", "1"},
       "fCu out of range (0.25 - 0.75). Please check your design!"},
      {{"--t", "10"},
       "k3c not computed: the catalogue has no µi of KX1 at T = 10 °C.\n"
       "T [°C] must be from 25 to 100 for KX1 (the temperatures of its µi table)."},
  };
  for (const auto& w : warned) {
    const CliResult run = Call(w.args);
    ASSERT_EQ(run.exitCode, 0) << w.args.join(' ').toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.Results()["k3c"].isNull()) << w.args.join(' ').toStdString();
    EXPECT_EQ(run.Json()["warnings"].toArray(), QJsonArray{w.warning}) << w.args.join(' ').toStdString();
  }
  // Bad arguments and inputs outside their range: exit 2, naming the option.
  struct Refused {
    QStringList args;
    const char* message;
  };
  const Refused refused[] = {
      {{"--ratio", "3:1", "--n1", "30"}, "describe the transformer either"},  // both descriptions
      {{"--n1", "30", "--n2", "10", "--al", "1000", "--d1", "1"}, "--d2 is needed"},
      {{"--ratio", "3-1"}, "--ratio must read N1:N2"},
      {{"--ratio", "3:0"}, "--ratio 3:0: Turn ratio N1:N2 must be from 0.001 to 1000!"},
      {{"--rs", "-600"}, "--rs -600: R_S [Ω] must be from 0.001 to 1000000000!"},
      {{"--r1", "0"}, "--r1 0: R1 [Ω] must be from 0.000001 to 1000000!"},
      {{"--t", "1e308"}, "--t 1e308: T [°C] must be from -55 to 250!"},
      {{"--n1", "30", "--n2", "10", "--al", "1000", "--d1", "1", "--d2", "1e-320"},
       "--d2 1e-320: d2 [mm] (AWG) must be from 0.01 to 10!"},
      {{"--f", "ten"}, "--f: 'ten' is not a number"},
  };
  for (const auto& r : refused) {
    const CliResult run = Call(r.args);
    EXPECT_EQ(run.exitCode, 2) << r.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
  }
  // A grade without hysteresis data: exit 3 with the page's message.
  const CliResult dup = RunCli({"--catalogue", catalogue_.FilePath(), "k3c", "--core", "Q 100", "--material", "DUP"});
  EXPECT_EQ(dup.exitCode, 3);
  EXPECT_TRUE(dup.err.contains("No material data available!")) << dup.err.toStdString();
}

// Signal transformers as a textbook would wind them, on the delivered
// catalogue: the hysteresis distortion lands between −90 and −30 dB.
TEST(CliK3cDelivered, TextbookSignalTransformers) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  const QStringList designs[] = {
      // 1:1 line transformer, 10 mH, 600 Ω, 1 V at 10 kHz.
      {"--core", "RM 10", "--material", "KX7", "--n1", "50", "--n2", "50", "--al", "4000", "--d1", "0.5", "--d2", "0.5",
       "--f", "10", "--u", "1", "--rs", "600", "--rl", "600"},
      // 1:1 audio transformer, 31.5 mH, 3 V at 1 kHz.
      {"--core", "P 26/16", "--material", "KX7", "--n1", "100", "--n2", "100", "--al", "3150", "--d1", "0.32", "--d2",
       "0.32", "--f", "1", "--u", "3", "--rs", "600", "--rl", "600"},
      // 2:1 into 150 Ω, 5 V at 20 kHz.
      {"--core", "E 25/13/7", "--material", "KX7", "--n1", "100", "--n2", "50", "--al", "2000", "--d1", "0.5", "--d2",
       "0.71", "--f", "20", "--u", "5", "--rs", "600", "--rl", "150"},
      // Toroidal 1:1 on a high-permeability grade.
      {"--core", "R 25/15/10", "--material", "KX9", "--n1", "30", "--n2", "30", "--al", "10000", "--d1", "1.06", "--d2",
       "1.06", "--f", "10", "--u", "1", "--rs", "600", "--rl", "600"},
      // Small EP transformer, given by ratio and resistances.
      {"--core", "EP 13", "--material", "KX8", "--ratio", "1:1", "--l1", "6.4", "--r1", "0.27", "--r2", "0.27", "--fcu",
       "0.5", "--f", "5", "--u", "0.5", "--rs", "600", "--rl", "600"},
  };
  for (const auto& d : designs) {
    const CliResult run = RunCliOnDelivered(QStringList{"k3c"} + d);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonValue k3c = run.Results()["k3c"];
    ASSERT_TRUE(k3c.isDouble()) << d.join(' ').toStdString();
    EXPECT_GT(k3c.toDouble(), -90) << d.join(' ').toStdString();
    EXPECT_LT(k3c.toDouble(), -30) << d.join(' ').toStdString();
  }
}

TEST(CliCoreLossDelivered, ConvertersAndDutyCurves) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  struct Case {
    QStringList args;
    double r;
    int dutyPoints;  // -1: no duty-cycle curve
  };
  const Case cases[] = {
      {{"--converter", "sinusoidal"}, 1, -1},
      {{"--converter", "pushpull", "--duty", "0.5"}, 1.62, 10},
      {{"--converter", "cont-flyback", "--duty", "0.5"}, 0.81, 9},
      {{"--converter", "discont-flyback", "--duty", "0.5"}, 0.92, 7},  // xe 0.897: 0.1 … 0.7
      {{"--converter", "zcs", "--duty", "0.5"}, 2, 9},
      {{"--converter", "zvs", "--duty", "1"}, 0.9, 9},
  };
  for (const auto& c : cases) {
    const CliResult run = RunCliOnDelivered(
        QStringList{"coreloss", "--material", "KX3", "--f", "100", "--b", "100", "--t", "100"} + c.args);
    const std::string what = c.args.join(' ').toStdString();
    ASSERT_EQ(run.exitCode, 0) << what << run.err.toStdString();
    const QJsonObject r = run.Results();
    EXPECT_DOUBLE_EQ(r["r"].toDouble(), c.r) << what;
    for (const char* field : {"ratio", "pvConverter", "pvSine", "pvIgse"}) EXPECT_GT(r[field].toDouble(), 0) << what;
    const QJsonValue duty = run.Json()["curves"].toObject()["dutyCycle"];
    if (c.dutyPoints < 0) {
      EXPECT_TRUE(duty.isNull()) << what;
      EXPECT_NEAR(r["pvIgse"].toDouble(), r["pvSine"].toDouble(), 0.051) << what;  // the sine
    } else {
      EXPECT_EQ(duty.toObject()["points"].toArray().size(), c.dutyPoints) << what;
    }
  }
  const CliResult overB = RunCliOnDelivered({"coreloss", "--material", "KX3", "--x", "b"});
  const QJsonObject curve = overB.Json()["curves"].toObject()["coreLoss"].toObject();
  EXPECT_EQ(curve["x"].toString(), QStringLiteral("B [mT]"));
  EXPECT_EQ(curve["title"].toString(), QStringLiteral("Sinusoidal;KX3;f=50[kHz];T=25[°C]"));
}

TEST(CliCoreLossDelivered, Refusals) {
  if (!HaveDeliveredCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  struct Case {
    QStringList args;
    const char* message;
  };
  const Case cases[] = {
      {{"--converter", "pushpull", "--duty", "1"}, "Invalid duty cycle!"},
      {{"--converter", "cont-flyback", "--duty", "1"}, "Invalid duty cycle!"},
      {{"--converter", "zcs", "--duty", "0"}, "Value must be greater than zero!"},
      {{"--converter", "discont-flyback", "--extinction", "1"}, "The extinction cycle must be less than 1"},
      {{"--converter", "discont-flyback", "--duty", "0.5", "--extinction", "0.5"}, "Invalid duty cycle!"},
      {{"--converter", "pushpull", "--extinction", "0.8"}, "--extinction goes with"},
      {{"--converter", "buck"}, "--converter must be one of"},
      {{"--f", "75"}, "--f must be one of 50, 100, 200, 300, 500, 700"},
      {{"--x", "h"}, "--x must be f, b or t"},
  };
  for (const auto& c : cases) {
    const CliResult run = RunCliOnDelivered(QStringList{"coreloss", "--material", "KX3"} + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
  const CliResult other = RunCliOnDelivered({"coreloss", "--material", "KX1"});  // not a grade of the page
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_TRUE(other.err.contains("materials --page 7")) << other.err.toStdString();
}
