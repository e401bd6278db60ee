// The power-loss page: lists, curves, axes, the Steinmetz grid and its export, the reader.
#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXYSeries>

#include "CatalogueFaults.h"
#include "MaterialWindowFixture.h"
#include "data/DataErrors.h"
#include "calc/PowerLoss.h"
#include "charts/TChartView.h"
#include "charts/WorkbookWriters.h"
#include "matwin/PvPage.h"
#include "widgets/SaveDialog.h"
#include "widgets/TNumEdit.h"

using gb::widgets::TNumEdit;
using namespace gb::calc;

namespace {

QStringList ListItems(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QJsonArray ReadSheets(const QString& path) {
  QProcess reader;
  reader.start("/usr/bin/python3", {GB_READ_WORKBOOK_PY, "xlrd", path});
  reader.waitForFinished(60000);
  return QJsonDocument::fromJson(reader.readAllStandardOutput()).object()["sheets"].toArray();
}

}  // namespace

class PvPage : public MaterialWindow {
 protected:
  void SetUp() override {
    MaterialWindow::SetUp();
    GoToPage(Form::PvFBT);
    page_ = form_->PvPage();
    chart_ = page_->Chart();
  }
  // A user's picks: first list, then second list.
  void PickLists(const QString& e1, const QString& e2) {
    const auto first = page_->lstFreq()->findItems(e1, Qt::MatchExactly);
    ASSERT_EQ(first.size(), 1) << e1.toStdString();
    page_->PickFirst(page_->lstFreq()->row(first.front()));
    const auto second = page_->lstB()->findItems(e2, Qt::MatchExactly);
    ASSERT_EQ(second.size(), 1) << e2.toStdString();
    page_->PickSecond(page_->lstB()->row(second.front()));
  }
  gb::matwin::TPvPage* page_ = nullptr;
  gb::charts::TChartView* chart_ = nullptr;
};

TEST_F(PvPage, StartsOverTWithLossPerVolume) {
  EXPECT_EQ(page_->pvTypX, kPvT);
  EXPECT_EQ(page_->pvTypY, kPvVolume);
  EXPECT_EQ(ListItems(page_->lstFreq()), PvF10());
  EXPECT_EQ(page_->lstB()->count(), 0);
  EXPECT_FALSE(chart_->BottomLogarithmic());
  EXPECT_TRUE(chart_->LeftLogarithmic());
  EXPECT_EQ(chart_->Title(), "Power loss vs. T");
  EXPECT_FALSE(page_->acSteinmetzExcelExport()->isEnabled());
  EXPECT_EQ(form_->cbMaterial()->currentIndex(), -1);
}

TEST_F(PvPage, CurveOverTWithSteinmetzRows) {
  Pick("KX1");
  page_->PickFirst(page_->lstFreq()->row(page_->lstFreq()->findItems("100", Qt::MatchExactly).front()));
  EXPECT_EQ(ListItems(page_->lstB()), QStringList({"100", "200"}));  // B measured at 100 kHz and 30 °C
  PickLists("100", "200");
  ASSERT_EQ(chart_->CurveCount(), 1);
  const QXYSeries* curve = chart_->Curves()[0];
  EXPECT_EQ(curve->name(), "KX1F100B200");
  ASSERT_EQ(curve->count(), 3);
  EXPECT_EQ(curve->at(0), QPointF(25, 600));
  EXPECT_DOUBLE_EQ(chart_->LeftMaximum(), 1050);  // CalculateMaximum(600)
  EXPECT_EQ(Find<TNumEdit>("nePvf")->TryValue(), 100);
  EXPECT_EQ(Find<TNumEdit>("nePvB")->TryValue(), 200);

  QTableWidget* grid = page_->Steinmetz();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "T [°C]");
  EXPECT_EQ(grid->item(0, 0)->text(), "25.00");
  EXPECT_EQ(grid->item(2, 2)->text(), "1.40");
  EXPECT_EQ(Find<QLabel>("lblSteinmetz")->text(), "Steinmetz coefficients for material KX1");
  EXPECT_TRUE(page_->acSteinmetzExcelExport()->isEnabled());

  PickLists("100", "200");  // the same pick again: a second, identical curve
  EXPECT_EQ(chart_->CurveCount(), 2);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PvPage, AxesAndListsFollowTheChoices) {
  page_->ClickOrdinate(kPvVolume);  // already chosen: nothing changes
  EXPECT_FALSE(chart_->BottomLogarithmic());
  page_->ClickAbscissa(kPvF);
  EXPECT_TRUE(chart_->BottomLogarithmic());
  EXPECT_EQ(ListItems(page_->lstFreq()), PvB6());
  EXPECT_EQ(Find<QLabel>("lblFreq")->text(), "B [mT]");
  page_->ClickAbscissa(kPvT);
  EXPECT_FALSE(chart_->BottomLogarithmic());
  page_->ClickOrdinate(kPvMass);
  EXPECT_TRUE(chart_->BottomLogarithmic());  // loss ordinates make both axes logarithmic
  EXPECT_EQ(chart_->LeftTitle(), "Pl [mW/g]");

  page_->ClickOrdinate(kPvPerformance);
  EXPECT_EQ(page_->pvTypX, kPvF);
  EXPECT_FALSE(Find<QRadioButton>("rbT")->isEnabled());
  EXPECT_FALSE(Find<QRadioButton>("rbB")->isEnabled());
  EXPECT_FALSE(chart_->LeftLogarithmic());
  EXPECT_EQ(ListItems(page_->lstFreq()), PvP11());
  EXPECT_EQ(chart_->Title(), "Perform. fact. vs. f");
  EXPECT_EQ(Find<QLabel>("lblPvB")->text(), "Pl [kW/m3]");

  Pick("KX1");
  PickLists("200", "100");
  EXPECT_EQ(ListItems(page_->lstB()), PvT14());
  ASSERT_EQ(chart_->CurveCount(), 1);
  ASSERT_EQ(chart_->Curves()[0]->count(), 2);  // the fit with x = 0 gives no point
  EXPECT_NEAR(chart_->Curves()[0]->at(0).y(), 832.55, 0.01);
  const double top = 200 * std::sqrt(200.0);
  EXPECT_NEAR(chart_->LeftMaximum(), top * 1.05, 1e-6);  // linear axis: M + 5 %
  EXPECT_EQ(page_->Steinmetz()->rowCount(), 0);
  EXPECT_FALSE(page_->acSteinmetzExcelExport()->isEnabled());

  // Showing the page again: the same material, no curves, T and Pl/V.
  const QString material = form_->MaterialName();
  GoToPage(Form::MatSpec);
  GoToPage(Form::PvFBT);
  EXPECT_EQ(form_->MaterialName(), material);
  EXPECT_EQ(chart_->CurveCount(), 0);
  EXPECT_EQ(page_->pvTypX, kPvT);
  EXPECT_EQ(page_->pvTypY, kPvVolume);
  EXPECT_TRUE(Find<QRadioButton>("rbB")->isEnabled());
}

TEST_F(PvPage, LossPerMassAndSteinmetzFailureLabel) {
  page_->ClickOrdinate(kPvMass);
  Pick("KX1");
  PickLists("100", "200");
  ASSERT_EQ(chart_->CurveCount(), 1);
  EXPECT_DOUBLE_EQ(chart_->Curves()[0]->at(2).y(), 62.5);  // 300 kW/m³ at 4800 kg/m³

  // KX7 has losses but no Steinmetz columns: only the label says so, each time.
  page_->ClickAbscissa(kPvB);
  Pick("KX7");
  PickLists("100", "100");
  PickLists("100", "100");
  EXPECT_EQ(Find<QLabel>("lblSteinmetz")->text(),
            "Steinmetz coefficients for material KX1 - No data for this selection! - No data for this selection!");
  EXPECT_FALSE(page_->acSteinmetzExcelExport()->isEnabled());
  EXPECT_EQ(chart_->CurveCount(), 2);
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(PvPage, ReaderOnAndBetweenGridPoints) {
  Pick("KX1");
  struct Case {
    double T, f, B;
    std::optional<double> value;  // nullopt: the box is empty
    bool warns;
  };
  const Case cases[] = {
      {100, 99.6, 200, 300, false},              // f rounds to the grid point
      {100, 150, 150, 379.69, false},            // between grid points
      {100, 50, 150, std::nullopt, true},        // outside the grid: no loss of 0
  };
  for (const Case& c : cases) {
    messages_.Clear();
    Find<TNumEdit>("nePvT")->SetValue(c.T);
    Find<TNumEdit>("nePvf")->SetValue(c.f);
    Find<TNumEdit>("nePvB")->SetValue(c.B);
    page_->acCalcPv()->trigger();
    EXPECT_EQ(Find<TNumEdit>("nePvPv")->TryValue(), c.value) << c.f;
    EXPECT_EQ(messages_.Texts(), c.warns ? QStringList{"No valid values!"} : QStringList{}) << c.f;
  }
  // The mouse reader writes the abscissa's box.
  PickLists("100", "200");
  page_->ShowReading(QPointF(42.125, 512.345));
  EXPECT_EQ(Find<TNumEdit>("nePvT")->TryValue(), 42.12);  // x to 2 decimals (the box shows 0)
  EXPECT_EQ(Find<TNumEdit>("nePvPv")->TryValue(), 512.34);
}

// The export never rewrites a user's workbook that would lose anything
// (here: formulas, formats, merged cells, widths, a hidden sheet, TRUE and
// a sheet named "Steinmetz"): it says what the file holds and offers a new
// workbook, another file or nothing; the file stays byte for byte.
TEST_F(PvPage, SteinmetzExportLeavesAUsersWorkbookAsItIs) {
  Pick("KX1");
  PickLists("100", "200");
  QTemporaryDir dir;
  const QString path = dir.filePath("losses.xls");
  QProcess maker;
  maker.start("/usr/bin/python3", {GB_READ_WORKBOOK_PY, "make-xls-rich", path});
  ASSERT_TRUE(maker.waitForFinished(60000));
  ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray original = file.readAll();
  file.close();
  const auto unchanged = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == original;
  };
  const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

  // Cancel: nothing written anywhere.
  messages_.SetChoices({2});
  {
    gb::widgets::ScriptedSaveDialog answers({path});
    page_->acSteinmetzExcelExport()->trigger();
    EXPECT_EQ(answers.Filters(), QStringList{"Microsoft Office Excel (*.xls)"});
  }
  ASSERT_EQ(messages_.Messages().size(), 1u);
  const QString text = messages_.Texts()[0];
  for (const char* what : {"formulas", "merged cells", "column widths", "hidden sheets", "cell formats"})
    EXPECT_TRUE(text.contains(what)) << what << " not in " << text.toStdString();
  EXPECT_TRUE(text.contains("new workbook \"losses (2).xls\"")) << text.toStdString();
  EXPECT_EQ(messages_.Offered().back(), QStringList({"New workbook", "Choose another file...", "Cancel"}));
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(files(), QStringList{"losses.xls"});

  // A new workbook beside it.
  messages_.SetChoices({0});
  {
    gb::widgets::ScriptedSaveDialog answers({path});
    page_->acSteinmetzExcelExport()->trigger();
  }
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(files(), QStringList({"losses (2).xls", "losses.xls"}));
  const QJsonArray sheets = ReadSheets(dir.filePath("losses (2).xls"));
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Steinmetz");
  const QJsonArray rows = sheets[0].toObject()["rows"].toArray();
  ASSERT_EQ(rows.size(), 4);  // header + three temperatures
  EXPECT_EQ(rows[0].toArray()[0].toString(), "T [°C]");
  EXPECT_EQ(rows[0].toArray()[2].toString(), "α [-]");
  EXPECT_EQ(rows[1].toArray()[0].toDouble(), 25);
  EXPECT_EQ(rows[3].toArray()[1].toDouble(), 300);

  // Another file, picked in a second dialog (".xls" added).
  messages_.SetChoices({1});
  {
    gb::widgets::ScriptedSaveDialog answers({path, dir.filePath("mine")});
    page_->acSteinmetzExcelExport()->trigger();
  }
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(files(), QStringList({"losses (2).xls", "losses.xls", "mine.xls"}));
}

// Into a workbook of its own the export asks first, naming the file and
// the sheet it would replace; No leaves the file as it was.
TEST_F(PvPage, SteinmetzExportAsksBeforeChangingItsOwnWorkbook) {
  Pick("KX1");
  PickLists("100", "200");
  QTemporaryDir dir;
  const QString own = dir.filePath("own.xls");
  const auto exportTo = [&](const QString& chosen) {
    gb::widgets::ScriptedSaveDialog answers({chosen});
    page_->acSteinmetzExcelExport()->trigger();
  };
  exportTo(own);  // a new file: no question
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Texts().join('|').toStdString();
  QFile file(own);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray first = file.readAll();
  file.close();

  messages_.SetAnswer(false);
  exportTo(own);
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_EQ(messages_.Texts()[0], "The workbook \"own.xls\" already has a sheet \"Steinmetz\".\n"
                                  "Replace that sheet? The other sheets are kept as they are.");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), first);
  file.close();

  messages_.SetAnswer(true);
  exportTo(dir.filePath("own"));  // the same file, named without ".xls"
  EXPECT_EQ(ReadSheets(own).size(), 1);  // replaced in place, not added twice

  // A workbook of ours without that sheet: asked to add it.
  const QString other = dir.filePath("other.xls");
  gb::charts::WriteTableToXlsSheet(other, "Notes", {"n"}, {{QStringLiteral("kept")}});
  messages_.Clear();
  exportTo(other);
  ASSERT_EQ(messages_.Texts().size(), 1);
  EXPECT_EQ(messages_.Texts()[0], "The workbook \"other.xls\" already exists.\n"
                                  "Add the sheet \"Steinmetz\" to it? Its other sheets are kept as they are.");
  const QJsonArray sheets = ReadSheets(other);
  ASSERT_EQ(sheets.size(), 2);
  EXPECT_EQ(sheets[0].toObject()["rows"].toArray()[1].toArray()[0].toString(), "kept");

  // Cancelled: nothing happens.
  messages_.Clear();
  exportTo(QString());
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Texts().join("|").toStdString();
}

// A damaged Steinmetz table is no "no data": the user's click ends in the
// program's error box saying the catalogue is damaged, and the label claims
// nothing about the material.
TEST_F(PvPage, DamagedSteinmetzTableIsReportedNotNoData) {
  form_.reset();
  dm_->Disconnect();
  gb::test::DamageTable(catalogue_.FilePath(), QStringLiteral("PV_STEINMETZ"));
  dm_->Open(catalogue_.Folder());
  form_ = std::make_unique<Form>(*dm_);
  GoToPage(Form::PvFBT);
  page_ = form_->PvPage();
  Pick("KX1");
  // A user's clicks, through the lists' own signals.
  auto click = [](QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->setCurrentItem(items.front());
    emit list->itemClicked(items.front());
  };
  click(page_->lstFreq(), QStringLiteral("100"));
  click(page_->lstB(), QStringLiteral("200"));

  ASSERT_EQ(messages_.Messages().size(), 1u) << messages_.Texts().join('|').toStdString();
  EXPECT_EQ(messages_.Messages()[0].kind, gb::widgets::MessageKind::Error);
  EXPECT_TRUE(messages_.Messages()[0].text.contains("The catalogue is damaged: database disk image is malformed"))
      << messages_.Messages()[0].text.toStdString();
  EXPECT_FALSE(Find<QLabel>("lblSteinmetz")->text().contains(gb::data::NoDataError::Text()));
  EXPECT_EQ(page_->Steinmetz()->rowCount(), 0);
}
