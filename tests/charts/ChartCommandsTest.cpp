// Print, copy, settings and the export helpers of the chart commands.
#include "charts/ChartCommands.h"

#include <QPrintPreviewWidget>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLogValueAxis>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QXYSeries>

#include "ChartTestSupport.h"
#include "widgets/Reporter.h"
#include "charts/SheetTable.h"
#include "charts/TChartSettingsDialog.h"

using namespace gb::charts;
using namespace gb::charts::test;

namespace {

// A chart with two curves, as a page shows it.
void TwoCurves(TChartView& chart) {
  chart.resize(640, 420);
  chart.SetTitle(QStringLiteral("Amplitude permeability"));
  chart.SetBottomAxis(QStringLiteral("B [mT]"));
  chart.SetLeftAxis(QStringLiteral("µa"));
  QXYSeries* a = AddNewSeries(&chart, 1, QStringLiteral("KX1 25 °C"), 1);
  QXYSeries* b = AddNewSeries(&chart, 1, QStringLiteral("KX1 100 °C"), 2);
  std::vector<gb::magnetics::TRealPoint> pa, pb;
  for (int i = 0; i <= 20; ++i) {
    pa.push_back({i * 20.0, 2000 + 1500 * std::sin(i / 6.0)});
    pb.push_back({i * 20.0, 2500 + 1800 * std::sin(i / 5.0)});
  }
  chart.AddPoints(a, pa);
  chart.AddPoints(b, pb);
}

// More than a handful of colours: something was drawn.
int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

// Pixels close to `colour`.
int CountColour(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 30)
        ++n;
    }
  return n;
}

// Saves a screenshot for a person to look at, when GB_CHART_SCREENSHOTS names a folder.
void KeepScreenshot(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("GB_CHART_SCREENSHOTS");
  if (!folder.isEmpty()) image.save(QDir(folder).filePath(name));
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

double AxisMin(QAbstractAxis* axis) {
  if (auto* v = qobject_cast<QValueAxis*>(axis)) return v->min();
  return qobject_cast<QLogValueAxis*>(axis)->min();
}
double AxisMax(QAbstractAxis* axis) {
  if (auto* v = qobject_cast<QValueAxis*>(axis)) return v->max();
  return qobject_cast<QLogValueAxis*>(axis)->max();
}

}  // namespace

TEST(ExportNames, FiltersAndExtensions) {
  const char* filters[] = {"Microsoft Office Excel (*.xls)", "Text files (*.txt)",   "Html files (*.htm)",
                           "XML files (*.xml)",              "Microsoft Office Excel (*.xlsx)",
                           "OpenDocument Spreadsheet (*.ods)"};
  for (int kind = 0; kind < kExportKindCount; ++kind) EXPECT_EQ(ExportFilter(kind), QLatin1String(filters[kind]));
  EXPECT_TRUE(ExportFilter(6).isEmpty());
  EXPECT_TRUE(ExportFilter(-1).isEmpty());

  const struct {
    const char* typed;
    int kind;
    const char* saved;
  } names[] = {
      {"/home/u/losses", kExportTxt, "/home/u/losses.txt"},
      {"/home/u/losses.", kExportXls, "/home/u/losses.xls"},
      {"/home/u/losses.xlsx", kExportXlsx, "/home/u/losses.xlsx"},
      {"/home/u/losses.csv", kExportTxt, "/home/u/losses.csv"},  // the user's own extension stays
      {"/home/u/v1.2/losses", kExportOds, "/home/u/v1.2/losses.ods"},  // a dot in the folder is no extension
      {"", kExportTxt, ""},
  };
  for (const auto& n : names)
    EXPECT_EQ(WithExportExtension(QString::fromLatin1(n.typed), n.kind), QLatin1String(n.saved)) << n.typed;

  TChartView chart;
  EXPECT_THROW(ExportChartToFile(chart, 6, QDir::temp().filePath(QStringLiteral("never.txt"))), ExportError);
}

TEST(PrintChart, WithoutAChartTheUserIsTold) {
  gb::widgets::CapturingReporter reporter;
  PrintChart(nullptr, nullptr);
  ASSERT_EQ(reporter.Messages().size(), 1u);
  EXPECT_EQ(reporter.Messages()[0].kind, gb::widgets::MessageKind::Warning);
  EXPECT_EQ(reporter.Messages()[0].text, QStringLiteral("You must select graph!"));
}

TEST(PrintChart, PageHoldsTheChartOnWhite) {
  TChartView chart;
  TwoCurves(chart);
  chart.chart()->setBackgroundBrush(QColor(255, 240, 200));
  QImage page(1100, 850, QImage::Format_RGB32);  // landscape
  page.fill(Qt::white);
  QPainter painter(&page);
  PaintChart(chart, painter, page.size());
  painter.end();
  KeepScreenshot(page, QStringLiteral("print-page.png"));
  EXPECT_GT(CountColour(page, CurveColour(0)), 500);       // the first curve's marks
  EXPECT_EQ(CountColour(page, QColor(255, 240, 200)), 0);  // no screen background
  EXPECT_GT(CountColour(page, Qt::white), page.width() * page.height() / 2);
  EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));  // no frame
}

TEST(PrintChart, PageGoesToPdfAndTheChartIsRestored) {
  TChartView chart;
  TwoCurves(chart);
  const QBrush screenBrush(QColor(255, 240, 200));
  chart.chart()->setBackgroundBrush(screenBrush);
  chart.chart()->setDropShadowEnabled(true);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  PaintChartPage(chart, printer);
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
  EXPECT_GT(ReadAll(pdf).size(), 2000);
  EXPECT_EQ(chart.chart()->backgroundBrush(), screenBrush);
  EXPECT_TRUE(chart.chart()->isDropShadowEnabled());
}

TEST(PrintChart, PreviewShowsThePage) {
  TChartView chart;
  TwoCurves(chart);
  QPrinter printer(QPrinter::HighResolution);
  auto preview = NewChartPrintPreview(chart, printer, nullptr);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  preview->resize(900, 700);
  preview->show();
  QApplication::processEvents();
  // Opened fitted to the page width, not at a few per cent.
  const auto* widget = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->zoomMode(), QPrintPreviewWidget::FitToWidth);
  EXPECT_GT(widget->zoomFactor(), 0.2);
  const QImage shot = preview->grab().toImage();
  KeepScreenshot(shot, QStringLiteral("print-preview.png"));
  EXPECT_GT(CountColour(shot, CurveColour(0)), 200);  // the page shows the curves
  preview->close();
}

TEST(CopyChart, PutsTheChartPictureOnTheClipboard) {
  QApplication::clipboard()->clear();
  CopyChartToClipboard(nullptr);
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());

  TChartView chart;
  TwoCurves(chart);
  CopyChartToClipboard(&chart);
  const QImage image = QApplication::clipboard()->image();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), chart.grab().size());
  EXPECT_GT(DistinctColours(image), 10);
}

TEST(ChartSettings, ShowsTheChartAndAppliesOnOk) {
  TChartView chart;
  TwoCurves(chart);
  TChartSettingsDialog dialog(&chart);
  EXPECT_EQ(Child<QTabWidget>(dialog, "pgcChartSettings")->currentIndex(), 0);
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtTitle")->text(), QStringLiteral("Amplitude permeability"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtBottomTitle")->text(), QStringLiteral("B [mT]"));
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtCurveTitle1")->text(), QStringLiteral("KX1 100 °C"));
  EXPECT_EQ(dialog.PickedColour(1), CurveColour(1));

  dialog.resize(560, 520);
  dialog.show();
  QApplication::processEvents();
  KeepScreenshot(dialog.grab().toImage(), QStringLiteral("settings-chart.png"));
  Child<QTabWidget>(dialog, "pgcChartSettings")->setCurrentIndex(1);
  QApplication::processEvents();
  KeepScreenshot(dialog.grab().toImage(), QStringLiteral("settings-series.png"));

  Child<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("µa vs. B"));
  Child<QLineEdit>(dialog, "edtLeftTitle")->setText(QStringLiteral("µa [-]"));
  Child<QCheckBox>(dialog, "cbBottomLogarithmic")->setChecked(true);
  Child<QCheckBox>(dialog, "cbBottomAutomatic")->setChecked(false);
  Child<QLineEdit>(dialog, "edtBottomMin")->setText(QStringLiteral("10"));
  Child<QLineEdit>(dialog, "edtBottomMax")->setText(QStringLiteral("1000"));
  Child<QLineEdit>(dialog, "edtCurveTitle0")->setText(QStringLiteral("renamed"));
  Child<QCheckBox>(dialog, "cbCurveVisible1")->setChecked(false);
  dialog.SetPickedColour(0, QColor(Qt::darkGreen));
  EXPECT_EQ(chart.Title(), QStringLiteral("Amplitude permeability"));  // nothing before OK

  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(chart.Title(), QStringLiteral("µa vs. B"));
  EXPECT_EQ(chart.LeftTitle(), QStringLiteral("µa [-]"));
  EXPECT_TRUE(chart.BottomLogarithmic());
  EXPECT_DOUBLE_EQ(AxisMin(chart.BottomAxis()), 10);
  EXPECT_DOUBLE_EQ(AxisMax(chart.BottomAxis()), 1000);
  const auto curves = chart.Curves();
  EXPECT_EQ(curves[0]->name(), QStringLiteral("renamed"));
  EXPECT_EQ(curves[0]->color(), QColor(Qt::darkGreen));
  EXPECT_EQ(curves[0]->pen().width(), 1);  // the line keeps its width
  EXPECT_TRUE(curves[0]->isVisible());
  EXPECT_FALSE(curves[1]->isVisible());

  // The range stays fixed when more curves come.
  chart.AddPoints(curves[0], {{5000, 1}});
  EXPECT_DOUBLE_EQ(AxisMax(chart.BottomAxis()), 1000);
  // Automatic scaling gives it back to the curves.
  TChartSettingsDialog again(&chart);
  Child<QCheckBox>(again, "cbBottomAutomatic")->setChecked(true);
  again.accept();
  EXPECT_GE(AxisMax(chart.BottomAxis()), 5000);
}

TEST(ChartSettings, CancelChangesNothing) {
  TChartView chart;
  TwoCurves(chart);
  TChartSettingsDialog dialog(&chart);
  Child<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("other"));
  Child<QCheckBox>(dialog, "cbCurveVisible0")->setChecked(false);
  dialog.reject();
  EXPECT_EQ(chart.Title(), QStringLiteral("Amplitude permeability"));
  EXPECT_TRUE(chart.Curves()[0]->isVisible());
}

TEST(ChartSettings, UnusableRangesAreRefusedAndNothingChanges) {
  const struct {
    const char* what;
    const char* minimum;
    const char* maximum;
    bool logarithmic;
    const char* focus;
  } cases[] = {
      {"not a number", "abc", "100", false, "edtLeftMin"},
      {"maximum not above minimum", "50", "50", false, "edtLeftMax"},
      {"logarithmic from 0", "0", "100", true, "edtLeftMin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gb::widgets::CapturingReporter reporter;
    TChartView chart;
    TwoCurves(chart);
    const double oldMin = AxisMin(chart.LeftAxis());
    TChartSettingsDialog dialog(&chart);
    dialog.show();
    Child<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("changed"));
    Child<QCheckBox>(dialog, "cbLeftAutomatic")->setChecked(false);
    Child<QLineEdit>(dialog, "edtLeftMin")->setText(QString::fromLatin1(c.minimum));
    Child<QLineEdit>(dialog, "edtLeftMax")->setText(QString::fromLatin1(c.maximum));
    Child<QCheckBox>(dialog, "cbLeftLogarithmic")->setChecked(c.logarithmic);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());  // stays open
    EXPECT_EQ(reporter.Messages().size(), 1u);
    EXPECT_EQ(dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString(),
              QString::fromLatin1(c.focus));
    EXPECT_EQ(chart.Title(), QStringLiteral("Amplitude permeability"));
    EXPECT_FALSE(chart.LeftLogarithmic());
    EXPECT_DOUBLE_EQ(AxisMin(chart.LeftAxis()), oldMin);
  }
}

TEST(ChartSettings, GermanNumbersInTheRangeFields) {
  LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
  TChartView chart;
  TwoCurves(chart);
  TChartSettingsDialog dialog(&chart);
  Child<QCheckBox>(dialog, "cbLeftAutomatic")->setChecked(false);
  Child<QLineEdit>(dialog, "edtLeftMin")->setText(QStringLiteral("0,5"));
  Child<QLineEdit>(dialog, "edtLeftMax")->setText(QStringLiteral("4500,25"));
  ASSERT_TRUE(dialog.Apply());
  EXPECT_DOUBLE_EQ(AxisMin(chart.LeftAxis()), 0.5);
  EXPECT_DOUBLE_EQ(AxisMax(chart.LeftAxis()), 4500.25);
  TChartSettingsDialog shown(&chart);
  EXPECT_EQ(Child<QLineEdit>(shown, "edtLeftMax")->text(), QStringLiteral("4500,25"));
}

TEST(ChartSettings, OpensOnTheAxesAsTheyAre) {
  TChartView chart;
  TwoCurves(chart);
  {
    TChartSettingsDialog dialog(&chart);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbBottomAutomatic")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbLeftAutomatic")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "edtLeftMin")->isEnabled());
  }
  chart.SetLeftRange(-3, 3);
  TChartSettingsDialog dialog(&chart);
  EXPECT_TRUE(Child<QCheckBox>(dialog, "cbBottomAutomatic")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(dialog, "cbLeftAutomatic")->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, "edtLeftMin")->isEnabled());
  // Unchecking alone fixes the range as shown.
  Child<QCheckBox>(dialog, "cbBottomAutomatic")->setChecked(false);
  const double min = AxisMin(chart.BottomAxis()), max = AxisMax(chart.BottomAxis());
  ASSERT_TRUE(dialog.Apply());
  EXPECT_TRUE(chart.BottomFixed());
  EXPECT_DOUBLE_EQ(AxisMin(chart.BottomAxis()), min);
  EXPECT_DOUBLE_EQ(AxisMax(chart.BottomAxis()), max);
}
