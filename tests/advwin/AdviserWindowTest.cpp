// The design adviser window on the delivered catalogue, opened from the main
// window: the sweep fills the table as the engine ranks it, every column
// sorts by its values, "best per family", Cancel and a new requirement
// during a sweep, refused inputs named, the chart and the table selecting
// each other, the exports equal to the table, and "Open design" showing the
// row's numbers on "DC-BIAS" and "Ptrans".
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "AppTestSupport.h"
#include "advwin/AdviserExport.h"
#include "advwin/AdviserModel.h"
#include "advwin/TAdviserForm.h"
#include "app/TMainForm.h"
#include "calc/Adviser.h"
#include "charts/ChartCommands.h"
#include "charts/TChartView.h"
#include "corewin/TCoreForm.h"
#include "data/NaturalOrder.h"
#include "widgets/SaveDialog.h"
#include "widgets/TNumEdit.h"

namespace {

using gb::advwin::TAdviserForm;
using gb::advwin::TAdviserModel;
using gb::calc::TAdviserMode;
using gb::calc::TAdviserResults;
using gb::widgets::TNumEdit;
namespace advwin = gb::advwin;

class AdviserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QStringLiteral(GB_DELIVERED_CATALOGUE))) GTEST_SKIP() << "no delivered catalogue in this build";
    program_ = std::make_unique<gb::test::DeliveredProgram>(FontSize());
    program_->form->OpenAdviserWindow();
    form_ = program_->form->AdviserForm();
    ASSERT_NE(form_, nullptr);
    Wait();  // the first sweep, with the boxes' defaults
    catalogue_ = gb::calc::ReadAdviserCatalogue(program_->dm);
  }
  virtual int FontSize() const { return 0; }

  // Until no sweep runs or waits to start.
  void Wait() {
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    while ((form_->Running() || form_->SweepPending()) && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(2);
    }
    ASSERT_FALSE(form_->Running() || form_->SweepPending()) << "the sweep did not end";
    gb::test::ProcessEvents();
  }

  TNumEdit* Box(const char* name) const {
    auto* box = form_->findChild<TNumEdit*>(QLatin1String(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  // Typed text, as the box holds it until it is read.
  void Type(const char* name, const QString& text) const {
    TNumEdit* box = Box(name);
    box->setText(text);
    box->setModified(true);
  }
  void Choke(double L, double idc, double ripple, double f) {
    form_->SetMode(TAdviserMode::kInductor);
    Box("neAdviseL")->SetValue(L);
    Box("neAdviseIdc")->SetValue(idc);
    Box("neAdviseRipple")->SetValue(ripple);
    Box("neAdviseIndF")->SetValue(f);
    form_->Run();
    Wait();
  }
  void Transformer(double P, double f, int converter) {
    form_->SetMode(TAdviserMode::kTransformer);
    Box("neAdviseP")->SetValue(P);
    Box("neAdviseTrF")->SetValue(f);
    form_->findChild<QComboBox*>(QStringLiteral("cbAdviseConverter"))->setCurrentIndex(converter);
    form_->Run();
    Wait();
  }
  // The engine's answer to the requirement the window shows.
  TAdviserResults Engine() const { return gb::calc::Advise(catalogue_, form_->ShownInputs()); }

  TAdviserModel& Model() const { return *form_->Model(); }
  QAbstractItemModel& Shown() const { return *form_->Table()->model(); }
  int ModelRow(int viewRow) const {
    return form_->Proxy()->mapToSource(form_->Proxy()->index(viewRow, 0)).row();
  }
  QString Cell(int modelRow, int column) const { return Model().index(modelRow, column).data().toString(); }
  QStringList Messages() const { return program_->messages.Texts(); }

  std::unique_ptr<gb::test::DeliveredProgram> program_;
  TAdviserForm* form_ = nullptr;
  gb::calc::TAdviserCatalogue catalogue_;
};

QString Count(int n) { return QLocale().toString(n); }

// ---- the sweep --------------------------------------------------------------

TEST_F(AdviserWindow, SweepFillsTheTableAsRowsComeAndEndsInTheEnginesRankOrder) {
  QSignalSpy inserted(form_->Model(), &QAbstractItemModel::rowsInserted);
  Choke(0.2, 5, 1, 100);
  EXPECT_GT(inserted.count(), 1) << "rows appear while the sweep runs, core type by core type";

  const TAdviserResults r = Engine();
  ASSERT_GT(r.feasible, 100);
  ASSERT_EQ(Model().rowCount(), int(r.inductors.size()));
  ASSERT_EQ(Shown().rowCount(), int(r.inductors.size()));
  // The default order is the rank: smallest Ve, then the lowest loss.
  for (int v = 0; v < Shown().rowCount(); ++v) {
    const int row = ModelRow(v);
    const auto& d = r.inductors[std::size_t(v)];
    ASSERT_EQ(Cell(row, advwin::kIndCore), d.kerntyp) << v;
    ASSERT_EQ(Cell(row, advwin::kIndGrade), d.gradeName) << v;
    ASSERT_EQ(Cell(row, advwin::kIndRank), QLocale().toString(v + 1)) << v;
    ASSERT_EQ(Cell(row, advwin::kIndPareto), d.pareto ? QStringLiteral("yes") : QString()) << v;
  }
  // The summary: how many meet it, and why the others do not.
  const QString summary = form_->SummaryText();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("%1 of %2 candidates meet the requirement; ")
                                     .arg(Count(r.feasible), Count(r.candidates))))
      << summary.toStdString();
  for (std::size_t t = 0; t < r.failures.size(); ++t)
    if (r.failures[t] > 0) {
      EXPECT_TRUE(summary.contains(Count(r.failures[t]) + QLatin1Char(' ') +
                                   gb::calc::AdviserTestText(form_->ShownInputs(), int(t))))
          << summary.toStdString();
    }
  // The chart: every design with a known loss, the front through the Pareto designs.
  int known = 0, front = 0;
  for (const auto& d : r.inductors) {
    known += d.pTotal.has_value();
    front += d.pareto;
  }
  EXPECT_EQ(form_->ChartPointCount(), known);
  EXPECT_EQ(form_->FrontPointCount(), front);
  EXPECT_GT(front, 0);
  const auto* progress = form_->findChild<QProgressBar*>(QStringLiteral("pbAdviseSweep"));
  EXPECT_EQ(progress->value(), progress->maximum());
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

TEST_F(AdviserWindow, ALossOutsideTheTablesIsShownUnknownNeverZero) {
  // The defaults (1 mH, 2 A, 0.4 A ripple) leave the smaller B̂ac of many
  // designs below the loss tables.
  const TAdviserResults r = Engine();
  int unknown = 0;
  for (int row = 0; row < Model().rowCount(); ++row) {
    const auto* d = Model().Inductor(row);
    ASSERT_NE(d, nullptr);
    if (d->pCore) continue;
    ++unknown;
    for (int column : {advwin::kIndPcore, advwin::kIndPtotal, advwin::kIndDt})
      ASSERT_EQ(Cell(row, column), advwin::kUnknownText) << row;
  }
  ASSERT_GT(unknown, 0) << "the case needs designs without a core loss";
  EXPECT_EQ(form_->ChartPointCount(), Model().rowCount() - unknown) << "no point at a made-up loss";
  EXPECT_TRUE(form_->WarningsText().contains(QStringLiteral("%1 of the %2 designs have no core loss")
                                                 .arg(unknown)
                                                 .arg(r.inductors.size())))
      << form_->WarningsText().toStdString();
  // In the exported sheet too: the text, not a number.
  const gb::charts::TSheet sheet = form_->TableSheet();
  int texts = 0;
  for (std::size_t i = 1; i < sheet.rows.size(); ++i)
    if (const auto* t = std::get_if<QString>(&sheet.rows[i][advwin::kIndPtotal])) texts += *t == advwin::kUnknownText;
  EXPECT_EQ(texts, unknown);
}

TEST_F(AdviserWindow, AFailedRequirementSaysWhatEveryCandidateFailed) {
  Choke(50, 40, 0, 100);  // far beyond any core of the catalogue
  const TAdviserResults r = Engine();
  ASSERT_EQ(r.feasible, 0);
  EXPECT_EQ(Model().rowCount(), 0);
  EXPECT_EQ(form_->ChartPointCount(), 0);
  const QString summary = form_->SummaryText();
  EXPECT_TRUE(summary.startsWith(QStringLiteral("All %1 candidates fail: ").arg(Count(r.candidates))))
      << summary.toStdString();
  int listed = 0;
  for (std::size_t t = 0; t < r.failures.size(); ++t)
    if (r.failures[t] > 0) {
      ++listed;
      EXPECT_TRUE(summary.contains(Count(r.failures[t]) + QLatin1Char(' ') +
                                   gb::calc::AdviserTestText(form_->ShownInputs(), int(t))));
    }
  EXPECT_GT(listed, 0);
}

// ---- sorting and the family filter ---------------------------------------------

TEST_F(AdviserWindow, EveryColumnSortsByItsValuesWithUnknownsLastAndTiesInRankOrder) {
  // The defaults give unknown losses, equal Ve of several grades and N
  // from one to three digits.
  ASSERT_GT(Shown().rowCount(), 100);
  QTableView* table = form_->Table();
  const auto compare = [&](int column, int a, int b) {  // < 0, 0, > 0 by the column's value
    const QVariant x = Model().index(a, column).data(TAdviserModel::kSortRole);
    const QVariant y = Model().index(b, column).data(TAdviserModel::kSortRole);
    if (Model().IsNumberColumn(column)) return x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0;
    return gb::data::NaturalCompare(x.toString(), y.toString());
  };
  for (int column = 0; column < Model().columnCount(); ++column)
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      table->sortByColumn(column, order);
      bool unknownSeen = false;
      for (int v = 1; v < Shown().rowCount(); ++v) {
        const int a = ModelRow(v - 1), b = ModelRow(v);
        const bool aKnown = Model().index(a, column).data(TAdviserModel::kSortRole).isValid();
        const bool bKnown = Model().index(b, column).data(TAdviserModel::kSortRole).isValid();
        unknownSeen = unknownSeen || !aKnown;
        ASSERT_FALSE(unknownSeen && bKnown) << "column " << column << ": a value after an unknown, row " << v;
        if (!aKnown || !bKnown) continue;
        const int c = compare(column, a, b);
        ASSERT_TRUE(order == Qt::AscendingOrder ? c <= 0 : c >= 0) << "column " << column << " row " << v;
        if (c == 0) {
          ASSERT_TRUE(Model().RanksBefore(a, b)) << "column " << column << ": tie out of rank order, row " << v;
        }
      }
    }
  // Numbers as numbers: N of 2 digits before N of 3 digits.
  table->sortByColumn(advwin::kIndN, Qt::AscendingOrder);
  EXPECT_LT(Cell(ModelRow(0), advwin::kIndN).size(), Cell(ModelRow(Shown().rowCount() - 1), advwin::kIndN).size());
}

TEST_F(AdviserWindow, BestPerFamilyShowsTheFirstDesignOfEachFamilyInRankOrder) {
  Choke(0.2, 5, 1, 100);
  const TAdviserResults r = Engine();
  std::map<QString, std::pair<QString, QString>> expected;  // family → first core and grade
  for (const auto& d : r.inductors) {
    const QString family = catalogue_.cores[std::size_t(d.core)].family;
    expected.try_emplace(family, d.kerntyp, d.gradeName);
  }
  ASSERT_GT(expected.size(), 3u);
  form_->SetBestPerFamily(true);
  std::map<QString, std::pair<QString, QString>> shown;
  for (int v = 0; v < Shown().rowCount(); ++v) {
    const int row = ModelRow(v);
    const QString core = Cell(row, advwin::kIndCore);
    shown.emplace(core.left(core.indexOf(QLatin1Char(' '))), std::pair{core, Cell(row, advwin::kIndGrade)});
  }
  EXPECT_EQ(Shown().rowCount(), int(expected.size()));
  EXPECT_EQ(shown, expected);
  EXPECT_LE(form_->ChartPointCount(), Shown().rowCount()) << "the chart shows what the table shows";
  form_->SetBestPerFamily(false);
  EXPECT_EQ(Shown().rowCount(), int(r.inductors.size()));
}

// ---- cancel, restart, refusals ---------------------------------------------------

TEST_F(AdviserWindow, CancelStopsTheSweepAndKeepsWhatItFound) {
  form_->SetMode(TAdviserMode::kInductor);
  Box("neAdviseL")->SetValue(0.2);
  Box("neAdviseIdc")->SetValue(5);
  Box("neAdviseRipple")->SetValue(1);
  form_->Run();
  EXPECT_TRUE(form_->Running());
  auto* cancel = form_->findChild<QPushButton*>(QStringLiteral("btnAdviseCancel"));
  ASSERT_TRUE(cancel->isEnabled());
  cancel->click();
  Wait();
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_TRUE(form_->SummaryText().startsWith(QStringLiteral("Cancelled after "))) << form_->SummaryText().toStdString();
  const TAdviserResults all = Engine();
  EXPECT_LT(Model().rowCount(), int(all.inductors.size()));
  std::set<std::pair<QString, QString>> designs;
  for (const auto& d : all.inductors) designs.emplace(d.kerntyp, d.gradeName);
  for (int row = 0; row < Model().rowCount(); ++row)
    EXPECT_TRUE(designs.count({Cell(row, advwin::kIndCore), Cell(row, advwin::kIndGrade)})) << row;
  const auto* progress = form_->findChild<QProgressBar*>(QStringLiteral("pbAdviseSweep"));
  EXPECT_LT(progress->value(), progress->maximum());
}

TEST_F(AdviserWindow, ANewRequirementReplacesTheSweepInProgress) {
  // Run, then at once another L by Run, then another typed (the debounced start).
  Box("neAdviseL")->SetValue(0.2);
  form_->Run();
  Box("neAdviseL")->SetValue(0.5);
  form_->Run();
  TNumEdit* l = Box("neAdviseL");
  l->setFocus();
  l->selectAll();
  QTest::keyClicks(l, QStringLiteral("0.3"));
  EXPECT_TRUE(form_->SweepPending()) << "typing waits for a pause";
  Wait();
  ASSERT_DOUBLE_EQ(form_->ShownInputs().inductor.L, 0.3);
  const TAdviserResults r = Engine();
  ASSERT_EQ(Model().rowCount(), int(r.inductors.size())) << "no rows of the replaced sweeps";
  for (int v = 0; v < Shown().rowCount(); ++v) {
    ASSERT_EQ(Cell(ModelRow(v), advwin::kIndCore), r.inductors[std::size_t(v)].kerntyp);
    ASSERT_EQ(Cell(ModelRow(v), advwin::kIndAl), Model().index(ModelRow(v), advwin::kIndAl).data().toString());
  }
}

TEST_F(AdviserWindow, ARefusedInputIsNamedAndFocusedAndLeavesNoRows) {
  struct Case {
    TAdviserMode mode;
    const char* box;  // typed into, or nullptr: no core family checked
    QString typed;
    QString said;  // the start of the message
  };
  const Case cases[] = {
      {TAdviserMode::kInductor, "neAdviseL", "0", "L [mH] must be from 0.0001 to 10000!"},
      {TAdviserMode::kInductor, "neAdviseIdc", "abc", "Invalid numeric value \"abc\" in \"Idc [A]\"!"},
      {TAdviserMode::kInductor, "neAdviseRipple", "-1", "ΔI [A] must be 0 (not taken into account) or from"},
      {TAdviserMode::kInductor, "neAdviseDuty", "1", "Invalid duty cycle!\nDuty-Cycle [δ] must be from 0.01 to less than 1"},
      {TAdviserMode::kInductor, "neAdviseDrop", "99", "dµrev [%] must be from 0.1 to 95!"},
      {TAdviserMode::kInductor, "neAdviseFcu", "2", "fCu must be from 0.01 to 1!"},
      {TAdviserMode::kInductor, "neAdviseTa", "300", "Ta [°C] must be from -55 to 200!"},
      {TAdviserMode::kInductor, "neAdviseMaxVe", "-5", "The largest Ve [mm³] must be greater than 0!"},
      {TAdviserMode::kTransformer, "neAdviseP", "0", "P [W] must be from 0.001 to 1000000!"},
      {TAdviserMode::kTransformer, "neAdviseTrF", "0", "f [kHz] must be from 0.001 to 100000!"},
      {TAdviserMode::kTransformer, nullptr, QString(), "Core families: pick at least one family!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.toStdString());
    form_->SetMode(c.mode);
    QWidget* field = nullptr;
    QString before;
    auto* families = form_->findChild<QListWidget*>(QStringLiteral("lwAdviseFamilies"));
    if (c.box) {
      field = Box(c.box);
      before = Box(c.box)->text();
      Type(c.box, c.typed);
    } else {
      field = families;
      form_->findChild<QAbstractButton*>(QStringLiteral("lwAdviseFamiliesNone"))->click();
    }
    program_->messages.Clear();
    form_->Run();
    Wait();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(c.said)) << Messages()[0].toStdString();
    EXPECT_TRUE(form_->SummaryText().contains(c.said)) << form_->SummaryText().toStdString();
    EXPECT_EQ(form_->focusWidget(), field);
    EXPECT_EQ(Model().rowCount(), 0) << "nothing shown may belong to another requirement";
    EXPECT_EQ(form_->ChartPointCount(), 0);
    if (c.box) Type(c.box, before);
    else form_->findChild<QAbstractButton*>(QStringLiteral("lwAdviseFamiliesAll"))->click();
  }
  program_->messages.Clear();
  form_->Run();
  Wait();
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
  EXPECT_GT(Model().rowCount(), 0) << "every box back as it was";
}

// ---- chart, exports --------------------------------------------------------

TEST_F(AdviserWindow, ChartAndTableSelectEachOther) {
  Choke(0.2, 5, 1, 100);
  ASSERT_GT(form_->FrontPointCount(), 2);
  // A click on a Pareto point selects its row.
  int paretoRow = -1;
  for (int row = 0; row < Model().rowCount() && paretoRow < 0; ++row)
    if (Model().Pareto(row) && row > 0) paretoRow = row;
  ASSERT_GE(paretoRow, 0);
  const QPointF point(Model().Ve(paretoRow), *Model().ChartValue(paretoRow));
  form_->ChartClicked(point);
  EXPECT_EQ(form_->CurrentModelRow(), paretoRow);
  ASSERT_TRUE(form_->MarkedPoint());
  EXPECT_EQ(*form_->MarkedPoint(), point);
  // A row chosen in the table marks its point.
  const int row = ModelRow(Shown().rowCount() / 2);
  form_->Table()->selectRow(form_->ViewRowOf(row));
  ASSERT_TRUE(form_->MarkedPoint());
  EXPECT_EQ(*form_->MarkedPoint(), QPointF(Model().Ve(row), *Model().ChartValue(row)));
  // The main window's chart commands act on this chart.
  EXPECT_EQ(program_->form->ActiveChart(), form_->Chart());
}

QJsonArray WorkbookRows(const QString& reader, const QString& path) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(GB_READ_WORKBOOK_PY), reader, path});
  if (!process.waitForFinished(60000)) return {};
  const QJsonArray sheets = QJsonDocument::fromJson(process.readAllStandardOutput()).object()["sheets"].toArray();
  return sheets.isEmpty() ? QJsonArray() : sheets[0].toObject()["rows"].toArray();
}

TEST_F(AdviserWindow, TableExportsAndCopyHoldTheTableAsItShows) {
  form_->findChild<QSpinBox*>(QStringLiteral("seAdviseTop"))->setValue(25);
  form_->Run();
  Wait();
  form_->Table()->sortByColumn(advwin::kIndPtotal, Qt::DescendingOrder);  // the unknown losses last
  const gb::charts::TSheet sheet = form_->TableSheet();
  ASSERT_EQ(sheet.rows.size(), 26u);
  gb::test::TempFolder folder;
  const std::pair<int, QString> kinds[] = {{gb::charts::kExportTxt, "designs.txt"},
                                           {gb::charts::kExportHtml, "designs.htm"},
                                           {gb::charts::kExportXml, "designs.xml"},
                                           {gb::charts::kExportXlsx, "designs.xlsx"},
                                           {gb::charts::kExportOds, "designs.ods"},
                                           {gb::charts::kExportXls, "designs.xls"}};
  for (const auto& [kind, name] : kinds) {
    const gb::widgets::ScriptedSaveDialog dialog({folder.Path() + name});
    form_->ExportTable(kind);
  }
  EXPECT_EQ(folder.ReadFile("designs.txt"), advwin::SheetText(sheet));
  EXPECT_EQ(folder.ReadFile("designs.htm"), advwin::SheetHtml(sheet));
  EXPECT_EQ(folder.ReadFile("designs.xml"), advwin::SheetXml(sheet));
  EXPECT_EQ(QString::fromUtf8(folder.ReadFile("designs.txt")).count(QStringLiteral("\r\n")), 27);
  EXPECT_EQ(QString::fromUtf8(folder.ReadFile("designs.xml")).count(QStringLiteral("<row>")), 25);
  // The workbooks, read back by independent readers, cell for cell.
  const std::pair<QString, QString> books[] = {
      {"openpyxl", "designs.xlsx"}, {"odf", "designs.ods"}, {"xlrd", "designs.xls"}};
  for (const auto& [reader, name] : books) {
    SCOPED_TRACE(name.toStdString());
    const QJsonArray rows = WorkbookRows(reader, folder.Path() + name);
    ASSERT_EQ(rows.size(), 26);
    for (int r = 0; r < 26; ++r) {
      const QJsonArray cells = rows[r].toArray();
      for (std::size_t c = 0; c < sheet.rows[std::size_t(r)].size(); ++c) {
        const gb::charts::TCell& cell = sheet.rows[std::size_t(r)][c];
        const QJsonValue read = qsizetype(c) < cells.size() ? cells[qsizetype(c)] : QJsonValue();
        if (const auto* n = std::get_if<gb::charts::TNumberCell>(&cell))
          ASSERT_NEAR(read.toDouble(), n->value, 1e-9 * std::max(1.0, std::fabs(n->value))) << r << "," << c;
        else if (const auto* t = std::get_if<QString>(&cell))
          ASSERT_EQ(read.toString(), *t) << r << "," << c;
        else
          ASSERT_TRUE(read.isNull()) << r << "," << c;
      }
    }
  }
  // The .xls export asks before it adds to an existing workbook.
  program_->messages.Clear();
  program_->messages.SetAnswer(false);
  {
    const gb::widgets::ScriptedSaveDialog dialog({folder.Path() + "designs.xls"});
    form_->ExportTable(gb::charts::kExportXls);
  }
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(QStringLiteral("already has a sheet \"Design adviser\"")));
  // Copy: the same table on the clipboard.
  form_->CopyTable();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(advwin::SheetText(sheet)));
}

// ---- open design -----------------------------------------------------------

double OnPage(const gb::corewin::TCoreForm& core, const char* box) {
  auto* edit = core.findChild<TNumEdit*>(QLatin1String(box));
  EXPECT_NE(edit, nullptr) << box;
  return edit ? edit->TryValue().value_or(-1) : -1;
}
QString Picked(const gb::corewin::TCoreForm& core, const char* combo) {
  return core.findChild<QComboBox*>(QLatin1String(combo))->currentText();
}

TEST_F(AdviserWindow, OpenDesignShowsTheRowsNumbersOnDcBias) {
  Choke(0.2, 5, 1, 100);
  const int rows = Shown().rowCount();
  ASSERT_GT(rows, 10);
  for (const int v : {0, 1, rows / 3, rows / 2, rows - 1}) {
    SCOPED_TRACE(v);
    program_->form->OpenAdviserWindow();
    ASSERT_EQ(program_->form->AdviserForm(), form_) << "one adviser window, brought forward";
    const int row = ModelRow(v);
    form_->SelectModelRow(row);
    const gb::calc::TInductorDesign d = *Model().Inductor(row);
    if (v == 1) {  // by double click
      QTableView* table = form_->Table();
      const QRect cell = table->visualRect(Shown().index(v, advwin::kIndCore));
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell.center());
    } else {
      form_->findChild<QPushButton*>(QStringLiteral("btnAdviseOpen"))->click();
    }
    const gb::corewin::TCoreForm* core = program_->form->CoreForm();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(program_->form->MdiArea()->activeSubWindow()->widget(), core);
    EXPECT_EQ(core->pgMain()->currentIndex(), gb::corewin::TCoreForm::Bias);
    EXPECT_EQ(Picked(*core, "dblkcbbCore"), d.kerntyp);
    EXPECT_EQ(Picked(*core, "dblkcbbMaterial"), d.gradeName);
    EXPECT_EQ(core->TemperatureIndex(), 1) << "at 100 °C";
    EXPECT_EQ(OnPage(*core, "neBiasS"), d.s);
    EXPECT_EQ(OnPage(*core, "neBiasAl"), d.al);
    EXPECT_EQ(OnPage(*core, "neBiasN"), d.n);
    EXPECT_EQ(OnPage(*core, "neBiasMue"), d.mue);
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
  EXPECT_EQ(program_->form->MdiArea()->subWindowList().size(), 2);
}

TEST_F(AdviserWindow, OpenDesignShowsTheRowsPowerOnPtrans) {
  // The core window was on another page with another choice: the design
  // replaces it without a word about the old one.
  program_->form->OpenCoreWindow(gb::corewin::TCoreForm::Impedance);
  program_->form->OpenAdviserWindow();
  Transformer(100, 100, 2);
  const int rows = Shown().rowCount();
  ASSERT_GT(rows, 10);
  for (const int v : {0, rows / 2, rows - 1}) {
    SCOPED_TRACE(v);
    program_->form->OpenAdviserWindow();
    const int row = ModelRow(v);
    form_->SelectModelRow(row);
    const gb::calc::TTransformerDesign d = *Model().Transformer(row);
    form_->OpenDesign();
    const gb::corewin::TCoreForm* core = program_->form->CoreForm();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->pgMain()->currentIndex(), gb::corewin::TCoreForm::PTrans);
    EXPECT_EQ(Picked(*core, "dblkcbbCore"), d.kerntyp);
    EXPECT_EQ(Picked(*core, "dblkcbbMaterial"), d.gradeName);
    EXPECT_EQ(OnPage(*core, "nePTrans"), d.ptrans);
    EXPECT_EQ(OnPage(*core, "nePdB"), d.dB);
    EXPECT_EQ(OnPage(*core, "nePS"), d.J);
    EXPECT_EQ(OnPage(*core, "nePFreq"), 100);
    EXPECT_DOUBLE_EQ(OnPage(*core, "nePTCu") + OnPage(*core, "nePTFe"), form_->ShownInputs().transformer.dT);
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
}

// ---- at the minimum size with a 12-point font --------------------------------

class AdviserWindowLargeFont : public AdviserWindow {
 protected:
  int FontSize() const override { return 12; }
};

// Whether the whole of `w` can be seen inside `top` once the scroll areas
// around it have scrolled to it.
bool Reachable(QWidget* w, QWidget* top) {
  QApplication::processEvents();
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget()) {
      const QPoint centre = w->mapTo(area->widget(), w->rect().center());
      area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
    }
  QApplication::processEvents();
  QRect r = w->rect();
  for (QWidget* c = w; c != top; c = c->parentWidget()) {
    if (!c->parentWidget()) return false;
    r.translate(c->pos());
    r &= c->parentWidget()->rect();
  }
  return r.size() == w->size() && w->width() >= 12 && w->height() >= 10;
}

TEST_F(AdviserWindowLargeFont, EveryControlIsReachableAtTheMinimumSize) {
  for (const TAdviserMode mode : {TAdviserMode::kInductor, TAdviserMode::kTransformer}) {
    form_->SetMode(mode);
    gb::test::ProcessEvents();
    int checked = 0;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
      if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)))
        continue;
      if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !qobject_cast<QAbstractItemView*>(w)) continue;
      ++checked;
      EXPECT_TRUE(Reachable(w, program_->form->MdiArea())) << w->objectName().toStdString() << " "
                                                            << w->metaObject()->className();
    }
    EXPECT_GT(checked, 15);
  }
  EXPECT_GE(form_->Chart()->height(), 120) << "the chart keeps room";
  EXPECT_GE(form_->Table()->height(), 90);
}

}  // namespace
