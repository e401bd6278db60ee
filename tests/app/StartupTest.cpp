// The program's start: no main window without a catalogue, the main window
// after a failure that left the connection open.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "CatalogueFaults.h"
#include "app/Program.h"
#include "widgets/Reporter.h"
#include "app/TMainForm.h"
#include "data/CatalogueFile.h"

namespace {

using gb::widgets::CapturingReporter;
using gb::widgets::MessageKind;
using gb::app::TMainForm;
using gb::test::TempFolder;

// Runs the program in `folder`; the main window, when shown, closes itself
// as soon as the message loop runs.
struct ProgramRun {
  int exitCode = -1;
  bool shown = false;
  explicit ProgramRun(const QString& folder) {
    exitCode = gb::app::RunProgram(*qApp, folder, [this](TMainForm& form) {
      shown = form.isVisible();
      QTimer::singleShot(0, &form, [&form] { form.close(); });
    });
  }
};

bool AnyMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<TMainForm*>(widget)) return true;
  return false;
}

TEST(Startup, MissingCatalogueGivesOneErrorAndNoWindow) {
  CapturingReporter reporter;
  const TempFolder folder;
  const ProgramRun run(folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(run.shown);
  EXPECT_FALSE(AnyMainWindow());
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, MessageKind::Error);
  EXPECT_EQ(reporter.Messages()[0].caption, QStringLiteral("Gaussbench"));
  EXPECT_TRUE(reporter.Messages()[0].text.contains(QStringLiteral("gbx.db")));
}

TEST(Startup, DamagedCatalogueFileGivesOneErrorAndNoWindow) {
  CapturingReporter reporter;
  const TempFolder folder;
  folder.WriteFile(QStringLiteral("gbx.db"), "this is no catalogue");
  const ProgramRun run(folder.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(run.shown);
  EXPECT_EQ(reporter.Messages().size(), 1u);
}

TEST(Startup, FailedListWithOpenConnectionShowsErrorThenMainWindow) {
  CapturingReporter reporter;
  const TempFolder folder;
  gb::data::WriteCatalogue(folder.Path() + QStringLiteral("gbx.db"), {QStringLiteral("DROP TABLE Material")});
  const ProgramRun run(folder.Path());
  EXPECT_EQ(reporter.Messages().size(), 1u);
  EXPECT_TRUE(run.shown);
  EXPECT_EQ(run.exitCode, 0);
}

// The standing lists are read when the first child window opens, not at
// start: a list the file cannot give (a damaged table) is said to be so
// then, the window does not open, and the program goes on.
TEST(Startup, DamagedListIsReportedWhenTheFirstWindowOpens) {
  CapturingReporter reporter;
  const TempFolder folder;
  gb::test::WriteTestCatalogue(folder.Path());
  gb::test::DamageTable(folder.Path() + QStringLiteral("gbx.db"), QStringLiteral("Kernform"));
  std::size_t messagesAtStart = 99;
  bool coreWindow = true;
  const int exitCode = gb::app::RunProgram(*qApp, folder.Path(), [&](TMainForm& form) {
    messagesAtStart = reporter.Messages().size();
    form.findChild<QAction*>(QStringLiteral("acAlValue"))->trigger();
    coreWindow = form.CoreFormExist();
    QTimer::singleShot(0, &form, [&form] { form.close(); });
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(messagesAtStart, 0u);
  EXPECT_FALSE(coreWindow);
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, MessageKind::Error);
  EXPECT_TRUE(reporter.Messages()[0].text.contains(QStringLiteral("damaged: database disk image is malformed")))
      << reporter.Messages()[0].text.toStdString();
}

TEST(Startup, GoodCatalogueRunsUntilExit) {
  CapturingReporter reporter;
  const TempFolder folder;
  gb::test::WriteTestCatalogue(folder.Path());
  const ProgramRun run(folder.Path());
  EXPECT_TRUE(run.shown);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(reporter.Messages().empty());
  EXPECT_FALSE(folder.ReadFile(QStringLiteral("application.ini")).isEmpty()) << "the size is written at exit";
}

}  // namespace
