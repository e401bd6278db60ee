#include "ChildWindows.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QtGlobal>

#include "advwin/TAdviserForm.h"
#include "charts/ChartCommands.h"
#include "charts/TChartView.h"
#include "corewin/TCoreForm.h"
#include "matwin/TMaterialPropertiesForm.h"
#include "widgets/BusyCursor.h"
#include "widgets/Guarded.h"
#include "widgets/Reporter.h"
#include "widgets/SaveDialog.h"

namespace gb::module {

namespace {

// The main window names the export kinds as the chart layer does.
constexpr bool SameKind(gb::widgets::TChartExportKind shell, gb::charts::TExportKind charts) {
  return static_cast<int>(shell) == static_cast<int>(charts);
}
static_assert(SameKind(gb::widgets::kChartToXls, gb::charts::kExportXls) &&
              SameKind(gb::widgets::kChartToTxt, gb::charts::kExportTxt) &&
              SameKind(gb::widgets::kChartToHtml, gb::charts::kExportHtml) &&
              SameKind(gb::widgets::kChartToXml, gb::charts::kExportXml) &&
              SameKind(gb::widgets::kChartToXlsx, gb::charts::kExportXlsx) &&
              SameKind(gb::widgets::kChartToOds, gb::charts::kExportOds));

using gb::advwin::TAdviserForm;
using gb::charts::TChartView;
using gb::corewin::TCoreForm;
using gb::matwin::TMaterialPropertiesForm;

TChartView& Chart(QWidget& chart) { return static_cast<TChartView&>(chart); }

class TWindows final : public gb::widgets::TChildWindows {
 public:
  QWidget* NewCoreForm(gb::data::TDm& dm) override { return new TCoreForm(dm); }

  void SelectCorePage(QWidget& coreForm, int page) override {
    auto& form = static_cast<TCoreForm&>(coreForm);
    // As a page chosen by program: the page-change handler runs once, when
    // the caller asks for it.
    const QSignalBlocker blocker(form.pgMain());
    form.pgMain()->setCurrentIndex(page);
  }

  void CorePageEntered(QWidget& coreForm) override { static_cast<TCoreForm&>(coreForm).pgMainChange(); }

  QWidget* NewMaterialForm(gb::data::TDm& dm) override { return new TMaterialPropertiesForm(dm); }

  void EnterMaterialPage(QWidget& materialForm, int page) override {
    static_cast<TMaterialPropertiesForm&>(materialForm).EnterPage(page);
  }

  bool MakeNextPage(QWidget& form) override {
    if (auto* core = qobject_cast<TCoreForm*>(&form)) return core->MakeNextPage();
    if (auto* material = qobject_cast<TMaterialPropertiesForm*>(&form)) return material->MakeNextPage();
    return false;
  }

  void ReadAgain(QWidget& form) override {
    // The material window reads its list on every page entry.
    if (auto* core = qobject_cast<TCoreForm*>(&form)) core->ReadUserCoresAgain();
  }

  QWidget* NewAdviserForm(gb::data::TDm& dm, std::function<QWidget&(int page)> coreFormOnPage) override {
    static_assert(gb::advwin::kDcBiasPage == TCoreForm::Bias && gb::advwin::kPtransPage == TCoreForm::PTrans);
    auto* form = new TAdviserForm(dm);
    QObject::connect(form, &TAdviserForm::OpenDesignRequested, form,
                     [open = std::move(coreFormOnPage)](const gb::advwin::TAdviserDesignRequest& design) {
                       gb::widgets::Guarded([&open, &design] {
                         auto& core = static_cast<TCoreForm&>(open(design.page));
                         core.ShowDesign(design.page, design.coreKey, design.materialKey, design.inputs);
                       })();
                     });
    return form;
  }

  QWidget* ActiveChart(QWidget& form) override {
    if (const auto* core = qobject_cast<const TCoreForm*>(&form)) return core->ActiveChart();
    if (const auto* material = qobject_cast<const TMaterialPropertiesForm*>(&form)) return material->ActiveChart();
    if (const auto* adviser = qobject_cast<const TAdviserForm*>(&form)) return adviser->ActiveChart();
    return nullptr;
  }

  void PrintChart(QWidget* chart, QWidget* parent) override {
    gb::charts::PrintChart(chart ? &Chart(*chart) : nullptr, parent);
  }

  void ClearChart(QWidget& chart) override {
    const gb::widgets::BusyCursor busy;
    gb::charts::DeleteSeriesFromChart(&Chart(chart));
  }

  void CopyChart(QWidget& chart) override {
    const gb::widgets::BusyCursor busy;
    gb::charts::CopyChartToClipboard(&Chart(chart));
  }

  void ShowChartSettings(QWidget& chart, QWidget* parent) override {
    gb::charts::ShowChartSettings(&Chart(chart), parent);
  }

  void ExportChart(QWidget& chartWidget, int kind, QWidget* parent) override {
    TChartView& chart = Chart(chartWidget);
    // A spreadsheet of an empty chart would hold nothing: said before the
    // user picks a file, not after.
    if (chart.CurveCount() == 0 && kind != gb::charts::kExportTxt && kind != gb::charts::kExportHtml &&
        kind != gb::charts::kExportXml) {
      gb::widgets::ShowWarning(gb::charts::kNothingToExportText, parent);
      return;
    }
    const QString chosen = gb::widgets::AskSaveFileName(parent, gb::charts::ExportFilter(kind));
    if (chosen.isEmpty()) return;
    // The dialog asked about the name as typed; a file under the name with
    // the extension added is asked about here.
    const QString path = gb::charts::WithExportExtension(chosen, kind);
    if (path != chosen && QFileInfo::exists(path) &&
        !gb::widgets::Confirm(QStringLiteral("\"%1\" already exists.\nReplace it?").arg(QFileInfo(path).fileName()),
                              parent))
      return;
    const gb::widgets::BusyCursor busy;
    gb::charts::ExportChartToFile(chart, kind, path);
  }
};

}  // namespace

gb::widgets::TChildWindows& ChildWindows() {
  static TWindows windows;
  return windows;
}

}  // namespace gb::module

gb::widgets::TChildWindows* gaussbench_child_windows() { return &gb::module::ChildWindows(); }
