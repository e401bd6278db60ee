// The main window's chart commands act on the chart of the active child
// window's page: none on "Al value", UeTChart on "µe vs. T".
#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"
#include "app/TMainForm.h"
#include "widgets/TNumEdit.h"
#include "charts/ChartCommands.h"
#include "charts/TChartView.h"
#include "corewin/TCoreForm.h"

namespace {

using gb::app::TMainForm;
using gb::corewin::TCoreForm;

struct Window {
  gb::test::ProgramFolder folder;
  TMainForm form{folder.Dm(), folder.Path()};
  gb::widgets::CapturingReporter messages;
  void Trigger(const char* name) { form.findChild<QAction*>(QLatin1String(name))->trigger(); }
};

const char* const kExportCommands[] = {"acChartExport", "acExportToTxt", "acExportToHTML",
                                       "acExportToXML", "acExportToXlsx", "acExportToOds"};

}  // namespace

TEST(ChartCommands, PagesWithoutAChart) {
  Window w;
  w.Trigger("acPrintChart");  // no child window at all
  w.form.OpenCoreWindow(TCoreForm::AlValue);
  EXPECT_EQ(w.form.ActiveChart(), nullptr);
  gb::widgets::ScriptedSaveDialog dialog({w.folder.Path() + "never"});
  for (const char* command : kExportCommands) w.Trigger(command);
  w.Trigger("acClearChart");
  w.Trigger("acCopyChart");
  w.Trigger("acChartProperties");
  w.Trigger("acPrintChart");
  EXPECT_TRUE(dialog.Filters().isEmpty());  // no save dialog without a chart
  EXPECT_EQ(w.messages.Texts(), (QStringList{"You must select graph!", "You must select graph!"}));
  EXPECT_EQ(w.messages.Messages().back().caption, QStringLiteral("Warning"));
}

TEST(ChartCommands, ExportAndClearActOnTheActiveChart) {
  Window w;
  w.form.OpenCoreWindow(TCoreForm::UeT);  // entering the page draws a curve
  gb::charts::TChartView* chart = w.form.ActiveChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->CurveCount(), 1);

  gb::widgets::ScriptedSaveDialog dialog({w.folder.Path() + "mue", QString()});
  w.Trigger("acExportToTxt");
  ASSERT_EQ(dialog.Filters(), QStringList{"Text files (*.txt)"});
  const QByteArray text = w.folder.ReadFile("mue.txt");  // the extension is added
  const QString header = QString::fromUtf8(text.left(text.indexOf("\r\n")));
  EXPECT_EQ(header, QStringLiteral("X\t") + chart->Curves()[0]->name());
  EXPECT_TRUE(text.contains("\r\n"));
  w.Trigger("acExportToHTML");  // cancelled: nothing written
  EXPECT_FALSE(QFile::exists(w.folder.Path() + "mue.htm"));

  w.Trigger("acClearChart");
  EXPECT_EQ(chart->CurveCount(), 0);
  w.form.CoreForm()->Action("acUevsT")->trigger();
  ASSERT_EQ(chart->CurveCount(), 1);
  EXPECT_EQ(chart->Curves()[0]->color(), QColor("#0000FF"));  // the first colour again
  EXPECT_TRUE(w.messages.Messages().empty()) << w.messages.Texts().join('|').toStdString();
}

// The dialog confirms the name as typed; a file that exists only under the
// name with the extension added is asked about before it is replaced.
TEST(ChartCommands, ExportAsksBeforeReplacingTheFileWithTheExtensionAdded) {
  Window w;
  w.form.OpenCoreWindow(TCoreForm::UeT);
  ASSERT_NE(w.form.ActiveChart(), nullptr);
  const QString path = w.folder.Path() + "mue.txt";
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the user's notes");
  }
  w.messages.SetAnswer(false);
  {
    gb::widgets::ScriptedSaveDialog dialog({w.folder.Path() + "mue"});
    w.Trigger("acExportToTxt");
  }
  EXPECT_EQ(w.messages.Texts(), QStringList{"\"mue.txt\" already exists.\nReplace it?"});
  EXPECT_EQ(w.folder.ReadFile("mue.txt"), QByteArray("the user's notes"));
  w.messages.SetAnswer(true);
  {
    gb::widgets::ScriptedSaveDialog dialog({w.folder.Path() + "mue"});
    w.Trigger("acExportToTxt");
  }
  EXPECT_TRUE(w.folder.ReadFile("mue.txt").startsWith("X\t"));
}

// An empty chart says so before the save dialog for the spreadsheet kinds
// (which would write nothing); the text kinds still write their fixed parts.
TEST(ChartCommands, EmptyChartIsSaidBeforeTheSaveDialog) {
  Window w;
  w.form.OpenCoreWindow(TCoreForm::UeT);
  w.Trigger("acClearChart");
  ASSERT_EQ(w.form.ActiveChart()->CurveCount(), 0);
  gb::widgets::ScriptedSaveDialog dialog({w.folder.Path() + "empty.txt"});
  for (const char* command : {"acChartExport", "acExportToXlsx", "acExportToOds"}) w.Trigger(command);
  EXPECT_TRUE(dialog.Filters().isEmpty());
  EXPECT_EQ(w.messages.Texts(), QStringList(3, gb::charts::kNothingToExportText));
  w.Trigger("acExportToTxt");
  EXPECT_EQ(dialog.Filters(), QStringList{"Text files (*.txt)"});
  EXPECT_TRUE(QFile::exists(w.folder.Path() + "empty.txt"));
}
