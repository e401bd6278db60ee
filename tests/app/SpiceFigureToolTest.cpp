// gaussbench-spice-figure run as a program: the model the DC-BIAS page
// exports through its command is the file `gaussbench-cli dcbias --spice`
// writes, and the figure is drawn from given data.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int RunProgram(const QString& program, const QStringList& args, QString* err = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(120000);
  if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The file without its "Made by … on DATE." line.
QByteArray Model(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = f.readAll().split('\n');
  lines.removeIf([](const QByteArray& l) { return l.startsWith("* Made by Gaussbench"); });
  return lines.join('\n');
}

bool SpiceToolHasCatalogue() {
  return QFile::exists(QFileInfo(QStringLiteral(GB_SPICE_FIGURE_PATH)).absolutePath() + QStringLiteral("/gbx.db"));
}

}  // namespace

TEST(SpiceFigureTool, TheWindowExportsWhatTheCliWritesAndTheFigureIsDrawn) {
  if (!SpiceToolHasCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString err;
  ASSERT_EQ(RunProgram(GB_SPICE_FIGURE_PATH, {"--export", dir.filePath("window.lib")}, &err), 0) << err.toStdString();
  ASSERT_EQ(RunProgram(GB_CLI_PATH, {"dcbias", "--core", "ETD 34", "--material", "KX3", "--l", "0.5", "--idc", "3", "--drop",
                              "10", "--spice", dir.filePath("cli.lib")}),
            0);
  const QByteArray window = Model(dir.filePath("window.lib"));
  EXPECT_TRUE(window.contains("\n.subckt ETD_34_KX3 1 2\n"));
  EXPECT_EQ(window, Model(dir.filePath("cli.lib")));

  QFile data(dir.filePath("rolloff.txt"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("0 0.509012\n1.5 0.501725\n3 0.454573\n4.5 0.162191\n");
  data.close();
  ASSERT_EQ(RunProgram(GB_SPICE_FIGURE_PATH, {"--figure", dir.filePath("figure.png"), dir.filePath("rolloff.txt")}, &err), 0)
      << err.toStdString();
  EXPECT_GT(QImage(dir.filePath("figure.png")).width(), 600);

  // Wrong use: said, no window.
  EXPECT_EQ(RunProgram(GB_SPICE_FIGURE_PATH, {"--figure", dir.filePath("x.png")}, &err), 2);
  EXPECT_TRUE(err.contains("usage: gaussbench-spice-figure")) << err.toStdString();
}
