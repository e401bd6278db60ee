// gaussbench-cli dcbias --spice FILE: the SPICE model of the design, written
// safely, and run in ngspice: small-signal L at DC bias steps against the
// page's curve, the DC resistance, a current ramp, Rac and the core loss.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CliRun.h"
#include "TestCatalogue.h"

namespace {

using gb::test::CliRun;
using gb::test::DeliveredCatalogue;
using gb::test::RunCliOnDelivered;

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// ngspice runs the exported models.  CI installs it (scripts/setup.sh) and
// must not pass without it; a developer machine without it skips these
// tests and says why.
QString Ngspice() { return QStandardPaths::findExecutable(QStringLiteral("ngspice")); }
#define REQUIRE_NGSPICE()                                                                                         \
  do {                                                                                                            \
    if (Ngspice().isEmpty()) {                                                                                    \
      if (!qEnvironmentVariableIsEmpty("CI"))                                                                     \
        FAIL() << "ngspice is not installed, but CI must run the SPICE tests: scripts/setup.sh installs it";      \
      GTEST_SKIP() << "ngspice is not installed: the SPICE model is not simulated here (apt-get install ngspice, " \
                      "or scripts/setup.sh)";                                                                     \
    }                                                                                                             \
  } while (0)

// Runs `bench` in `dir` (beside the model) and gives ngspice's standard output.
QString RunNgspice(const QString& dir, const QString& bench) {
  Write(dir + "/bench.cir", bench.toLatin1());
  QProcess p;
  p.setWorkingDirectory(dir);
  p.start(Ngspice(), {"-b", "bench.cir"});
  EXPECT_TRUE(p.waitForFinished(120000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
  EXPECT_FALSE(out.contains("rror")) << out.toStdString();
  return out;
}

// The values of "print NAME" in the order printed ("name = 1.5e-03").
std::vector<double> Printed(const QString& out, const QString& name) {
  std::vector<double> values;
  for (const QString& line : out.split('\n'))
    if (line.startsWith(name + " = ")) values.push_back(line.section(' ', -1).toDouble());
  return values;
}

// The page's curve (Lrev [mH] over Idc [A]) as the CLI prints it, with
// L(0) = N²·AL, linear between the points and flat past the last one.
struct TCurve {
  std::vector<std::pair<double, double>> points;
  double At(double I) const {
    I = std::fabs(I);
    if (I >= points.back().first) return points.back().second;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      if (I <= points[k + 1].first)
        return points[k].second + (I - points[k].first) / (points[k + 1].first - points[k].first) *
                                      (points[k + 1].second - points[k].second);
    return 0;
  }
};

struct TDesign {
  const char* core;
  const char* material;
  double L, Idc, drop;
  bool t100;
  QStringList Args() const {
    QStringList a{"dcbias",        "--core", core, "--material", material, "--l", QString::number(L), "--idc",
                  QString::number(Idc), "--drop", QString::number(drop)};
    if (t100) a << "--t100";
    return a;
  }
  std::string Name() const { return std::string(core) + " " + material; }
};

// The README's choke (1.5·Idc lies past the end of its curve, where the model
// is flat), two whose curves reach 1.5·Idc, one at 100 °C.
const TDesign kDesigns[] = {
    {"ETD 34", "KX3", 0.5, 3, 10, false},
    {"E 25/13/7", "KX3", 0.2, 2, 5, false},
    {"RM 10", "KX3", 1, 1, 5, true},
};

class SpiceCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(DeliveredCatalogue())) GTEST_SKIP() << "no delivered catalogue in this build";
    ASSERT_TRUE(dir_.isValid());
  }
  // Exports the design to model.lib; the JSON's spice object and the curve.
  QJsonObject Export(const QStringList& args, TCurve* curve = nullptr) {
    const CliRun run = RunCliOnDelivered(args + QStringList{"--spice", Path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject spice = run.Json()["spice"].toObject();
    if (curve) {
      curve->points = {{0, spice["l0"].toDouble()}};
      for (const auto& p : run.Json()["curve"].toObject()["points"].toArray())
        curve->points.push_back({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
    }
    return spice;
  }
  QString Path() const { return dir_.path() + "/model.lib"; }
  QTemporaryDir dir_;
};

// A bench: the model between node a and ground, fed by a current source.
QString Bench(const QString& subckt, const QString& source, const QString& control) {
  return QStringLiteral(
             "* bench\n.include model.lib\nIB 0 a %1\nX1 a 0 %2\n.control\nset numdgt=15\n%3\nquit 0\n.endc\n.end\n")
      .arg(source, subckt, control);
}

}  // namespace

TEST_F(SpiceCli, SmallSignalInductanceAtDcBiasIsThePagesCurveAndDcGivesRdc) {
  REQUIRE_NGSPICE();
  for (const TDesign& d : kDesigns) {
    TCurve curve;
    const QJsonObject spice = Export(d.Args(), &curve);
    const std::vector<double> bias{0, d.Idc / 2, d.Idc, 1.5 * d.Idc};
    // AC analysis at 1 kHz with 1 A: Im V = ωL.
    QString control;
    for (const double ib : bias)
      control += QStringLiteral("alter IB dc = %1\nac lin 1 1e3 1e3\nlet lmh = imag(v(a))/(2*pi*1e3)*1e3\n"
                                "print lmh\ndestroy all\n")
                     .arg(ib, 0, 'g', 17);
    control += QStringLiteral("alter IB dc = %1\nop\nlet va = v(a)\nprint va\n").arg(d.Idc, 0, 'g', 17);
    const QString out = RunNgspice(dir_.path(), Bench(spice["name"].toString(), "DC 0 AC 1", control));
    const std::vector<double> L = Printed(out, "lmh");
    ASSERT_EQ(L.size(), bias.size()) << d.Name() << out.toStdString();
    // 2 % would do for a design; the model holds the curve itself, so 0.1 % is asked.
    for (std::size_t k = 0; k < bias.size(); ++k)
      EXPECT_NEAR(L[k] / curve.At(bias[k]), 1, 0.001) << d.Name() << " at " << bias[k] << " A";
    // The DC operating point: V = Rdc·Idc, Rdc exactly as the program computes it.
    const std::vector<double> v = Printed(out, "va");
    ASSERT_EQ(v.size(), 1u) << out.toStdString();
    EXPECT_NEAR(v[0] / d.Idc / spice["rdc"].toDouble(), 1, 1e-12) << d.Name();
  }
}

TEST_F(SpiceCli, ACurrentRampShowsTheRollOff) {
  REQUIRE_NGSPICE();
  const TDesign& d = kDesigns[0];
  TCurve curve;
  const QJsonObject spice = Export(d.Args(), &curve);
  // 0 → 1.5·Idc in 1 ms: v = Rdc·i + L(i)·di/dt.
  const double rate = 1.5 * d.Idc / 1e-3;  // A/s
  const QString out = RunNgspice(dir_.path(), Bench(spice["name"].toString(),
                                                    QStringLiteral("PWL(0 0 1m %1)").arg(1.5 * d.Idc),
                                                    "tran 1u 1m\nwrdata ramp.dat v(a)"));
  std::vector<std::pair<double, double>> L;  // (i, L [mH])
  for (const QString& line : QString::fromLatin1(Read(dir_.path() + "/ramp.dat")).split('\n', Qt::SkipEmptyParts)) {
    const QStringList f = line.split(' ', Qt::SkipEmptyParts);
    const double t = f[0].toDouble(), v = f[1].toDouble();
    if (t <= 0) continue;
    const double i = rate * t;
    L.push_back({i, (v - spice["rdc"].toDouble() * i) / rate * 1e3});
  }
  ASSERT_GT(L.size(), 500u) << out.toStdString();
  auto near = [&](double current) {
    std::pair<double, double> best = L.front();
    for (const auto& p : L)
      if (std::fabs(p.first - current) < std::fabs(best.first - current)) best = p;
    return best;
  };
  for (const double current : {0.3, d.Idc / 2, d.Idc, 4.0, 4.45}) {
    const auto [i, l] = near(current);
    EXPECT_NEAR(l / curve.At(i), 1, 0.02) << "at " << i << " A";
  }
  // The roll-off: at Idc the inductance has dropped by about a tenth, near
  // the end of the curve to a third.
  EXPECT_LT(near(d.Idc).second, 0.92 * near(0.3).second);
  EXPECT_LT(near(4.3).second, 0.35 * near(0.3).second);
}

TEST_F(SpiceCli, RacAtItsFrequencyAndTheCoreLossAcrossTheInductance) {
  REQUIRE_NGSPICE();
  const TDesign& d = kDesigns[0];
  // Rac alone: Re Z at 100 kHz is Rac, at 10 Hz still Rdc.
  QJsonObject spice = Export(d.Args() + QStringList{"--spice-rac-f", "100"});
  const QString control = "ac lin 1 1e5 1e5\nlet r = real(v(a))\nprint r\nlet x = imag(v(a))\nprint x\n"
                          "destroy all\nac lin 1 10 10\nlet r = real(v(a))\nprint r\n";
  QString out = RunNgspice(dir_.path(), Bench(spice["name"].toString(), "DC 0 AC 1", control));
  std::vector<double> R = Printed(out, "r");
  ASSERT_EQ(R.size(), 2u) << out.toStdString();
  EXPECT_NEAR(R[0] / spice["rac"].toDouble(), 1, 1e-6);
  EXPECT_NEAR(R[1] / spice["rdc"].toDouble(), 1, 1e-3);
  const double x = Printed(out, "x").at(0);
  const double omegaL = 2 * M_PI * 1e5 * spice["l0"].toDouble() * 1e-3;
  EXPECT_NEAR(x / omegaL, 1, 0.001);  // the Rac network adds no inductance to speak of

  // With the core loss: Rp across the inductance, Z = Rac + (jωL ∥ Rp).
  spice = Export(d.Args() + QStringList{"--spice-rac-f", "100", "--spice-loss-f", "100", "--spice-loss-b", "50"});
  out = RunNgspice(dir_.path(), Bench(spice["name"].toString(), "DC 0 AC 1", control));
  R = Printed(out, "r");
  ASSERT_EQ(R.size(), 2u) << out.toStdString();
  const double rp = spice["rp"].toDouble();
  EXPECT_NEAR(rp, 89730.04, 0.01);
  EXPECT_NEAR(R[0] / (spice["rac"].toDouble() + omegaL * omegaL * rp / (rp * rp + omegaL * omegaL)), 1, 0.001);
  EXPECT_NEAR(R[1] / spice["rdc"].toDouble(), 1, 1e-3);
}

TEST_F(SpiceCli, WritesTheModelAndSaysWhatItHolds) {
  Write(Path(), "an older model\n");
  const CliRun run = RunCliOnDelivered(kDesigns[0].Args() + QStringList{"--spice", Path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject spice = run.Json()["spice"].toObject();
  EXPECT_EQ(spice["file"].toString(), Path());
  EXPECT_EQ(spice["name"].toString(), QStringLiteral("ETD_34_KX3"));
  EXPECT_NEAR(spice["rdc"].toDouble(), 0.0409089223338, 1e-12);
  EXPECT_DOUBLE_EQ(spice["l0"].toDouble(), 49 * 49 * 212e-6);
  EXPECT_TRUE(spice["rac"].isNull());
  EXPECT_TRUE(spice["rp"].isNull());
  ASSERT_EQ(spice["notes"].toArray().size(), 1);
  EXPECT_TRUE(spice["notes"].toArray()[0].toString().startsWith("The roll-off table ends at I = 4.30355 A"));
  const QByteArray model = Read(Path());
  EXPECT_TRUE(model.startsWith("* ETD_34_KX3: SPICE model of a gapped inductor under DC bias\n"));
  EXPECT_TRUE(model.contains("\n.subckt ETD_34_KX3 1 2\n"));
  EXPECT_TRUE(model.endsWith("\n.ends ETD_34_KX3\n"));
  // Nothing left beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"model.lib"});
  // The design's output is printed as without --spice.
  EXPECT_EQ(run.Results()["n"].toDouble(), 49);
}

TEST_F(SpiceCli, RefusalsLeaveTheFileAsItWas) {
  Write(Path(), "an older model\n");
  const QStringList base = kDesigns[0].Args();
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {base + QStringList{"--spice-rac-f", "100"}, "--spice-rac-f needs --spice FILE"},
      {base + QStringList{"--spice", Path(), "--spice-loss-f", "100"}, "The core loss needs both"},
      {base + QStringList{"--spice", Path(), "--spice-layers", "3"}, "Layers are used only for Rac"},
      {base + QStringList{"--spice", Path(), "--spice-rac-f", "1e9"}, "--spice-rac-f 1e9"},
      {base + QStringList{"--spice", Path(), "--spice-loss-f", "100", "--spice-loss-b", "0.01"}, "--spice-loss-b 0.01"},
      {base + QStringList{"--spice", ""}, "--spice needs a file name"},
      // No design: the page's own reason.
      {QStringList{"dcbias", "--core", "ETD 34", "--material", "KX3", "--l", "5", "--idc", "30", "--drop", "10",
                   "--spice", Path()},
       "dcbias: --spice: No design: for L = 5 mH at Idc = 30 A"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCliOnDelivered(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << c.message;
    EXPECT_EQ(Read(Path()), "an older model\n") << c.message;
  }
  // A folder that is not there: said, nothing written.
  const CliRun run = RunCliOnDelivered(base + QStringList{"--spice", dir_.path() + "/no/such/folder/model.lib"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains("dcbias: --spice: cannot write")) << run.err.toStdString();
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{"model.lib"});
}

// advise inductor --top N --spice-dir DIR: one model per listed choke, each
// the row's design in ngspice (L(0) = N²·AL, at Idc at most dµrev lower;
// Rdc and Rac at the requirement's f are the row's).
TEST_F(SpiceCli, TheAdvisersChokesAsModels) {
  REQUIRE_NGSPICE();
  const QString folder = dir_.path() + "/models";
  const CliRun run = RunCliOnDelivered({"advise", "inductor", "--l", "0.2", "--idc", "5", "--ripple", "1", "--f", "100",
                                        "--top", "3", "--spice-dir", folder});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonArray designs = run.Json()["designs"].toArray();
  ASSERT_EQ(designs.size(), 3);
  QStringList files;
  for (const QJsonValue& v : designs) {
    const QJsonObject row = v.toObject();
    const std::string which = (row["core"].toString() + " " + row["grade"].toString()).toStdString();
    const QString file = row["spice"].toString();
    ASSERT_FALSE(file.isEmpty()) << which << run.out.toStdString();
    files << QFileInfo(file).fileName();
    const QByteArray model = Read(file);
    const QString name =
        QRegularExpression("\n\\.subckt (\\w+) 1 2\n").match(QString::fromLatin1(model)).captured(1);
    ASSERT_FALSE(name.isEmpty()) << which;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("%1-%2.lib").arg(row["rank"].toInt()).arg(name));
    EXPECT_TRUE(model.contains("adviser:")) << which;
    EXPECT_TRUE(model.contains(("* Wire " + row["wire"].toString() + ":").toLatin1())) << which << model.toStdString();

    QFile::remove(dir_.path() + "/model.lib");
    ASSERT_TRUE(QFile::copy(file, dir_.path() + "/model.lib"));
    // At the requirement's 100 kHz, where the Rac network adds next to no
    // inductance (well below its corner it adds Rx/(2π·fc), the file says).
    const double idc = 5;
    QString control;
    for (const double ib : {0.0, idc})
      control += QStringLiteral("alter IB dc = %1\nac lin 1 1e5 1e5\nlet lmh = imag(v(a))/(2*pi*1e5)*1e3\n"
                                "print lmh\nlet r = real(v(a))\nprint r\ndestroy all\n")
                     .arg(ib);
    control += QStringLiteral("alter IB dc = %1\nop\nlet va = v(a)\nprint va\n").arg(idc);
    const QString out = RunNgspice(dir_.path(), Bench(name, "DC 0 AC 1", control));
    const std::vector<double> L = Printed(out, "lmh"), R = Printed(out, "r"), V = Printed(out, "va");
    ASSERT_EQ(L.size(), 2u) << out.toStdString();
    ASSERT_EQ(R.size(), 2u) << out.toStdString();
    ASSERT_EQ(V.size(), 1u) << out.toStdString();
    // The page's design at 100 °C and its curve.
    const CliRun page =
        RunCliOnDelivered({"dcbias", "--core", row["core"].toString(), "--material", row["grade"].toString(), "--l",
                           "0.2", "--idc", "5", "--drop", "10", "--t100"});
    ASSERT_EQ(page.exitCode, 0) << page.err.toStdString();
    const double n = row["n"].toDouble(), al = row["al"].toDouble();
    EXPECT_EQ(page.Results()["n"].toDouble(), n) << which;
    EXPECT_EQ(page.Results()["al"].toDouble(), al) << which;
    TCurve curve;
    curve.points = {{0, n * n * al * 1e-6}};
    for (const auto& p : page.Json()["curve"].toObject()["points"].toArray())
      curve.points.push_back({p.toArray()[0].toDouble(), p.toArray()[1].toDouble()});
    EXPECT_NEAR(L[0] / curve.At(0), 1, 0.003) << which;
    EXPECT_NEAR(L[1] / curve.At(idc), 1, 0.003) << which;
    EXPECT_GE(L[1] / L[0], 0.88) << which;  // 10 % drop at the exact N; N is rounded to whole turns
    EXPECT_NEAR(V[0] / idc, row["rdc"].toDouble(), 0.00005) << which;
    EXPECT_NEAR(R[0], row["rac"].toDouble(), 0.00005) << which;
  }
  QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  files.sort();
  EXPECT_EQ(written, files);  // nothing else: no temporary left

  // Refused before anything is written.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"advise", "inductor", "--l", "0.2", "--idc", "5", "--f", "100", "--spice-dir", dir_.path() + "/a"},
       "--spice-dir needs --top N"},
      {{"advise", "transformer", "--p", "100", "--f", "100", "--converter", "flyback", "--top", "2", "--spice-dir",
        dir_.path() + "/b"},
       "--spice-dir writes the models of chokes"},
      {{"advise", "inductor", "--l", "0", "--idc", "5", "--f", "100", "--top", "2", "--spice-dir", dir_.path() + "/c"},
       "--l 0"},
  };
  for (const auto& c : cases) {
    const CliRun refused = RunCliOnDelivered(c.args);
    EXPECT_EQ(refused.exitCode, 2) << c.message;
    EXPECT_TRUE(refused.err.contains(c.message)) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty()) << c.message;
    EXPECT_FALSE(QFileInfo::exists(c.args.last())) << c.message;
  }
}
