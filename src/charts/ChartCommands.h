// The chart commands of the main window that need nothing but the chart:
// print, copy, settings and export to a file.  Finding the active chart, the
// busy cursor and the save dialog stay with the window that owns the
// commands; failures are thrown (ExportError) for the program-wide handler.
#pragma once

#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QSizeF;
class QPrintPreviewDialog;
class QWidget;

namespace gb::charts {

class TChartView;

// The export kinds of the menu commands.
enum TExportKind : int {
  kExportXls = 0,
  kExportTxt = 1,
  kExportHtml = 2,
  kExportXml = 3,
  kExportXlsx = 4,
  kExportOds = 5,
};
inline constexpr int kExportKindCount = 6;

// The save dialog's filter for a kind, in QFileDialog's form, e.g.
// "Text files (*.txt)"; empty for an unknown kind.
QString ExportFilter(int kind);
// The file extension of a kind without the dot ("xls", "txt", ...).
QString ExportExtension(int kind);
// `fileName` with the kind's extension appended when it has none
// ("data" -> "data.txt", "data." -> "data.txt"); a name that has any
// extension is kept as the user typed it.
QString WithExportExtension(const QString& fileName, int kind);

// Writes the chart's curve data to `path` in the format of `kind`.  Text,
// HTML and XML always write a file (only the fixed parts for a chart
// without curves).  The spreadsheet kinds write nothing for a chart without
// curves and then show a warning instead, since a file the user asked for
// would otherwise silently not appear; false in that case.  Throws
// ExportError when the file cannot be written (an existing file stays as it
// was) or the kind is unknown.
bool ExportChartToFile(const TChartView& chart, int kind, const QString& path);
inline const QString kNothingToExportText = QStringLiteral("The chart has no curves; nothing was exported.");

// Draws the chart into a page of `page` size, fitted to it with its
// proportions, on a plain white background (no gradient, background colour
// or drop shadow, which print badly); the chart on screen is left as it was.
void PaintChart(TChartView& chart, QPainter& painter, const QSizeF& page);
// The same on the printer's page.
void PaintChartPage(TChartView& chart, QPrinter& printer);

// The print preview of PrintChart, not yet shown (for exec() or show()),
// with the page set to landscape.  `printer` must outlive the dialog.
std::unique_ptr<QPrintPreviewDialog> NewChartPrintPreview(TChartView& chart, QPrinter& printer, QWidget* parent);

// "Print chart": without a chart the warning "You must select graph!",
// otherwise the modal print preview, from which the user prints or saves a
// PDF file.
void PrintChart(TChartView* chart, QWidget* parent);
inline const QString kSelectGraphText = QStringLiteral("You must select graph!");

// "Copy chart into clipboard": a bitmap of the chart as it shows on screen.
// Does nothing without a chart.
void CopyChartToClipboard(TChartView* chart);

// "Chart settings": the modal TChartSettingsDialog; does nothing without a
// chart.  Changes made with OK stay on the chart.
void ShowChartSettings(TChartView* chart, QWidget* parent);

}  // namespace gb::charts
