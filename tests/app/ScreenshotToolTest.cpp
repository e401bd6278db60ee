// gaussbench-screenshot run as a program: a failing export or a file-size
// limit ends it with a message and exit code 1, never with a signal, and
// leaves no temporary file behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
  QProcess::ExitStatus status = QProcess::CrashExit;
  int exitCode = -1;
  QString err;
};

// Runs the tool through bash so that `limit` can set ulimit -f (in KiB) first.
ToolRun RunTool(const QStringList& args, int limitKiB = 0) {
  QString script = limitKiB > 0 ? QStringLiteral("ulimit -f %1; ").arg(limitKiB) : QString();
  script += QStringLiteral("exec \"$0\" \"$@\"");
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(QStringLiteral("/bin/bash"), QStringList{"-c", script, QStringLiteral(GB_SCREENSHOT_PATH)} + args);
  p.waitForFinished(120000);
  return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool ScreenshotToolHasCatalogue() {
  return QFile::exists(QFileInfo(QStringLiteral(GB_SCREENSHOT_PATH)).absolutePath() + QStringLiteral("/gbx.db"));
}

}  // namespace

TEST(ScreenshotTool, ExportPastTheFileSizeLimitFailsWithAMessage) {
  if (!ScreenshotToolHasCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  for (const char* name : {"chart.txt", "chart.xlsx", "chart.xls", "chart.ods"}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ToolRun run = RunTool({dir.filePath("shot.png"), "2", dir.filePath(QString::fromLatin1(name))}, 1);
    EXPECT_EQ(run.status, QProcess::NormalExit) << name << " was ended by a signal";
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_TRUE(run.err.contains(QStringLiteral("gaussbench-screenshot: "))) << run.err.toStdString();
    EXPECT_EQ(Entries(dir.path()), QStringList()) << name << ": a file was left behind";
  }
}

TEST(ScreenshotTool, AnExportThatCannotBeWrittenIsReported) {
  if (!ScreenshotToolHasCatalogue()) GTEST_SKIP() << "no delivered catalogue in this build";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const ToolRun run = RunTool({dir.filePath("shot.png"), "2", dir.filePath("no-such-folder/chart.txt")});
  EXPECT_EQ(run.status, QProcess::NormalExit);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Cannot write"))) << run.err.toStdString();
  EXPECT_EQ(Entries(dir.path()), QStringList());
}
