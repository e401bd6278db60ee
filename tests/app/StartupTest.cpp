// The program's start: no main window without a catalogue, the main window
// after a failure that left the connection open.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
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
