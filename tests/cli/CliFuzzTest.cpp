// Absurd values for every numeric option of the calculation commands, on the
// delivered catalogue.  Each run either refuses (exit 2, naming the option) or
// answers (exit 0) with no INF or NAN anywhere, and with a reason under
// "warnings" wherever it prints null.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "CliRun.h"

namespace {

struct FuzzRow {
  const char* name;    // the test's name
  QStringList base;    // command and the arguments of a sound calculation
  QStringList options; // the options given absurd values (replacing a base value)
  bool csv = false;    // also with --csv
};

// Numbers a double holds but no design has, numbers it cannot hold, and no numbers.
const QStringList kAbsurd{"1e308", "-1e308", "1.8e308", "1e-320", "-1e-320", "0", "-1", "nan", "inf"};

const QStringList kE25{"--core", "E 25/13/7"};

std::vector<FuzzRow> Rows() {
  return {
      {"Al", QStringList{"al", "--material", "KX1", "--al", "250", "--fringe-al", "100", "--al-n", "250", "--turns", "40"} + kE25,
       {"al", "fringe-al", "al-n", "turns"}},
      {"AlFromGaps", QStringList{"al", "--material", "KX1", "--gap", "0.5", "--fringe-gap", "1", "--l-n", "1", "--turns", "40"} + kE25,
       {"gap", "fringe-gap", "l-n"}},
      {"UeT", {"uet", "--core", "ETD 34", "--material", "KX3", "--gap", "0.5", "--relative", "--t1", "25"}, {"gap", "t1"}, true},
      {"Ptrans", QStringList{"ptrans", "--material", "KX3"} + kE25, {"rth", "f", "fcu", "rac-rdc", "dtcu", "dtfe"}},
      {"Wire", QStringList{"wire", "--turns", "40", "--layers", "2", "--f", "100"} + kE25, {"turns", "layers", "f"}},
      {"DcBias", {"dcbias", "--core", "ETD 34", "--material", "KX3", "--l", "0.5", "--idc", "3", "--drop", "10"},
       {"l", "idc", "drop"}, true},
      {"DcBiasPlot",
       {"dcbias", "--core", "ETD 34", "--material", "KX3", "--l", "0.5", "--idc", "3", "--drop", "10", "--plot-al", "200",
        "--plot-n", "50"},
       {"plot-al", "plot-n"}, true},
      {"Impedance", {"impedance", "--core", "R 25/15/10", "--material", "KX8", "--turns", "10", "--f", "100"}, {"turns", "f"}, true},
      {"K3cFromRatio", {"k3c", "--core", "RM 10", "--material", "KX7", "--ratio", "1:1", "--l1", "10", "--r1", "0.2", "--r2", "0.2",
                        "--fcu", "0.4", "--f", "10", "--rs", "600", "--u", "1", "--rl", "600", "--t", "25"},
       {"ratio", "l1", "r1", "r2", "fcu", "f", "rs", "u", "rl", "t"}},
      {"K3cFromTurns", {"k3c", "--core", "RM 10", "--material", "KX7", "--n1", "50", "--n2", "50", "--al", "4000", "--d1", "0.5",
                        "--d2", "0.5"},
       {"n1", "n2", "al", "d1", "d2"}},
      {"CoreLoss", {"coreloss", "--material", "KX3", "--converter", "cont-flyback", "--f", "100", "--b", "100", "--t", "100",
                    "--duty", "0.3"},
       {"duty"}},
      {"CoreLossDiscontinuous", {"coreloss", "--material", "KX3", "--converter", "discont-flyback", "--f", "100", "--b", "100",
                                 "--duty", "0.3", "--extinction", "0.8"},
       {"duty", "extinction"}},
      {"MaterialCurves", {"muit", "--material", "KX3", "--at", "25"}, {"at"}, true},
      {"AmplitudePermeability", {"mua", "--material", "KX3", "--at", "200"}, {"at"}, true},
      {"ComplexPermeability", {"complex", "--material", "KX3", "--param", "mus1", "--at-f", "100"}, {"at-f"}, true},
      {"PowerLoss", {"pv", "--material", "KX3", "--x", "f", "--list1", "100", "--list2", "100", "--at-f", "100", "--at-b", "100",
                     "--at-t", "100"},
       {"at-f", "at-b", "at-t"}, true},
      {"AdviseInductor", {"advise", "inductor", "--l", "0.2", "--idc", "5", "--ripple", "1", "--f", "100", "--families", "ETD"},
       {"l", "idc", "ripple", "f", "duty", "drop", "ta", "dt", "fcu"}},
      {"AdviseTransformer", {"advise", "transformer", "--p", "100", "--f", "100", "--converter", "flyback", "--families", "ETD"},
       {"p", "f", "ta", "dt", "fcu"}},
  };
}

// The paths of the nulls in a document, "results.rdc" and the like; what the
// command echoes of its inputs and of the catalogue is not a result.
void Nulls(const QJsonValue& v, const QString& path, QStringList& out) {
  if (v.isNull()) out << path;
  if (v.isObject()) {
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
      if (path.isEmpty() && (it.key() == "inputs" || it.key() == "core" || it.key() == "material" || it.key() == "warnings"))
        continue;
      Nulls(it.value(), path.isEmpty() ? it.key() : path + "." + it.key(), out);
    }
  }
  if (v.isArray()) {
    const QJsonArray a = v.toArray();
    for (int i = 0; i < a.size(); ++i) Nulls(a[i], path + "[" + QString::number(i) + "]", out);
  }
}

class CliFuzz : public ::testing::TestWithParam<FuzzRow> {};

TEST_P(CliFuzz, AbsurdValuesAreRefusedOrExplained) {
  const QString catalogue = QStringLiteral(GB_DELIVERED_CATALOGUE);
  if (!QFile::exists(catalogue)) GTEST_SKIP() << "no delivered catalogue in this build";
  const FuzzRow& row = GetParam();
  const QRegularExpression notFinite(QStringLiteral("\\b(inf|nan)\\b"), QRegularExpression::CaseInsensitiveOption);
  for (const QString& option : row.options) {
    for (const QString& absurd : kAbsurd) {
      QStringList args = row.base;
      const QString flag = "--" + option;
      const QString value = option == "ratio" ? absurd + ":1" : absurd;
      if (const qsizetype at = args.indexOf(flag); at >= 0)
        args[at + 1] = value;
      else
        args << flag << value;
      for (const bool csv : row.csv ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        const QStringList call = csv ? args + QStringList{"--csv"} : args;
        const std::string what = call.join(' ').toStdString();
        const gb::test::CliRun run = gb::test::RunCli(QStringList{"--catalogue", catalogue} + call);
        if (run.exitCode == 2) {
          EXPECT_TRUE(run.err.contains(flag)) << what << "\n" << run.err.toStdString();
          continue;
        }
        ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err.toStdString();
        EXPECT_FALSE(notFinite.match(QString::fromUtf8(run.out)).hasMatch()) << what;
        if (csv) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << what;
        QStringList nulls;
        Nulls(doc.object(), QString(), nulls);
        if (!nulls.isEmpty()) {
          EXPECT_FALSE(doc.object()["warnings"].toArray().isEmpty()) << what << ": " << nulls.join(", ").toStdString();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, CliFuzz, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<FuzzRow>& info) { return std::string(info.param.name); });

}  // namespace
