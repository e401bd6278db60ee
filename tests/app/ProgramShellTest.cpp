// The main window as the program runs it: linked like the program (the
// shell on libgaussbench-base.so, nothing of the child windows), so that the
// child windows come from their module, loaded when first needed.  Each
// test runs in a process of its own (ctest), so each starts unloaded.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/CatalogueLibrary.h"
#include "app/Program.h"
#include "app/TGaussbenchApplication.h"
#include "app/TMainForm.h"
#include "app/WindowsModule.h"
#include "data/Catalogue.h"
#include "data/TDm.h"
#include "data/TStandingList.h"
#include "widgets/Reporter.h"
#include "widgets/TChildWindows.h"
#include "widgets/TNumEdit.h"

namespace {

using gb::app::TMainForm;

// Whether a shared library whose file name contains `name` is mapped into
// this process.
bool Mapped(const char* name) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains(name);
}

// The delivered catalogue in a folder of its own, opened as the program
// opens it (Connect: the lists are checked, not read), and the main window.
struct Shell {
  QTemporaryDir folder;
  gb::data::TDm dm;
  std::unique_ptr<TMainForm> form;
  gb::widgets::CapturingReporter messages;

  Shell() {
    QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), folder.filePath(QStringLiteral("gbx.db")));
    dm.Connect(folder.path());
    form = std::make_unique<TMainForm>(dm, folder.path());
    form->show();
    QApplication::processEvents();
  }
  QAction* Command(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

TEST(ProgramShell, MainWindowNeedsNeitherTheWindowsNorTheLists) {
  ASSERT_EQ(gb::widgets::LinkedChildWindows(), nullptr) << "linked like the program: no windows linked in";
  const Shell shell;
  EXPECT_TRUE(shell.form->isVisible());
  EXPECT_FALSE(Mapped("libgaussbench-windows.so"));
  EXPECT_FALSE(Mapped("libQt6Charts"));
  EXPECT_FALSE(Mapped("libQt6PrintSupport"));
  EXPECT_FALSE(Mapped("libxlsxwriter"));
  EXPECT_FALSE(Mapped("libgsf"));
  // Its icons are painted, the bars' overflow buttons too (the program's style).
  EXPECT_FALSE(Mapped("/imageformats/")) << "an image-format plugin was loaded for the main window";
  EXPECT_FALSE(shell.dm.adsCoreList()->IsOpen());
  EXPECT_FALSE(shell.dm.adsCoreHeadList()->IsOpen());
  EXPECT_FALSE(shell.dm.adsMaterialList()->IsOpen());
  EXPECT_FALSE(shell.dm.adsPvMaterial()->IsOpen());
}

TEST(ProgramShell, ChartCommandsWithoutAChildWindowLoadNothing) {
  const Shell shell;
  for (const char* name : {"acClearChart", "acCopyChart", "acChartProperties", "acChartExport", "acExportToTxt"})
    shell.Command(name)->trigger();
  EXPECT_FALSE(Mapped("libgaussbench-windows.so"));
  EXPECT_TRUE(shell.messages.Messages().empty());
}

TEST(ProgramShell, PrintWithoutAChartWarnsThroughTheModule) {
  const Shell shell;
  shell.Command("acPrintChart")->trigger();
  EXPECT_TRUE(Mapped("libgaussbench-windows.so"));
  // The module's warning reaches the reporter the program installed: one
  // copy of the shared layers in the process, not one per library.
  ASSERT_EQ(shell.messages.Messages().size(), 1u);
  EXPECT_EQ(shell.messages.Messages()[0].text, QStringLiteral("You must select graph!"));
}

TEST(ProgramShell, FirstCoreWindowLoadsTheModuleAndReadsTheLists) {
  const Shell shell;
  shell.form->OpenCoreWindow(1);  // "Al value"
  EXPECT_TRUE(Mapped("libgaussbench-windows.so"));
  EXPECT_TRUE(Mapped("libQt6Charts"));
  QWidget* form = shell.form->CoreFormWidget();
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->metaObject()->className(), "gb::corewin::TCoreForm");
  EXPECT_EQ(shell.form->MdiArea()->currentSubWindow()->widget(), form);
  EXPECT_TRUE(shell.dm.adsCoreList()->IsOpen());
  EXPECT_TRUE(shell.dm.adsCoreHeadList()->IsOpen());
  EXPECT_TRUE(shell.dm.adsMaterialList()->IsOpen());
  EXPECT_GT(shell.dm.adsCoreHeadList()->RecordCount(), 700);

  // A first result through the module: the air gap for Al = 250 nH.
  form->findChild<gb::widgets::TNumEdit*>(QStringLiteral("neAl1"))->SetValue(250);
  form->findChild<QPushButton*>(QStringLiteral("btnCalculateAl"))->click();
  EXPECT_FALSE(form->findChild<gb::widgets::TNumEdit*>(QStringLiteral("nesAl1"))->text().isEmpty());

  // The page with a chart: the main window finds it through the module.
  EXPECT_EQ(shell.form->ActiveChartWidget(), nullptr);  // "Al value" has none
  shell.form->OpenCoreWindow(2);                        // "µe vs. T"
  QWidget* chart = shell.form->ActiveChartWidget();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->inherits("QChartView"));
  EXPECT_TRUE(shell.messages.Messages().empty());
}

TEST(ProgramShell, MaterialWindowOpensFromTheModule) {
  const Shell shell;
  shell.form->OpenMaterialWindow(1);  // hysteresis
  QWidget* form = shell.form->MaterialFormWidget();
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->metaObject()->className(), "gb::matwin::TMaterialPropertiesForm");
  EXPECT_TRUE(Mapped("libgaussbench-windows.so"));
  EXPECT_TRUE(shell.dm.adsMaterialList()->IsOpen());
  EXPECT_TRUE(shell.messages.Messages().empty());
}

TEST(ProgramShell, AdviserWindowOpensFromTheModule) {
  const Shell shell;
  shell.form->OpenAdviserWindow();
  QWidget* form = shell.form->AdviserFormWidget();
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->metaObject()->className(), "gb::advwin::TAdviserForm");
  EXPECT_TRUE(Mapped("libgaussbench-windows.so"));
  // Its chart is the chart the chart commands act on.
  QWidget* chart = shell.form->ActiveChartWidget();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(form->isAncestorOf(chart));
  EXPECT_TRUE(shell.messages.Messages().empty());
}

// The program's own start: the catalogue store comes from its library
// (nothing links it in here), opened on a thread of its own.
TEST(ProgramShell, ProgramOpensTheCatalogueThroughTheStoresLibrary) {
  ASSERT_EQ(gb::data::LinkedCatalogueMaker(), nullptr) << "linked like the program: no store linked in";
  gb::widgets::CapturingReporter messages;
  QTemporaryDir folder;
  QFile::copy(QStringLiteral(GB_DELIVERED_CATALOGUE), folder.filePath(QStringLiteral("gbx.db")));
  bool shown = false;
  bool coreWindow = false;
  const int exitCode = gb::app::RunProgram(*qApp, folder.path(), [&](TMainForm& form) {
    shown = form.isVisible();
    form.OpenCoreWindow(1);  // the lists come from the store the thread opened
    coreWindow = form.CoreFormExist();
    QTimer::singleShot(0, &form, [&form] { form.close(); });
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(coreWindow);
  EXPECT_TRUE(messages.Messages().empty());
}

// The store's errors reach the program's start across the libraries.
TEST(ProgramShell, ProgramWithoutCatalogueShowsTheErrorAndNoWindow) {
  gb::widgets::CapturingReporter messages;
  QTemporaryDir folder;
  bool shown = false;
  const int exitCode = gb::app::RunProgram(*qApp, folder.path(), [&](TMainForm&) { shown = true; });
  EXPECT_EQ(exitCode, 1);
  EXPECT_FALSE(shown);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(messages.Messages()[0].text.contains(QStringLiteral("gbx.db"))) << messages.Messages()[0].text.toStdString();
}

TEST(ProgramShell, StoresLibraryIsLoadedOrNamedWhenMissing) {
  const std::unique_ptr<gb::data::TCatalogue> catalogue = gb::app::NewCatalogue(QCoreApplication::applicationDirPath());
  ASSERT_NE(catalogue, nullptr);
  EXPECT_FALSE(catalogue->Connected());

  const QTemporaryDir empty;
  try {
    (void)gb::app::NewCatalogue(empty.path());
    FAIL() << "a folder without the library gave a store";
  } catch (const std::runtime_error& e) {
    const QString text = QString::fromUtf8(e.what());
    EXPECT_TRUE(text.contains(QStringLiteral("libgaussbench-data.so"))) << e.what();
    EXPECT_TRUE(text.contains(QStringLiteral("not found"))) << e.what();
  }
}

TEST(ProgramShell, ModuleIsLookedForWhereItIsInstalled) {
  // Beside the program in a build; bin/../<library folder> when installed.
  const QStringList folders = gb::app::WindowsModuleFolders(QStringLiteral("/opt/gb/bin"));
  ASSERT_EQ(folders.size(), 2);
  EXPECT_EQ(folders[0], QStringLiteral("/opt/gb/bin"));
  EXPECT_EQ(folders[1], QStringLiteral("/opt/gb/" GB_PRIVATE_LIBDIR));
  EXPECT_EQ(gb::app::WindowsModuleFileName(), QStringLiteral("libgaussbench-windows.so"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  gb::app::TGaussbenchApplication app(argc, argv);  // the program's, with its style
  // No test may wait on a modal message box.
  gb::widgets::CapturingReporter unexpectedMessages;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
