// What the main window asks of its child windows (the core calculations
// window, the material properties window and the design adviser) and of
// their charts.  The
// shell knows them only through this interface and as plain widgets: the
// windows bring Qt Charts, print support and the spreadsheet libraries,
// which the main window alone does not need, so the program loads them from
// a module of their own the first time one of them is used.  Programs that
// link the windows in (the tests, the tools) hand them over with
// SetLinkedChildWindows and load nothing.
#pragma once

#include <functional>

class QWidget;

namespace gb::data {
class TDm;
}

namespace gb::widgets {

// The kinds of the chart exports, as the main window's commands name them.
enum TChartExportKind : int {
  kChartToXls = 0,
  kChartToTxt = 1,
  kChartToHtml = 2,
  kChartToXml = 3,
  kChartToXlsx = 4,
  kChartToOds = 5,
};

class TChildWindows {
 public:
  virtual ~TChildWindows() = default;

  // The core calculations window's form, not yet shown, on its first page.
  virtual QWidget* NewCoreForm(gb::data::TDm& dm) = 0;
  // Turns the core form to `page` without running its page-change handler.
  virtual void SelectCorePage(QWidget& coreForm, int page) = 0;
  // Runs the core form's page-change handler for the page it shows.
  virtual void CorePageEntered(QWidget& coreForm) = 0;

  // The material properties window's form, not yet shown.
  virtual QWidget* NewMaterialForm(gb::data::TDm& dm) = 0;
  // Turns the material form to `page` and draws that page.
  virtual void EnterMaterialPage(QWidget& materialForm, int page) = 0;

  // Makes the next page of a core or material form that is not made yet,
  // ahead of its first showing; false when every page is made.
  virtual bool MakeNextPage(QWidget& form) = 0;
  // A form made ahead is about to be shown: it reads again what another
  // program may have changed since it was made.
  virtual void ReadAgain(QWidget& form) = 0;

  // The design adviser window's form, not yet shown.  Its "Open design"
  // asks `coreFormOnPage` for the core window's form, opened or brought
  // forward (on that page when it is new), and shows the design there.
  virtual QWidget* NewAdviserForm(gb::data::TDm& dm, std::function<QWidget&(int page)> coreFormOnPage) = 0;

  // The chart of the page a child window's form shows, or nullptr.
  virtual QWidget* ActiveChart(QWidget& form) = 0;

  // The chart commands of the main window, on a chart of ActiveChart.
  // "Print chart" without a chart (nullptr) warns that none is selected.
  virtual void PrintChart(QWidget* chart, QWidget* parent) = 0;
  virtual void ClearChart(QWidget& chart) = 0;
  virtual void CopyChart(QWidget& chart) = 0;
  virtual void ShowChartSettings(QWidget& chart, QWidget* parent) = 0;
  // Asks for a file and writes the chart's data to it as `kind` (a
  // TChartExportKind).
  virtual void ExportChart(QWidget& chart, int kind, QWidget* parent) = 0;
};

// The child windows a program linked in, or nullptr (then the main window
// loads them from their module).
TChildWindows* LinkedChildWindows();
void SetLinkedChildWindows(TChildWindows* windows);

}  // namespace gb::widgets
