// gaussbench-cli dcbias and impedance, run as a program on the test catalogue.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "ImpedanceTestData.h"
#include "CliRun.h"
#include "TestCatalogue.h"

namespace {

using CliResult = gb::test::CliRun;

// The test catalogue, the core T 100 (Ae = le = 100 mm, An = 50 mm²) and the
// toroid R 50/100 with KX1's complex permeability.
class CliBiasImpedance : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.Exec(
        "INSERT INTO Kernform (N, Kerntyp, Ae, le, Ve, Amin, An, Anzeige, CORE_SOURCE_ID) "
        "VALUES (20, 'T 100', 100, 100, 10000, 100, 50, 1, 1)");
    gb::test::AddImpedanceData(catalogue_);
  }
  CliResult Call(const QStringList& args) {
    return gb::test::RunCli(catalogue_, args);
  }
  gb::test::TestCatalogue catalogue_;
};

const QStringList kBias{"dcbias", "--core", "T 100", "--material", "KX1", "--l", "1", "--idc", "1", "--drop", "10"};
const QStringList kZ{"impedance", "--core", "R 50/100", "--material", "KX1", "--turns", "10"};

}  // namespace

TEST_F(CliBiasImpedance, DcBiasWorkedDesign) {
  CliResult run = Call(kBias);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject r = run.Results();
  EXPECT_EQ(r["s"].toDouble(), 0.2);
  EXPECT_EQ(r["al"].toDouble(), 504);
  EXPECT_EQ(r["n"].toDouble(), 45);
  EXPECT_EQ(r["mue"].toDouble(), 401);
  EXPECT_EQ(r["wire"].toString(), QStringLiteral("0.511 (AWG 24)"));
  EXPECT_EQ(r["plotL"].toDouble(), 1);
  const QJsonObject curve = run.Json()["curve"].toObject();
  EXPECT_EQ(curve["title"].toString(), QStringLiteral("µrev KX1 Al=504[nH]"));
  EXPECT_EQ(curve["x"].toString(), QStringLiteral("Idc[A]"));
  EXPECT_EQ(curve["y"].toString(), QStringLiteral("Lrev [mH]"));
  const QJsonArray points = curve["points"].toArray();
  ASSERT_EQ(points.size(), 13);
  EXPECT_NEAR(points[0].toArray()[0].toDouble(), 0.0714027, 1e-7);
  EXPECT_NEAR(points[12].toArray()[1].toDouble(), 0.9518196, 1e-7);
  EXPECT_TRUE(run.Json()["warnings"].toArray().isEmpty());

  run = Call(kBias + QStringList{"--x", "hdc", "--y", "murev", "--csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QList<QByteArray> lines = run.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(lines[0], QStringLiteral("Hdc[A/m],µrev [-]").toUtf8());
  EXPECT_TRUE(lines[1].startsWith("32.1311979")) << lines[1].constData();

  run = Call(kBias + QStringList{"--t100"});
  EXPECT_EQ(run.Results()["al"].toDouble(), 376);

  run = Call(kBias + QStringList{"--plot-al", "400", "--plot-n", "200"});
  EXPECT_EQ(run.Results()["al"].toDouble(), 504);
  EXPECT_EQ(run.Results()["plotL"].toDouble(), 16);
  EXPECT_EQ(run.Results()["wire"].toString(), QStringLiteral("0.079 (AWG 40)"));
  EXPECT_EQ(run.Json()["curve"].toObject()["title"].toString(), QStringLiteral("µrev KX1 Al=400[nH]"));
}

TEST_F(CliBiasImpedance, DcBiasRefusals) {
  // The page's warnings: listed, no design, no curve.
  struct Warned {
    QStringList args;
    const char* warning;
  };
  const Warned warned[] = {
      {{"--idc", "0.1"},
       "Value s is negative, make another selection!\nThe core without air gap already keeps µrev within dµrev [%] at "
       "this L and Idc: choose a larger L [mH] or Idc [A], a smaller dµrev [%], or a smaller core."},
      {{"--idc", "10000"},
       "No design: for L = 1 mH at Idc = 10000 A with a drop of 10 % the working point lies beyond the "
       "magnetisation curve this page models. Take a larger core, a smaller L or a smaller Idc!"},
  };
  for (const Warned& w : warned) {
    QStringList args = kBias;
    for (int i = 0; i + 1 < w.args.size(); i += 2) {
      const qsizetype at = args.indexOf(w.args[i]);
      if (at >= 0)
        args[at + 1] = w.args[i + 1];
      else
        args << w.args[i] << w.args[i + 1];
    }
    const CliResult run = Call(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.Json()["warnings"].toArray(), QJsonArray{QString::fromUtf8(w.warning)}) << w.warning;
    EXPECT_TRUE(run.Results()["al"].isNull()) << w.warning;
    EXPECT_TRUE(run.Json()["curve"].isNull()) << w.warning;
  }
  // Inputs the page refuses: exit 2, naming the option and what it accepts.
  struct Refused {
    QStringList args;
    const char* message;
  };
  const Refused refused[] = {
      {{"--drop", "0"}, "dcbias: --drop 0: dµrev [%] must be from 0.1 to 95!"},
      {{"--idc", "0"},
       "dcbias: --idc 0: A DC-bias design needs a direct current: Idc [A] must be greater than 0! "
       "(--idc accepts 0.000001 to 10000)"},
      {{"--idc", "1.8e308"}, "dcbias: --idc: '1.8e308' is out of range (accepted: 0.000001 to 10000)"},
      {{"--l", "1e-320"}, "dcbias: --l 1e-320: L [mH] must be from 0.0001 to 10000!"},
      {{"--plot-al", "400", "--plot-n", "0"}, "dcbias: --plot-n 0: The plot value N must be greater than 0!"},
      // CSV has no room for the warning: a design without a curve is refused.
      {{"--idc", "0.1", "--csv"},
       "dcbias: no curve for --l 1, --idc 0.1, --drop 10: Value s is negative, make another selection!"},
  };
  for (const Refused& r : refused) {
    QStringList args = kBias;
    for (int i = 0; i < r.args.size(); ++i) {
      if (!r.args[i].startsWith("--") || r.args[i] == "--csv") {
        if (r.args[i] == "--csv") args << r.args[i];
        continue;
      }
      const qsizetype at = args.indexOf(r.args[i]);
      if (at >= 0)
        args[at + 1] = r.args[i + 1];
      else
        args << r.args[i] << r.args[i + 1];
    }
    const CliResult run = Call(args);
    EXPECT_EQ(run.exitCode, 2) << r.message;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << r.message;
  }

  // A curve with a warning in CSV: the points, and the warning on standard error.
  QStringList big = kBias;
  big[big.indexOf("--idc") + 1] = "8";  // gap 4.79 mm
  const CliResult csv = Call(big + QStringList{"--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
  EXPECT_GT(csv.out.count('\n'), 2);
  EXPECT_TRUE(csv.err.contains("warning: The air gap s = 4.79 mm is longer than 3.5 mm")) << csv.err.toStdString();

  // Bad arguments: exit 2; a grade without µa(B) data: exit 3.
  struct Failed {
    QStringList args;
    int exitCode;
  };
  const Failed failed[] = {
      {{"dcbias", "--core", "T 100", "--material", "KX1", "--idc", "1", "--drop", "10"}, 2},  // no --l
      {kBias + QStringList{"--x", "b"}, 2},
      {kBias + QStringList{"--plot-al", "400"}, 2},
      {kBias + QStringList{"--l", "x"}, 2},
      {{"dcbias", "--core", "T 100", "--material", "NoCurve", "--l", "1", "--idc", "1", "--drop", "10"}, 3},
  };
  for (const Failed& f : failed) EXPECT_EQ(Call(f.args).exitCode, f.exitCode) << f.args.join(' ').toStdString();
}

TEST_F(CliBiasImpedance, ImpedanceWorkedExample) {
  CliResult run = Call(kZ + QStringList{"--f", "100"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.Results()["z"].toDouble(), 79.06);
  EXPECT_EQ(run.Results()["axisMaximum"].toDouble(), 1050);
  const QJsonObject curve = run.Json()["curve"].toObject();
  EXPECT_EQ(curve["title"].toString(), QStringLiteral("KX1_R 50/100_N=10"));
  EXPECT_EQ(curve["points"].toArray().size(), 3);

  run = Call(kZ + QStringList{"--f", "5"});  // outside the table: no value
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.Results().contains("z"));

  run = Call(kZ + QStringList{"--csv"});
  EXPECT_EQ(run.out.split('\n').size(), 5);  // header, three points, final newline

  struct Failed {
    QStringList args;
    int exitCode;
  };
  const Failed failed[] = {
      {{"impedance", "--core", "R 50/100", "--material", "KX1", "--turns", "0"}, 2},
      {{"impedance", "--core", "R 50/100", "--material", "KX1", "--turns", "2.5"}, 2},
      {{"impedance", "--core", "R 50/100", "--material", "KX1"}, 2},
      {{"impedance", "--core", "RM 8", "--material", "KX1", "--turns", "1"}, 2},  // not a toroid
      {{"impedance", "--core", "R 50/100", "--material", "DUP", "--turns", "1"}, 3},
  };
  for (const Failed& f : failed) EXPECT_EQ(Call(f.args).exitCode, f.exitCode) << f.args.join(' ').toStdString();

  for (const char* command : {"dcbias", "impedance"}) {
    run = Call({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QByteArray("Usage: gaussbench-cli ") + command)) << command;
  }
  EXPECT_TRUE(Call({"--help"}).out.contains("dcbias"));
}
